// The process tab (TabSheet1): `ProcessListView` kept in step with the running processes, its
// popup menu, info tips and column sorting, and the handlers it installs on the main window's
// actions that work on the focused process row.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/unique_handle.h"
#include "logic/process_list.h"
#include "ui/page.h"

namespace ui {
class ListViewAdapter;
}
namespace inspect {
class ProcessViewWindows;
}

namespace process {

class SystemProcessSource;
class ListViewProcessRows;
class ProcessListActions;
class TForm1;

class ProcessPage final : public ui::Page, private ProcessListHost {
 public:
  explicit ProcessPage(ui::PageContext& context);
  ~ProcessPage() override;

  HWND ProcessListView() const { return list_; }
  HMENU ProcessPopup() const { return popup_.get(); }

  // The refresh pass and its timers.
  void RefreshProcessList(bool full);
  void RefreshTimerTick();
  void Timer2Timer();
  bool RefreshBusy() const;
  // The first row from the top that lists pid, or -1.
  int FindProcessRow(uint32_t pid) const;

  // The properties window a double-click opens (created once at start-up).
  void SetPropertiesForm(TForm1* form);
  ProcessListActions* Actions() const { return actions_.get(); }

  // Update handlers of the frame's actions bound to the focused process row.
  void Terminate1Update(ui::Action& action);
  void FileProperties1Update(ui::Action& action);
  // The memory map and heap walk windows of the focused row's process (Ctrl+M, Ctrl+H).
  void DumpMemory1Execute();
  void DumpHeap1Execute();
  inspect::ProcessViewWindows* ViewWindows() const { return viewWindows_.get(); }
  // The "路径" cell of the focused row while the list has the focus; empty otherwise.
  std::wstring FocusedProcessPath() const;

  ui::PanelMode Panel() const override { return ui::PanelMode::Shown; }
  report::ReportList* FocusedList() override;
  HWND DefaultFocus() const override { return list_; }
  bool OnCommand(int id) override;
  bool OnFrameTimer(UINT_PTR id) override;
  void OnOptionsChanged() override;

 protected:
  void CreateControls() override;
  // TabSheet1Show: the bottom panel's icon hidden and its labels emptied until the next selection.
  void OnShow() override;
  LRESULT OnNotify(NMHDR* header) override;
  void OnContextMenu(HWND from, POINT at) override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // ProcessListHost: what the refresh pass asks of the window.
  bool SoundOption() override;
  void Beep() override;
  void EnableScrollTimer() override;
  void ShowHourglass() override;
  void RestoreCursor() override;

  void CreatePopupMenu();
  void BindActions();
  void ProcessListViewColumnClick(int column);
  void ProcessListViewInfoTip(NMLVGETINFOTIPW& tip);
  void ShowProcessPopup(POINT at);
  // Alt+Enter, the Options menu item, the popup item and the tool button: only while
  // FileProperties1 allows it.
  void FileProperties1Click();
  // A column's text of the selected (LVNI_SELECTED) or focused (LVNI_FOCUSED) row; empty when
  // there is none.
  std::wstring ProcessRowText(int column, UINT which) const;

  HWND list_ = nullptr;
  platform::UniqueMenu popup_;
  std::unique_ptr<ui::ListViewAdapter> adapter_;
  std::unique_ptr<SystemProcessSource> source_;
  std::unique_ptr<ListViewProcessRows> rows_;
  std::unique_ptr<ProcessListController> controller_;
  std::unique_ptr<ProcessListActions> actions_;
  std::unique_ptr<inspect::ProcessViewWindows> viewWindows_;
};

}  // namespace process
