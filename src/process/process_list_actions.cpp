/*
 * Binds ProcessActions to the process list view. Each handler reads the focused or selected row
 * out of the list, taking the hidden PID from the item's lParam and everything else from column
 * text. It then runs the action and removes the row or refreshes, as the action reports. The
 * constructor prepares the panel's module list and routes its notifications here. The destructor
 * unhooks those notifications and the properties form's callbacks, so no handler outlives this
 * object.
 */
#include "process/process_list_actions.h"

#include <commctrl.h>

#include "launch/shell_handoffs.h"
#include "logic/process_action_texts.h"
#include "process/change_priority_dialog.h"
#include "process/module_list.h"
#include "report/list_commands.h"
#include "ui/action_update.h"
#include "ui/controls.h"
#include "process/properties_form.h"

namespace process {
namespace {

// Columns of the process list the actions read (see kProcessColumns).
enum Column : int {
  // The order must match the list's columns. RecordOf maps columns 0 to 11 onto the twelve record
  // fields in exactly this order.
  kName = 0,
  kCompany,
  kDescription,
  kPid,
  kThreads,
  kMemory,
  kUser,
  kCreation,
  kDomain,
  kPath,
  kVersion,
  kProduct
};

}  // namespace

ProcessListActions::ProcessListActions(Dependencies deps, HWND list, HWND owner, std::function<void()> refresh,
                                       std::function<void(int)> removeRow)
    : deps_(deps),
      list_(list),
      owner_(owner),
      refresh_(std::move(refresh)),
      removeRow_(std::move(removeRow)),
      actions_(deps.processes, deps.files, deps.prompter) {
  // The panel's module list is never filled; it still has its columns and handlers.
  if (HWND modules = deps_.panel.ModulesListView(); modules && Header_GetItemCount(ListView_GetHeader(modules)) == 0) {
    SetUpModuleListView(modules, kPanelModuleColumns);
    ListView_SetExtendedListViewStyleEx(modules, LVS_EX_INFOTIP, LVS_EX_INFOTIP);
  }
  // The handler captures this, and the destructor clears it before the object goes away.
  deps_.panel.SetNotifyHandler([this](NMHDR& header) { return OnModulesListNotify(header); });
  // Copies the UI font with underline added. underlined_ owns the new font, which is handed to the
  // module list's custom draw.
  LOGFONTW lf{};
  ::GetObjectW(ui::UiFont(), sizeof lf, &lf);
  lf.lfUnderline = TRUE;
  underlined_.reset(::CreateFontIndirectW(&lf));
}

ProcessListActions::~ProcessListActions() {
  deps_.panel.SetNotifyHandler({});
  SetPropertiesForm(nullptr);
}

// Clears the callbacks on the previous form first, so a form that is replaced or detached no
// longer calls into this object.
void ProcessListActions::SetPropertiesForm(TForm1* form) {
  if (form_) form_->onTerminate = form_->onScanFile = nullptr;
  form_ = form;
  if (!form_) return;
  form_->onTerminate = [this] { Terminate1Execute(); };
  form_->onScanFile = [this] { ScanFile1Click(); };
}

void ProcessListActions::ScanFile1Click() {
  if (const auto row = FocusedRow()) launch::SendToUploader(deps_.shell, list_, row->path);
}

// Text longer than 1023 characters is cut to fit the buffer.
std::wstring ProcessListActions::CellText(int row, int column) const {
  wchar_t buffer[1024] = L"";
  ListView_GetItemText(list_, row, column, buffer, 1024);
  return buffer;
}

// The search starts from -1, so this returns the first item with the state, or -1 when none has
// it.
int ProcessListActions::Row(UINT which) const { return ListView_GetNextItem(list_, -1, which); }

// A negative index, meaning no such row, gives nullopt.
std::optional<ProcessRow> ProcessListActions::RowAt(int row) const {
  if (row < 0) return std::nullopt;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  ListView_GetItem(list_, &item);
  return ProcessRow{static_cast<uint32_t>(item.lParam), CellText(row, kName), CellText(row, kPid),
                    CellText(row, kCreation), CellText(row, kPath)};
}

std::optional<ProcessRow> ProcessListActions::FocusedRow() const { return RowAt(Row(LVNI_FOCUSED)); }
std::optional<ProcessRow> ProcessListActions::SelectedRow() const { return RowAt(Row(LVNI_SELECTED)); }

ProcessRecord ProcessListActions::RecordOf(int row) const {
  ProcessRecord r;
  std::wstring* fields[] = {&r.ImageName,       &r.CompanyName, &r.FileDescription, &r.ProcessIdText,
                            &r.ThreadCountText, &r.MemoryText,  &r.UserName,        &r.CreationText,
                            &r.DomainName,      &r.ImagePath,   &r.FileVersion,     &r.ProductName};
  // Column c fills fields[c]; for example, column 3 (kPid) fills ProcessIdText. ProcessId itself
  // comes from lParam.
  for (int column = 0; column < 12; ++column) *fields[column] = CellText(row, column);
  if (const auto rowFacts = RowAt(row)) r.ProcessId = rowFacts->pid;
  return r;
}

// Hands the two facts, list focus and a focused row, to logic::Terminate1Enabled, which decides.
bool ProcessListActions::Terminate1Enabled() const {
  return logic::Terminate1Enabled(ui::CurrentFocus() == list_, Row(LVNI_FOCUSED) >= 0);
}

bool ProcessListActions::FileProperties1Enabled(HWND moduleList) const {
  const HWND focus = ui::CurrentFocus();
  return logic::FileProperties1Enabled(focus == list_, moduleList && focus == moduleList);
}

void ProcessListActions::Terminate1Execute() { actions_.Terminate1Execute(FocusedRow(), refresh_); }

void ProcessListActions::ChangePriority1Execute() {
  if (const auto row = FocusedRow())
    ::process::ChangePriority1Execute(owner_, row->pid, deps_.processes, deps_.prompter);
}

void ProcessListActions::Suspend1Click() { actions_.Suspend1Click(SelectedRow()); }

// Only the first row with that PID is removed. When none matches, nothing is removed, but the list
// is still repainted.
void ProcessListActions::RemoveRowOf(const ProcessRow& row) {
  // The row the action ran on; found again by PID, since a message box let the timer run.
  for (int i = 0, n = ListView_GetItemCount(list_); i < n; ++i) {
    const auto at = RowAt(i);
    if (at && at->pid == row.pid) {
      if (removeRow_) removeRow_(i);
      break;
    }
  }
  ::InvalidateRect(list_, nullptr, TRUE);
}

// The row leaves the list only when the action reports that it should.
void ProcessListActions::RestartProcess1Click() {
  const auto row = FocusedRow();
  if (row && actions_.RestartProcess1Click(row)) RemoveRowOf(*row);
}

void ProcessListActions::Delete1Click() {
  const auto row = FocusedRow();
  if (row && actions_.Delete1Click(row)) RemoveRowOf(*row);
}

// item.caption stays alive until SetMenuItemInfoW returns. MIIM_STATE replaces the item's whole
// state, so any other state bits on it are reset.
void ProcessListActions::PreparePopup(HMENU popup, int suspendItemId) {
  const logic::SuspendMenuItem item = actions_.SuspendItemFor(SelectedRow());
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_STATE;
  info.dwTypeData = const_cast<wchar_t*>(item.caption.c_str());
  info.fState = item.checked ? MFS_CHECKED : MFS_UNCHECKED;
  ::SetMenuItemInfoW(popup, suspendItemId, FALSE, &info);
}

// Needs a selected row. The name comes from the focused row when there is one, otherwise from the
// selected row. Description and path always come from the selected row.
void ProcessListActions::ShowProcessDetails() {
  const int selected = Row(LVNI_SELECTED);
  if (selected < 0) return;
  const int focused = Row(LVNI_FOCUSED);
  ::process::ShowProcessDetails(deps_.panel,
                                ProcessDetailsRow{CellText(focused >= 0 ? focused : selected, kName),
                                                  CellText(selected, kDescription), CellText(selected, kPath)},
                                deps_.processes);
}

void ProcessListActions::ProcessListViewDblClick() {
  const int selected = Row(LVNI_SELECTED);
  // Nothing happens without a selected row or a properties form.
  if (selected < 0 || !form_) return;
  const int focused = Row(LVNI_FOCUSED);
  ProcessRecord record = RecordOf(selected);
  // The caption and Edit1 name the focused row (with the mouse it is the selected one).
  if (focused >= 0) record.ImageName = CellText(focused, kName);
  form_->Open(record);
}

void ProcessListActions::SpeedButton1Click() {
  if (const auto row = SelectedRow()) launch::SearchWeb(deps_.shell, list_, row->name);
}

void ProcessListActions::SpeedButton2Click() {
  if (const auto row = SelectedRow()) launch::ShowShellProperties(deps_.shell, owner_, row->path);
}

// Any other id returns false, so the caller can handle it.
bool ProcessListActions::OnPanelCommand(int id) {
  switch (id) {
    case ui::BottomPanel::kSpeedButton1Id:
      SpeedButton1Click();
      return true;
    case ui::BottomPanel::kSpeedButton2Id:
      SpeedButton2Click();
      return true;
    case ui::BottomPanel::kSpeedButton3Id:
      SpeedButton3Click();
      return true;
  }
  return false;
}

// Only notifications from the module list view are handled; a null sender or any other window
// gives nullopt. Codes from that list not named below still return 0.
std::optional<LRESULT> ProcessListActions::OnModulesListNotify(const NMHDR& header) {
  if (!header.hwndFrom || header.hwndFrom != deps_.panel.ModulesListView()) return std::nullopt;
  switch (header.code) {
    case NM_CUSTOMDRAW:
      return ModulesListViewCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)),
                                       underlined_.get());
    case LVN_GETINFOTIPW:
      ModulesListViewInfoTip(*reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header)), deps_.processes.Shell());
      return 0;
    case NM_DBLCLK:
      // A double-click in the module list opens the properties of the process list's selected row,
      // not of a module.
      ProcessListViewDblClick();
      return 0;
    case LVN_COLUMNCLICK:
      // Sorts the module list itself by the clicked column.
      report::SortByColumn(header.hwndFrom, reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
      return 0;
  }
  return 0;
}

}  // namespace process
