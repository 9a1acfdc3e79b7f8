// What the user does to a process row: terminate, suspend and resume, restart, delete its file,
// change its priority class. Each action works on the row it is given.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "logic/process_suspend_state.h"
#include "platform/file_api.h"
#include "platform/process_api.h"
#include "process/prompter.h"

namespace process {

// A process row as the actions read it.
struct ProcessRow {
  uint32_t pid = 0;           // the row's hidden ProcessId
  std::wstring name;          // 进程名称
  std::wstring pidText;       // PID column
  std::wstring creationText;  // 创建 column
  std::wstring path;          // 路径 column
};

// Suspends every thread of the process but the calling one; true when at least one thread
// was found and opened.
bool SuspendProcessThreads(uint32_t pid, platform::ProcessApi& api);
// Resumes every thread of the process that can be opened, one step each; false when a
// thread failed to open or the threads could not be listed. One thread that cannot be opened
// no longer leaves the others suspended.
bool ResumeProcessThreads(uint32_t pid, platform::ProcessApi& api);

// The process's creation time (100-ns ticks), or nullopt when it cannot be read.
std::optional<uint64_t> ProcessCreationTime(uint32_t pid, platform::ProcessApi& api);

// Is the row's PID still the row's own process: listed under the row's name and, when the row
// shows a creation time, created at that time?
bool IsRowProcess(const ProcessRow& row, platform::ProcessApi& api);

// Ends the row's own process with exit code 1 (nothing when its PID now names another
// process) and waits up to waitMs for it to go; true when the termination call succeeded.
bool EndRowProcess(const ProcessRow& row, platform::ProcessApi& api, uint32_t waitMs);

// The priority class of a process opened with full access; 0 when it cannot be opened.
uint32_t ReadPriorityClass(uint32_t pid, platform::ProcessApi& api);
// Opens the process with full access and sets the class; false when either step failed.
bool ChangePriorityClass(uint32_t pid, uint32_t priorityClass, platform::ProcessApi& api);

class ProcessActions {
 public:
  static constexpr uint32_t kTerminateWaitMs = 10000;
  // How long delete waits for the ended process to let go of its file.
  static constexpr uint32_t kDeleteWaitMs = 5000;

  ProcessActions(platform::ProcessApi& api, platform::FileApi& files, Prompter& prompter);

  // Asks, then terminates the focused row's process and waits for it; refresh runs one
  // incremental pass of the list afterwards. Nothing without a row or without "Yes".
  void Terminate1Execute(const std::optional<ProcessRow>& focused, const std::function<void()>& refresh);
  void TerminateProcessAndWait(uint32_t pid, const std::function<void()>& refresh);

  // The suspend item as the popup should show it for this row (forgets ended processes first).
  logic::SuspendMenuItem SuspendItemFor(const std::optional<ProcessRow>& row);
  // Suspends the row's process, or resumes it when this list suspended it last.
  void Suspend1Click(const std::optional<ProcessRow>& selected);

  // Each gives true when the row is to be removed from the list.
  bool RestartProcess1Click(const std::optional<ProcessRow>& focused);
  bool Delete1Click(const std::optional<ProcessRow>& focused);

  const logic::SuspendStates& SuspendStates() const { return suspendStates_; }

 private:
  logic::ProcessKey KeyOf(uint32_t pid);
  void ForgetEndedProcesses();
  int Tell(const std::wstring& text, UINT flags);

  platform::ProcessApi& api_;
  platform::FileApi& files_;
  Prompter& prompter_;
  logic::SuspendStates suspendStates_;
};

}  // namespace process
