/*
 * Acts on processes picked in the process list: suspending or resuming their threads, ending them,
 * restarting them, deleting their file, and reading or changing their priority class. The free
 * functions work only through ProcessApi. ProcessActions adds questions and messages through
 * Prompter, and remembers each process's suspend state under a key of pid and creation time, so
 * that a reused pid is not taken for a process that has ended. Ending and terminating enable the
 * debug privilege before opening the process.
 */
#include "process/process_actions.h"

#include <windows.h>

#include <algorithm>

#include "logic/process_action_texts.h"
#include "logic/process_file_time.h"
#include "ui/app.h"

namespace process {
namespace {

void EnableDebugPrivilege(platform::ProcessApi& api) { api.SetPrivilege(platform::kDebugPrivilege, true); }

}  // namespace

// Suspends every thread of pid except the calling one, working from a system-wide thread snapshot.
// Returns true when at least one thread could be opened; the outcome of Suspend itself is not
// checked.
bool SuspendProcessThreads(uint32_t pid, platform::ProcessApi& api) {
  const auto threads = api.SnapshotThreads();
  if (!threads) return false;
  const uint32_t self = api.CurrentThreadId();
  bool handled = false;
  for (const platform::ThreadEntry& thread : *threads) {
    if (thread.ownerPid != pid || thread.threadId == self) continue;
    if (auto opened = api.OpenThread(thread.threadId, platform::kThreadSuspendResume)) {
      opened->Suspend();
      handled = true;
    }
  }
  return handled;
}

// Returns true only when every thread of the process could be opened. A process with no listed
// threads gives true here, where SuspendProcessThreads gives false.
bool ResumeProcessThreads(uint32_t pid, platform::ProcessApi& api) {
  const uint32_t self = api.CurrentThreadId();
  const auto threads = api.SnapshotThreads();
  if (!threads) return false;
  bool all = true;
  for (const platform::ThreadEntry& thread : *threads) {
    if (thread.ownerPid != pid || thread.threadId == self) continue;
    if (auto opened = api.OpenThread(thread.threadId, platform::kThreadAllAccess))
      opened->Resume();
    else
      all = false;
  }
  return all;
}

// nullopt when the process cannot be opened or its times cannot be read.
std::optional<uint64_t> ProcessCreationTime(uint32_t pid, platform::ProcessApi& api) {
  const auto opened = api.Open(pid, platform::kProcessQueryInformation);
  if (!opened) return std::nullopt;
  const auto times = opened->QueryTimes();
  if (!times) return std::nullopt;
  return times->creation;
}

// A row still names a running process only when a fresh snapshot holds the same pid with the same
// file name and, if the row has creation text, the same creation time formatted by FormatFileTime.
// This keeps a reused pid from being taken for the row's process.
bool IsRowProcess(const ProcessRow& row, platform::ProcessApi& api) {
  const auto entries = api.SnapshotProcesses();
  if (!entries) return false;
  const bool listed = std::any_of(entries->begin(), entries->end(), [&](const platform::ProcessEntry& e) {
    return e.pid == row.pid && e.exeFile == row.name;
  });
  if (!listed) return false;
  if (row.creationText.empty()) return true;  // the row could not read it either
  const auto created = ProcessCreationTime(row.pid, api);
  return created && FormatFileTime(*created) == row.creationText;
}

bool EndRowProcess(const ProcessRow& row, platform::ProcessApi& api, uint32_t waitMs) {
  EnableDebugPrivilege(api);
  bool ended = false;
  if (IsRowProcess(row, api)) {
    if (auto opened = api.Open(row.pid, platform::kStandardRightsRequired | platform::kProcessTerminate |
                                            0x00100000 /* SYNCHRONIZE, to wait */)) {
      ended = opened->Terminate(1);
      // The process is waited for only when waitMs > 0.
      if (ended && waitMs > 0) opened->WaitForExit(waitMs);
    }
  }
  // The privilege is turned off again whatever happened.
  api.SetPrivilege(platform::kDebugPrivilege, false);
  return ended;
}

uint32_t ReadPriorityClass(uint32_t pid, platform::ProcessApi& api) {
  const auto opened = api.Open(pid, platform::kProcessAllAccess);
  // Gives 0 when the process cannot be opened.
  return opened ? opened->PriorityClass() : 0;
}

bool ChangePriorityClass(uint32_t pid, uint32_t priorityClass, platform::ProcessApi& api) {
  const auto opened = api.Open(pid, platform::kProcessAllAccess);
  return opened && opened->SetPriorityClass(priorityClass);
}

ProcessActions::ProcessActions(platform::ProcessApi& api, platform::FileApi& files, Prompter& prompter)
    : api_(api), files_(files), prompter_(prompter) {}

int ProcessActions::Tell(const std::wstring& text, UINT flags) {
  return prompter_.Ask(text, ui::ApplicationTitle(), flags);
}

void ProcessActions::Terminate1Execute(const std::optional<ProcessRow>& focused, const std::function<void()>& refresh) {
  // The privilege is enabled even when there is no row.
  EnableDebugPrivilege(api_);
  if (!focused) return;
  // Yes/No, exclamation, "No" the default: a stray Enter keeps the process.
  if (Tell(logic::TerminateQuestion(focused->name), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return;
  TerminateProcessAndWait(focused->pid, refresh);
}

void ProcessActions::TerminateProcessAndWait(uint32_t pid, const std::function<void()>& refresh) {
  EnableDebugPrivilege(api_);
  {
    // The inner scope ends the opened object's life before refresh runs.
    const auto opened = api_.Open(pid, platform::kProcessAllAccess);
    if (!opened) {
      Tell(logic::kCantOpenForTerminate, MB_ICONERROR);
      return;
    }
    EnableDebugPrivilege(api_);
    // Exit code 0; the result is not checked, and only a wait that times out is reported.
    opened->Terminate(0);
    // The wait cursor lasts until the scope ends.
    ui::WaitCursor wait;
    if (opened->WaitForExit(kTerminateWaitMs) == platform::WaitResult::Timeout)
      Tell(logic::kTerminateTimeout, MB_ICONWARNING);
  }
  if (refresh) refresh();
}

// An unreadable creation time becomes 0, so such processes are keyed by pid alone.
logic::ProcessKey ProcessActions::KeyOf(uint32_t pid) { return {pid, ProcessCreationTime(pid, api_).value_or(0)}; }

void ProcessActions::ForgetEndedProcesses() {
  // With nothing remembered, no snapshot is taken.
  if (suspendStates_.Size() == 0) return;
  const auto entries = api_.SnapshotProcesses();
  std::vector<logic::ProcessKey> running;
  if (entries)
    for (const platform::ProcessEntry& e : *entries) running.push_back(KeyOf(e.pid));
  suspendStates_.ForgetEnded(running);
}

logic::SuspendMenuItem ProcessActions::SuspendItemFor(const std::optional<ProcessRow>& row) {
  ForgetEndedProcesses();
  if (!row) return logic::SuspendMenuItemFor(logic::SuspendState::Untouched);
  return logic::SuspendMenuItemFor(suspendStates_.StateOf(KeyOf(row->pid)));
}

void ProcessActions::Suspend1Click(const std::optional<ProcessRow>& selected) {
  if (!selected) return;
  ForgetEndedProcesses();
  const logic::ProcessKey key = KeyOf(selected->pid);
  // Results are not reported: the state follows the user's choice, as the menu shows it.
  if (suspendStates_.NextIsSuspend(key)) {
    suspendStates_.Set(key, logic::SuspendState::Suspended);
    SuspendProcessThreads(selected->pid, api_);
  } else {
    suspendStates_.Set(key, logic::SuspendState::Resumed);
    ResumeProcessThreads(selected->pid, api_);
  }
}

bool ProcessActions::RestartProcess1Click(const std::optional<ProcessRow>& focused) {
  if (!focused) return false;
  if (prompter_.Ask(logic::RestartQuestion(focused->name), kWarningCaption, MB_YESNO | MB_ICONWARNING) != IDYES)
    return false;
  // Quoted, so a path with blanks starts that file and no other one that shares its start.
  const bool started =
      !focused->path.empty() && api_.StartProcess(L"\"" + focused->path + L"\"", platform::kRestartCreationFlags);
  // The old instance is ended without waiting, after the new one started, and even when the start
  // failed. The call returns true whenever the user answered Yes.
  EndRowProcess(*focused, api_, 0);
  if (!started) Tell(logic::RestartFailedMessage(focused->path), 0);
  return true;
}

bool ProcessActions::Delete1Click(const std::optional<ProcessRow>& focused) {
  if (!focused) return false;
  if (prompter_.Ask(logic::DeleteQuestion(focused->name), kConfirmCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
    EndRowProcess(*focused, api_, kDeleteWaitMs);
  // The first attempt and the final one both address the row's own file only. An empty path
  // names no file: nothing is tried on it.
  const std::wstring& path = focused->path;
  // 2 stands in for an empty path; first == 0 means the first attempt deleted the file.
  const uint32_t first = path.empty() ? 2 : files_.Delete(path);
  Tell(logic::DeleteFirstAttemptMessage(path, first == 0), 0);
  // The second attempt runs after the first message is shown, whatever the first attempt did.
  uint32_t result = path.empty() ? 2 : files_.Delete(path);
  // Gone already because the first attempt took it: that is the success the user asked for.
  if (first == 0 && result == 2 /* ERROR_FILE_NOT_FOUND */) result = 0;
  Tell(logic::DeleteResultMessage(path, result), 0);
  return true;
}

}  // namespace process
