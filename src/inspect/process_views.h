// The main window's DumpMemory1 and DumpHeap1: a new memory map or heap walk window on the
// focused process for every use, kept until the user closes it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inspect/view_form.h"

namespace platform {
class MemoryApi;
class ProcessApi;
class ShellExecApi;
}  // namespace platform
namespace ui {
struct BusyMark;
}

namespace inspect {

class ProcessViewWindows {
 public:
  // views may be null (no Views menu); dialogs asks where the windows save.
  ProcessViewWindows(ViewRegistry* views, platform::ProcessApi& processes, platform::MemoryApi& memory,
                     platform::ShellExecApi& dialogs, ui::BusyMark& busy)
      : views_(views), processes_(processes), memory_(memory), dialogs_(dialogs), busy_(busy) {}
  ProcessViewWindows(const ProcessViewWindows&) = delete;
  ProcessViewWindows& operator=(const ProcessViewWindows&) = delete;

  // Both set the busy mark while the window is built (the process-list refresh skips its turns)
  // and clear it whatever happens. An error while binding the window to the process discards
  // the new window and reaches the caller.
  void DumpMemory1Execute(uint32_t processId, const std::wstring& processName);
  void DumpHeap1Execute(uint32_t processId, const std::wstring& processName);

  // The Views menu the windows list themselves in (the frame's, known once it is built).
  void SetViews(ViewRegistry* views) { views_ = views; }

  // The windows open now, oldest first.
  const std::vector<std::unique_ptr<TViewForm>>& Windows() const { return windows_; }

 private:
  TViewForm& Keep(std::unique_ptr<TViewForm> form);

  ViewRegistry* views_;
  platform::ProcessApi& processes_;
  platform::MemoryApi& memory_;
  platform::ShellExecApi& dialogs_;
  ui::BusyMark& busy_;
  std::vector<std::unique_ptr<TViewForm>> windows_;
};

}  // namespace inspect
