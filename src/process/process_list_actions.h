// The process actions bound to the process list: reads the focused or selected row of the list
// view and runs the action, the panel refresh or the properties window on it. The process page
// forwards its events and commands here.
#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "logic/process_suspend_state.h"
#include "platform/file_api.h"
#include "platform/process_api.h"
#include "platform/shell_exec.h"
#include "platform/unique_handle.h"
#include "process/process_actions.h"
#include "process/process_details.h"
#include "logic/process_record.h"
#include "process/prompter.h"
#include "ui/bottom_panel.h"

namespace process {

class TForm1;

class ProcessListActions {
 public:
  struct Dependencies {
    platform::ProcessApi& processes;
    platform::FileApi& files;
    platform::ShellExecApi& shell;
    Prompter& prompter;
    ui::BottomPanel& panel;
  };

  // list: ProcessListView; owner: the main window (owner of dialogs). refresh runs one
  // incremental pass of the list; removeRow deletes a row (and keeps the list's bookkeeping).
  ProcessListActions(Dependencies deps, HWND list, HWND owner, std::function<void()> refresh,
                     std::function<void(int row)> removeRow);
  ~ProcessListActions();
  ProcessListActions(const ProcessListActions&) = delete;
  ProcessListActions& operator=(const ProcessListActions&) = delete;

  // The properties window (created once at start-up); without one a double-click does nothing.
  // Its "结束进程" and "扫描文件" buttons then act on this list's focused row.
  void SetPropertiesForm(TForm1* form);

  // Rows of the list as the actions read them; nullopt when there is none.
  std::optional<ProcessRow> FocusedRow() const;
  std::optional<ProcessRow> SelectedRow() const;
  ProcessRecord RecordOf(int row) const;

  // Terminate1Update (also ChangePriority1, DumpHeap1, DumpMemory1).
  bool Terminate1Enabled() const;
  // FileProperties1Update; moduleList is the main window's hidden module list.
  bool FileProperties1Enabled(HWND moduleList) const;

  void Terminate1Execute();
  void ChangePriority1Execute();
  void Suspend1Click();
  void RestartProcess1Click();
  void Delete1Click();
  // Before the popup menu opens: Suspend1's caption and check mark for the selected row.
  void PreparePopup(HMENU popup, int suspendItemId);

  // ProcessListViewClick / ProcessListViewSelectItem.
  void ShowProcessDetails();
  // ProcessListViewDblClick (also SpeedButton3Click).
  void ProcessListViewDblClick();
  // ScanFile1Click: the focused row's file to the uploader.
  void ScanFile1Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click() { ProcessListViewDblClick(); }
  // The panel's link buttons by command id; true when id was one of them.
  bool OnPanelCommand(int id);

  // Notifications of the main window's hidden module list (custom draw, info tip, double-click,
  // column click); nullopt when the notification is not its own.
  std::optional<LRESULT> OnModulesListNotify(const NMHDR& header);

  ProcessActions& Actions() { return actions_; }

 private:
  std::wstring CellText(int row, int column) const;
  int Row(UINT which) const;
  std::optional<ProcessRow> RowAt(int row) const;
  void RemoveRowOf(const ProcessRow& row);

  Dependencies deps_;
  HWND list_;
  HWND owner_;
  std::function<void()> refresh_;
  std::function<void(int)> removeRow_;
  TForm1* form_ = nullptr;
  ProcessActions actions_;
  platform::UniqueFont underlined_;  // relocated modules in the hidden module list
};

}  // namespace process
