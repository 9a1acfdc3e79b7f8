/*
 * Builds and runs the process tab. CreateControls makes the list view and starts reading process
 * facts on other threads, then builds the rows, the refresh controller and the row actions. It
 * then posts the first fill to the sheet, so the window shows before the list is filled. The
 * controller pulls from the SystemProcessSource and writes through the ListViewProcessRows, with
 * the page as its host. Commands, timers, list notifications and the popup menu all come through
 * the page, which hands them to the actions, the controller or the shell helpers. The destructor
 * tears down the actions before the controller, since each refers to what follows it.
 */
#include "process/process_page.h"

#include <vector>

#include "inspect/modules_dump_form.h"
#include "inspect/pe_viewer.h"
#include "inspect/process_views.h"
#include "launch/shell_handoffs.h"
#include "platform/services.h"
#include "process/process_facts.h"
#include "process/process_list_actions.h"
#include "process/process_list_source.h"
#include "process/process_list_view.h"
#include "logic/process_record.h"
#include "process/prompter.h"
#include "process/properties_form.h"
#include "report/global_module.h"
#include "report/list_commands.h"
#include "ui/action.h"
#include "ui/action_update.h"
#include "ui/app.h"
#include "ui/bottom_panel.h"
#include "ui/command_ids.h"
#include "ui/controls.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/window.h"

namespace process {

using namespace ui::ids;

namespace {
// Posted to the sheet as the page is built: the first fill of the list.
constexpr UINT kFirstFillMessage = ui::kDeferredWorkMessage;
}  // namespace

ProcessPage::ProcessPage(ui::PageContext& context) : Page(context, L"TabSheet1") {}

ProcessPage::~ProcessPage() {
  // The actions refer to the list and the controller; the controller to the rows and source.
  actions_.reset();
  controller_.reset();
}

void ProcessPage::CreateControls() {
  list_ = ui::CreateReportListView(Sheet(), kProcessListViewId, L"ProcessListView");
  // Sets the report style and columns and swaps in the window procedure that caps the PID column;
  // it must run before anything else subclasses the list.
  SetUpProcessListView(list_);
  // One process at a time: the actions work on the focused row, copy takes every row.
  ::SetWindowLongPtrW(list_, GWL_STYLE, ::GetWindowLongPtrW(list_, GWL_STYLE) | LVS_SINGLESEL);
  AttachSystemImageList(list_, Context().services.processes);
  adapter_ = std::make_unique<ui::ListViewAdapter>(list_);
  // The background read has to start before the first pass. The source only starts it when
  // concurrent queries are allowed and the snapshot holds at least 16 processes. The first Prepare
  // then joins that thread and keeps what it read.
  source_ = std::make_unique<SystemProcessSource>(Context().services.processes);
  // The rows' facts are read on other threads while the rest of the window is built.
  source_->ReadAheadInBackground();
  rows_ = std::make_unique<ListViewProcessRows>(list_);
  ProcessListHost& host = *this;
  // The controller keeps references to the source and the rows, so both must outlive it; the
  // destructor's explicit resets see to that.
  controller_ = std::make_unique<ProcessListController>(*source_, *rows_, host, Context().busy.busy);
  platform::Services& services = Context().services;
  // Actions get two callbacks: one that refreshes the list without the full flag, and one that
  // removes a single row.
  actions_ = std::make_unique<ProcessListActions>(
      ProcessListActions::Dependencies{services.processes, services.files, services.shell, RealPrompter(),
                                       Context().panel},
      list_, Context().owner, [this] { RefreshProcessList(false); },
      [this](int row) {
        // The row is deleted straight from the list view, outside a refresh pass. RowsReordered
        // then runs, the same call a column sort makes.
        rows_->DeleteRow(row);
        controller_->RowsReordered();
      });
  // The frame's Views menu is not lent to pages, so these windows stay out of it.
  viewWindows_ = std::make_unique<inspect::ProcessViewWindows>(nullptr, services.processes, services.memory,
                                                               services.shell, Context().busy);
  // The popup is built before the bindings, and the options are applied last, so the new list gets
  // the hot-track and info-tip styles as they are checked now.
  CreatePopupMenu();
  BindActions();
  OnOptionsChanged();
  // The first fill comes once the window is on screen: the window shows at once and the rows
  // follow under the hourglass.
  ::PostMessageW(Sheet(), kFirstFillMessage, 0, 0);
}

LRESULT ProcessPage::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // Only the posted first-fill message is handled here; every other message goes to the base page.
  if (msg != kFirstFillMessage) return Page::OnMessage(msg, wp, lp);
  // Keeps the hourglass up for the whole first fill, which reads every running process.
  ui::WaitCursor wait;
  RefreshProcessList(false);
  return 0;
}

void ProcessPage::CreatePopupMenu() {
  using ui::HiddenEntry;
  using ui::MenuEntry;
  const ui::MenuItem sep = ui::MenuItem::Separator();
  // Hidden entries keep their command ids in the menu, so their actions still bind and run.
  const std::vector<ui::MenuItem> popup = {
      MenuEntry(L"TerminateItemP", kTerminate1, L"结束进程"),
      MenuEntry(L"RestartProcess1", kRestartProcess1, L"重启进程"),
      MenuEntry(L"Suspend1", kSuspend1, L"暂停"),
      MenuEntry(L"Delete1", kDelete1, L"删除"),
      sep,
      MenuEntry(L"PropertyItemP", kPropertyItemP, L"文件属性\tAlt+Enter"),
      MenuEntry(L"ContainingFolder3", kContainingFolder3, L"打开文件夹"),
      sep,
      MenuEntry(L"ScanFile1", kScanFile1, L"上传到VirusTotal扫描病毒"),
      MenuEntry(L"LookupFileInfo1", kLookupFileInfo1, L"查找文件"),
      HiddenEntry(L"LookupatWiki1", kLookupatWiki1, L"在Wiki查找"),
      sep,
      MenuEntry(L"Refresh3", kRefresh1),
      MenuEntry(L"ChangePriorityItemP", kChangePriority1),
      sep,
      MenuEntry(L"HtmlReport1", kHtmlReport1, L"保存报告"),
      HiddenEntry(L"SaveToFile3", kSaveToFile1),
      MenuEntry(L"Copy3", kCopy1),
      sep,
      HiddenEntry(L"DumpPE3", kDumpPE1),
      HiddenEntry(L"DumpHeap3", kDumpHeap1),
      HiddenEntry(L"DumpMemory3", kDumpMemory1),
      HiddenEntry(L"DumpModules3", kDumpModules1),
      sep,
  };
  // The menu is built over the frame's actions, and popup_ takes ownership of the handle.
  popup_.reset(ui::BuildMenu(popup, Context().actions, true));
}

void ProcessPage::SetPropertiesForm(TForm1* form) {
  if (form) {
    // The check is read each time the form calls this, so toggling the action later takes effect
    // without setting the form again.
    form->checkImageBase = [this] {
      const ui::Action* check = Context().actions.Find(kCheckImageBase1);
      return check && check->Checked();
    };
  }
  // A null form is still passed to the actions.
  if (actions_) actions_->SetPropertiesForm(form);
}

void ProcessPage::BindActions() {
  // One update handler shared by four actions: each is enabled exactly when terminate is.
  auto onRow = [this](ui::Action& a) { Terminate1Update(a); };
  BindAction(kTerminate1, onRow, [this] { actions_->Terminate1Execute(); });
  BindAction(kChangePriority1, onRow, [this] { actions_->ChangePriority1Execute(); });
  BindAction(kDumpHeap1, onRow, [this] { DumpHeap1Execute(); });
  BindAction(kDumpMemory1, onRow, [this] { DumpMemory1Execute(); });
  BindAction(
      kFileProperties1, [this](ui::Action& a) { FileProperties1Update(a); }, [this] { FileProperties1Click(); });
  // The Refresh command asks for a full refresh. The first fill and the actions' callback ask for
  // a non-full one.
  BindAction(kRefresh1, {}, [this] { RefreshProcessList(true); });
  BindAction(
      kDumpPE1,
      [this](ui::Action& a) {
        // FocusedProcessPath is empty unless the list has focus, so the action is judged on an
        // empty path while focus is elsewhere.
        a.SetEnabled(inspect::DumpPE1Enabled(report::GlobalModule().ZoVarazaAvailable, FocusedProcessPath()));
      },
      [this] { inspect::OpenInZoVaraza(FocusedProcessPath()); });
}

// ---- The refresh pass ----

void ProcessPage::RefreshProcessList(bool full) {
  // The controller is null before CreateControls and after the destructor, so calls in that window
  // do nothing.
  if (controller_) controller_->RefreshProcessList(full);
}

bool ProcessPage::RefreshBusy() const { return controller_ && controller_->RefreshBusy(); }

int ProcessPage::FindProcessRow(uint32_t pid) const { return controller_ ? controller_->FindRow(pid) : -1; }

void ProcessPage::RefreshTimerTick() {
  // A disabled owner, for instance while a modal dialog is open, and shutdown are both passed on
  // so the controller can hold off a pass.
  if (controller_) controller_->RefreshTimerTick(::IsWindowEnabled(Context().owner) != FALSE, ui::Terminating());
}

void ProcessPage::Timer2Timer() {
  // A one-shot timer: it scrolls once, then switches itself off until EnableScrollTimer starts it
  // again.
  if (rows_) rows_->ScrollToEnd();
  Context().timers.SetTimerEnabled(kTimer2, false);
}

bool ProcessPage::OnFrameTimer(UINT_PTR id) {
  switch (id) {
    case kRefreshTimer:
      RefreshTimerTick();
      return true;
    case kTimer2:
      Timer2Timer();
      return true;
  }
  // Ids that are not the page's own return false, so the frame can handle them.
  return false;
}

bool ProcessPage::SoundOption() {
  const ui::Action* beep = Context().actions.Find(kBeepOnChange1);
  return beep && beep->Checked();
}

void ProcessPage::Beep() { ::MessageBeep(0); }

void ProcessPage::EnableScrollTimer() { Context().timers.SetTimerEnabled(kTimer2, true); }

void ProcessPage::ShowHourglass() { ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)); }

void ProcessPage::RestoreCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }

// ---- Tab, focus, options ----

void ProcessPage::OnShow() { Context().panel.ClearForProcessTab(); }

report::ReportList* ProcessPage::FocusedList() { return ui::FocusedAdapter(adapter_.get()); }

// Applied to both the process list and the panel's modules list; either may be missing and is then
// skipped.
void ProcessPage::OnOptionsChanged() {
  const ui::Action* hotTrackAction = Context().actions.Find(kHotTrack1);
  const ui::Action* infoTipAction = Context().actions.Find(kInfoTip1);
  const bool hotTrack = hotTrackAction && hotTrackAction->Checked();
  const bool infoTip = infoTipAction && infoTipAction->Checked();
  for (HWND list : {list_, Context().panel.ModulesListView()}) {
    if (!list) continue;
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_TRACKSELECT, hotTrack ? LVS_EX_TRACKSELECT : 0);
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_INFOTIP, infoTip ? LVS_EX_INFOTIP : 0);
  }
}

// ---- Actions on the focused row ----

void ProcessPage::Terminate1Update(ui::Action& action) { action.SetEnabled(actions_ && actions_->Terminate1Enabled()); }

void ProcessPage::FileProperties1Update(ui::Action& action) {
  action.SetEnabled(actions_ && actions_->FileProperties1Enabled(Context().panel.ModulesListView()));
}

void ProcessPage::FileProperties1Click() {
  ui::Action* props = Context().actions.Find(kFileProperties1);
  if (!props) return;
  // Update runs first because this can be reached from a menu item, a button or a key. The enabled
  // state may be stale on any of those paths.
  props->Update();
  if (props->Enabled())
    launch::ShowShellProperties(Context().services.shell, Context().owner,
                                ProcessRowText(kProcessPathColumn, LVNI_SELECTED));
}

void ProcessPage::DumpMemory1Execute() {
  if (!actions_ || !viewWindows_) return;
  if (const auto row = actions_->FocusedRow()) viewWindows_->DumpMemory1Execute(row->pid, row->name);
}

void ProcessPage::DumpHeap1Execute() {
  if (!actions_ || !viewWindows_) return;
  if (const auto row = actions_->FocusedRow()) viewWindows_->DumpHeap1Execute(row->pid, row->name);
}

std::wstring ProcessPage::FocusedProcessPath() const {
  // Gives the path only while the list itself has focus; otherwise it is empty.
  if (!list_ || ::GetFocus() != list_) return {};
  return ProcessRowText(kProcessPathColumn, LVNI_FOCUSED);
}

std::wstring ProcessPage::ProcessRowText(int column, UINT which) const {
  // Searching from -1 looks at every row. With no selected or focused row the result is empty.
  const int row = ListView_GetNextItem(list_, -1, which);
  if (row < 0) return {};
  wchar_t buffer[1024] = L"";
  // Text longer than 1023 characters is cut short, and the buffer always ends with a terminator.
  ListView_GetItemText(list_, row, column, buffer, 1024);
  return buffer;
}

bool ProcessPage::OnCommand(int id) {
  platform::ShellExecApi& shell = Context().services.shell;
  switch (id) {
    case kFilePropItem:
    case kPropertyItemP:
    case kPropertyButton:
      FileProperties1Click();
      return true;
    case kContainingFolder3:
      launch::OpenContainingFolder(shell, list_, ProcessRowText(kProcessPathColumn, LVNI_SELECTED));
      return true;
    case kScanFile1:
      actions_->ScanFile1Click();
      return true;
    case kLookupFileInfo1:
      launch::SearchWeb(shell, list_, ProcessRowText(kProcessNameColumn, LVNI_SELECTED));
      return true;
    case kLookupatWiki1:
      launch::LookUpWiki(shell, list_, ProcessRowText(kProcessNameColumn, LVNI_SELECTED));
      return true;
    case kHtmlReport1:
      report::HtmlReport(shell, Context().owner, list_);
      return true;
    case kRestartProcess1:
      actions_->RestartProcess1Click();
      return true;
    case kSuspend1:
      actions_->Suspend1Click();
      return true;
    case kDelete1:
      actions_->Delete1Click();
      return true;
  }
  // The bottom panel's link buttons.
  return actions_->OnPanelCommand(id);
}

// ---- Notifications and the popup ----

LRESULT ProcessPage::OnNotify(NMHDR* header) {
  // Notifications from any other window, such as the panel's lists, are not handled here.
  if (header->hwndFrom != list_) return 0;
  switch (header->code) {
    case LVN_GETINFOTIPW:
      ProcessListViewInfoTip(*reinterpret_cast<NMLVGETINFOTIPW*>(header));
      break;
    case LVN_COLUMNCLICK:
      ProcessListViewColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      break;
    case NM_CLICK:
      // ProcessListViewClick
      actions_->ShowProcessDetails();
      break;
    case LVN_ITEMCHANGED: {
      // ProcessListViewSelectItem: a row became selected or lost the selection.
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      // Only a change that flips the selected bit counts, so focus-only changes are ignored. An
      // item of -1, a change to every row, is ignored too, as is anything while selection events
      // are suppressed.
      if (change->iItem >= 0 && (change->uChanged & LVIF_STATE) &&
          ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) && !ui::SelectionEventsSuppressed(list_))
        actions_->ShowProcessDetails();
      break;
    }
    case NM_DBLCLK:
      actions_->ProcessListViewDblClick();
      break;
  }
  return 0;
}

void ProcessPage::ProcessListViewInfoTip(NMLVGETINFOTIPW& tip) {
  // Only while the info-tip option is on: the file's version and description.
  const ui::Action* infoTip = Context().actions.Find(kInfoTip1);
  // A tip buffer of zero length is left untouched.
  if (!infoTip || !infoTip->Checked() || tip.cchTextMax <= 0) return;
  wchar_t path[MAX_PATH * 2] = L"";
  ListView_GetItemText(list_, tip.iItem, kProcessPathColumn, path, MAX_PATH * 2);
  const std::wstring text = report::TGlobalModule::VersionTip(path, Context().services.shellInfo);
  // lstrcpynW copies at most cchTextMax characters, terminator included, so a long version tip is
  // cut to fit.
  lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
}

void ProcessPage::ProcessListViewColumnClick(int column) {
  // Sorting moves the rows, so the controller is told the same way a deletion tells it.
  report::SortByColumn(list_, column);
  if (controller_) controller_->RowsReordered();
}

void ProcessPage::OnContextMenu(HWND from, POINT at) {
  if (from == list_) ShowProcessPopup(at);
}

void ProcessPage::ShowProcessPopup(POINT at) {
  // WM_CONTEXTMENU reports (-1, -1) when the menu is opened from the keyboard.
  if (at.x == -1 && at.y == -1) {
    // Opened from the keyboard: under the focused row, or at the list's corner.
    RECT r{};
    const int row = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    // With no focused row, or no rectangle for it, the menu opens at the list's client origin.
    if (row < 0 || !ListView_GetItemRect(list_, row, &r, LVIR_LABEL)) r = RECT{0, 0, 0, 0};
    at = POINT{r.left, r.bottom};
    ::ClientToScreen(list_, &at);
  }
  // "暂停" / "Resume" / "Suspend" and the check mark for the process the menu opens on.
  actions_->PreparePopup(popup_.get(), kSuspend1);
  // The frame owns the menu: its commands go through the frame's actions first, and the frame
  // brings the items in line with the actions when the menu opens.
  ::TrackPopupMenu(popup_.get(), TPM_RIGHTBUTTON, at.x, at.y, 0, Context().owner, nullptr);
}

}  // namespace process
