// The main window's process list: the refresh pass bound to `ProcessListView` and the timers.
#include <windows.h>
#include <commctrl.h>

#include "app/command_ids.h"
#include "app/main_form.h"
#include "app/main_form_services.h"
#include "process/process_facts.h"
#include "process/process_list.h"
#include "process/process_list_view.h"
#include "report/list_commands.h"
#include "ui/app.h"

namespace app {

namespace {

class RealProcessSource final : public process::ProcessSource {
 public:
  explicit RealProcessSource(platform::ProcessApi& api) : api_(api) {}
  std::optional<std::vector<platform::ProcessEntry>> Snapshot() override { return api_.SnapshotProcesses(); }
  std::optional<process::ProcessRecord> Gather(const platform::ProcessEntry& entry) override {
    return process::GatherProcessRecord(entry, api_);
  }

 private:
  platform::ProcessApi& api_;
};

}  // namespace

// What the window lends the pass: the sound option, the beep, Timer2, the cursor.
struct TMainForm::ProcessListState final : process::ProcessListHost {
  ProcessListState(TMainForm& form, HWND list, platform::ProcessApi& api)
      : form(form), source(api), rows(list), controller(source, rows, *this, busy) {}

  bool SoundOption() override { return form.SoundOn(); }
  void Beep() override { ::MessageBeep(0); }
  void EnableScrollTimer() override { form.SetTimerEnabled(kTimer2, true); }
  void ShowHourglass() override { ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)); }
  void RestoreCursor() override { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }

  TMainForm& form;
  RealProcessSource source;
  process::ListViewProcessRows rows;
  bool busy = false;
  process::ProcessListController controller;
};

TMainForm::TMainForm(MainFormServices& services) : services_(services) {}

TMainForm::~TMainForm() = default;

void TMainForm::CreateProcessList() {
  process::SetUpProcessListView(lists_[0]);
  processList_ = std::make_unique<ProcessListState>(*this, lists_[0], *services_.processes);
}

void TMainForm::RefreshProcessList(bool full) {
  if (processList_) processList_->controller.RefreshProcessList(full);
}

bool TMainForm::RefreshBusy() const { return processList_ && processList_->controller.RefreshBusy(); }

int TMainForm::FindProcessRow(uint32_t pid) const {
  return processList_ ? processList_->controller.FindRow(pid) : -1;
}

void TMainForm::RefreshTimerTick() {
  if (processList_) processList_->controller.RefreshTimerTick(::IsWindowEnabled(hwnd()) != FALSE, ui::Terminating());
}

void TMainForm::ScrollProcessListToEnd() {
  if (processList_) processList_->rows.ScrollToEnd();
}

void TMainForm::OnProcessListNotify(NMHDR* header, LRESULT& result) {
  result = 0;
  if (header->code == LVN_COLUMNCLICK) {
    auto* info = reinterpret_cast<NMLISTVIEW*>(header);
    report::SortByColumn(lists_[0], info->iSubItem);
    if (processList_) processList_->controller.RowsReordered();
  }
}

}  // namespace app
