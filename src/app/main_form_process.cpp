// The main window's process list: the refresh pass bound to `ProcessListView` and the timers.
#include <windows.h>
#include <commctrl.h>

#include "app/command_ids.h"
#include "app/main_form.h"
#include "app/main_form_services.h"
#include "logic/process_list.h"
#include "process/process_list_source.h"
#include "process/process_list_view.h"
#include "report/global_module.h"
#include "report/list_commands.h"
#include "ui/app.h"

namespace app {

// What the window lends the pass: the sound option, the beep, Timer2, the cursor.
struct TMainForm::ProcessListState final : process::ProcessListHost {
  // Members are built in declaration order, so source, rows and busy already exist when controller
  // takes references to them.
  ProcessListState(TMainForm& form, HWND list, platform::ProcessApi& api)
      : form(form), source(api), rows(list), controller(source, rows, *this, busy) {}

  bool SoundOption() override { return form.SoundOn(); }
  void Beep() override { ::MessageBeep(0); }
  void EnableScrollTimer() override { form.SetTimerEnabled(kTimer2, true); }
  void ShowHourglass() override { ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)); }
  void RestoreCursor() override { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }

  TMainForm& form;
  process::SystemProcessSource source;
  process::ListViewProcessRows rows;
  bool busy = false;
  // Must stay declared after source, rows and busy, which its constructor takes by reference.
  process::ProcessListController controller;
};

TMainForm::TMainForm(MainFormServices& services) : services_(services) {}

// Clears the program's main window only when it is still this one, so a later window's
// registration is kept.
TMainForm::~TMainForm() {
  if (ui::MainWindow() == hwnd() && hwnd()) ui::SetMainWindow(nullptr);
  DestroyDetached();
}

void TMainForm::CreateProcessList() {
  process::SetUpProcessListView(lists_[0]);
  // One process at a time: the actions work on the focused row, copy takes every row.
  ::SetWindowLongPtrW(lists_[0], GWL_STYLE, ::GetWindowLongPtrW(lists_[0], GWL_STYLE) | LVS_SINGLESEL);
  // Null until this runs, and every wrapper below checks it first: refreshes and ticks do nothing,
  // and FindProcessRow gives -1.
  processList_ = std::make_unique<ProcessListState>(*this, lists_[0], *services_.processes);
}

void TMainForm::RefreshProcessList(bool full) {
  if (processList_) processList_->controller.RefreshProcessList(full);
}

bool TMainForm::RefreshBusy() const { return processList_ && processList_->controller.RefreshBusy(); }

int TMainForm::FindProcessRow(uint32_t pid) const { return processList_ ? processList_->controller.FindRow(pid) : -1; }

void TMainForm::RefreshTimerTick() {
  // The controller is told whether the window accepts input and whether the program is shutting
  // down.
  if (processList_) processList_->controller.RefreshTimerTick(::IsWindowEnabled(hwnd()) != FALSE, ui::Terminating());
}

void TMainForm::ScrollProcessListToEnd() {
  if (processList_) processList_->rows.ScrollToEnd();
}

void TMainForm::OnProcessListNotify(NMHDR* header, LRESULT& result) {
  result = 0;
  if (header->code == LVN_GETINFOTIPW) {
    // Only while the info-tip option is on: the file's version and description.
    auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(header);
    // Nothing is written when the option is off or the tip buffer has no room.
    if (!actions_.Find(kInfoTip1)->Checked() || tip->cchTextMax <= 0) return;
    wchar_t path[MAX_PATH * 2] = L"";
    ListView_GetItemText(lists_[0], tip->iItem, process::kProcessPathColumn, path, MAX_PATH * 2);
    const std::wstring text = report::TGlobalModule::VersionTip(path);
    // Cut to cchTextMax characters, terminator included.
    lstrcpynW(tip->pszText, text.c_str(), tip->cchTextMax);
    return;
  }
  if (header->code == LVN_COLUMNCLICK) {
    auto* info = reinterpret_cast<NMLISTVIEW*>(header);
    report::SortByColumn(lists_[0], info->iSubItem);
    // After sorting, row positions no longer match what the controller last saw.
    if (processList_) processList_->controller.RowsReordered();
  }
}

}  // namespace app
