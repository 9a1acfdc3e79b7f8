/*
 * Opens a new memory map or heap walk window for each command and owns it in windows_. Each window
 * removes itself from that list, and is destroyed, through onClosed when the user closes it.
 */
#include "inspect/process_views.h"

#include <algorithm>
#include <stdexcept>

#include "inspect/heap_dump_form.h"
#include "inspect/memory_dump_form.h"
#include "ui/page.h"

namespace inspect {

TViewForm& ProcessViewWindows::Keep(std::unique_ptr<TViewForm> form) {
  // The callback erases the closed window's owner, which destroys the form.
  form->onClosed = [this](TViewForm& closed) {
    std::erase_if(windows_, [&](const std::unique_ptr<TViewForm>& w) { return w.get() == &closed; });
  };
  windows_.push_back(std::move(form));
  return *windows_.back();
}

void ProcessViewWindows::DumpMemory1Execute(uint32_t processId, const std::wstring& processName) {
  // busy_ stays set until this scope ends, whether the window opens or an error escapes.
  ui::BusyScope busy(busy_);
  auto form = std::make_unique<TMemoryDumpForm>(processes_, memory_, views_, dialogs_);
  if (!form->Create(L"")) throw std::runtime_error("The memory map window could not be created.");
  // If OpenOnProcess throws, the unique_ptr destroys the form before Keep is reached.
  form->OpenOnProcess(processId, processName);  // an error discards the new window
  Keep(std::move(form)).Show();
}

void ProcessViewWindows::DumpHeap1Execute(uint32_t processId, const std::wstring& processName) {
  ui::BusyScope busy(busy_);
  auto form = std::make_unique<THeapDumpForm>(memory_, views_, dialogs_);
  if (!form->Create(L"")) throw std::runtime_error("The heap walk window could not be created.");
  form->OpenOnProcess(processId, processName);
  Keep(std::move(form)).Show();
}

}  // namespace inspect
