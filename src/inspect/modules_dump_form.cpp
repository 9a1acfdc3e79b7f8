/*
 * The module list window, a TViewForm that lists module files from TakeModuleCensus in a
 * four-column report list, with file properties, the PE viewer hand-off and version tips.
 * CreateControls builds the actions, the list, the toolbar, the status bar and the popup menu.
 * FillModuleList runs on every fill and refresh: it orders the rows through report::MemoryList
 * before they go into the control. Both commands act on the path column of the selected row.
 * ModulesWindowHolder keeps at most one window and forgets it through onClosed.
 */
#include "inspect/modules_dump_form.h"

#include <commctrl.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "inspect/pe_viewer.h"
#include "platform/process_api.h"
#include "platform/shell_exec.h"
#include "report/global_module.h"
#include "report/list_commands.h"
#include "report/list_sort.h"
#include "logic/report_memory_list.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/list_view.h"
#include "ui/menu.h"

namespace inspect {
namespace {

// Control id of the list inside the window.
constexpr int kListId = 10;
// "文件名": the column that holds the full path.
constexpr int kPathColumn = 3;

// A single static table serves both the list's header and the MemoryList that sorts the rows, so
// each column index means the same in both.
const std::vector<report::Column>& Columns() {
  static const std::vector<report::Column> columns = {
      {L"模块", 80, report::Align::Left},
      {L"使用", 50, report::Align::Right},
      {L"迁移", 70, report::Align::Right},
      {L"文件名", 300, report::Align::Left},
  };
  return columns;
}

ui::MenuItem Item(const wchar_t* name, int id) {
  ui::MenuItem item;
  item.name = name;
  item.id = id;
  return item;
}

// The caption goes into column 0 and subItems[k] into column k+1. The sub-items use the index that
// ListView_InsertItem returns, not the index that was asked for.
void InsertRow(HWND list, int index, const report::Row& row) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<wchar_t*>(row.caption.c_str());
  item.iImage = row.image;
  const int at = ListView_InsertItem(list, &item);
  for (size_t k = 0; k < row.subItems.size(); ++k)
    ListView_SetItemText(list, at, static_cast<int>(k) + 1, const_cast<wchar_t*>(row.subItems[k].c_str()));
}

}  // namespace

TModulesDumpForm::TModulesDumpForm(ViewRegistry* views, platform::ProcessApi& processes, platform::ShellExecApi& shell)
    : TViewForm(views, shell), processes_(processes), shell_(shell) {}

void TModulesDumpForm::CreateControls() {
  ::SetWindowPos(hwnd(), nullptr, 0, 0, 469, 336, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ui::ActionList& actions = Actions();
  ui::Action& prop = actions.Add(kFileProp1, L"FileProp1", L"属性", L"文件属性", {FALT, VK_RETURN});
  prop.onExecute = [this] { FileProp1Execute(); };
  // Properties needs at least one selected row.
  prop.onUpdate = [this](ui::Action& a) { a.SetEnabled(ListView_GetSelectedCount(ModulesListView) > 0); };
  ui::Action& pe = actions.Add(kDumpPe1, L"DumpPe1", L"转储PE", L"转储PE", {FCONTROL, 'D'});
  pe.onExecute = [this] { DumpPe1Execute(); };
  // Dump PE also needs the viewer class to be registered, as recorded in ZoVarazaAvailable.
  pe.onUpdate = [this](ui::Action& a) {
    a.SetEnabled(report::GlobalModule().ZoVarazaAvailable && ListView_GetSelectedCount(ModulesListView) > 0);
  };
  SetCommandImage(kFileProp1, report::images::kProperties);
  SetCommandImage(kDumpPe1, report::images::kDumpPe);

  ModulesListView = ui::CreateControl(WC_LISTVIEWW, L"",
                                      WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, 0,
                                      0, 10, 10, hwnd(), kListId, WS_EX_CLIENTEDGE);
  ui::SetControlName(ModulesListView, L"ModulesListView");
  ListView_SetExtendedListViewStyle(ModulesListView, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  // The list shows the shared toolbar image list; LVS_SHAREIMAGELISTS keeps the control from
  // destroying it.
  ListView_SetImageList(ModulesListView, report::GlobalModule().ToolbarImagesList(), LVSIL_SMALL);
  int index = 0;
  for (const report::Column& c : Columns()) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = c.align == report::Align::Right ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = c.width;
    column.pszText = const_cast<wchar_t*>(c.caption.c_str());
    ListView_InsertColumn(ModulesListView, index++, &column);
  }

  SetToolButtons({kRefresh1, kToolSeparator, kCopy1, kSaveToFile1, kFind1, kToolSeparator, kSelectAll1, kToolSeparator,
                  kFileProp1, kDumpPe1});
  // The status bar has two parts, 90 and 50 pixels wide; part 0 gets the module count.
  CreateStatusBar({90, 50});

  const std::vector<ui::MenuItem> popup = {
      Item(L"Refresh2", kRefresh1), ui::MenuItem::Separator(),      Item(L"Copy2", kCopy1),
      Item(L"Save2", kSaveToFile1), ui::MenuItem::Separator(),      Item(L"SelectAll2", kSelectAll1),
      Item(L"DumpPE2", kDumpPe1),   Item(L"FileProp2", kFileProp1),
  };
  // The popup is built from the same action list, so its items run the same commands as the
  // toolbar. popup_ owns it.
  popup_.reset(ui::BuildMenu(popup, actions, true));
  ::SetFocus(ModulesListView);
}

void TModulesDumpForm::FillModuleList() {
  ui::WaitCursor hourglass;
  // lastReads_ keeps this fill's image-base read count for LastImageBaseReads.
  const ModuleCensusResult census = TakeModuleCensus(processes_, imageBaseReader);
  lastReads_ = census.imageBaseReads;

  // The rows are put in the list's sort order before they go in, so the control sorts nothing.
  report::MemoryList rows(L"ModulesListView", Columns());
  for (const logic::ModuleFileRow& file : census.rows) {
    // Each row's caption is the lower-cased module name, followed by the usage count, the
    // relocation text and the full path. A nonzero relocated count picks the kAllocation image;
    // otherwise the row gets kModuleAtBase.
    rows.AddRow(logic::ModuleNameOf(file.path, LowerText),
                {std::to_wstring(file.usage), logic::RelocatedText(file.relocated), file.path}, 0,
                file.relocated != 0 ? report::images::kAllocation : report::images::kModuleAtBase);
  }
  ui::ListViewAdapter list(ModulesListView);
  // The rows take the list's tag, which CompareListItems then uses to order them.
  rows.SetTag(list.Tag());
  // The row indexes 0..n-1 are sorted instead of the rows. stable_sort keeps census order among
  // rows that compare equal.
  std::vector<int> order(rows.RowCount());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return report::CompareListItems(rows, a, b) < 0; });

  {
    // Drawing and selection events stay off while the list is cleared and refilled; both come back
    // at the closing brace.
    report::ListUpdateScope noDrawing(list);
    report::SelectionEventsOff quiet(list);
    ListView_DeleteAllItems(ModulesListView);
    for (int i = 0; i < static_cast<int>(order.size()); ++i) InsertRow(ModulesListView, i, rows.RowAt(order[i]));
  }
  Status().SetText(0, L"Modules: " + std::to_wstring(census.rows.size()));
}

std::wstring TModulesDumpForm::SelectedModulePath() {
  // Only the first selected row counts; with no selection the path is empty.
  const int row = ListView_GetNextItem(ModulesListView, -1, LVNI_SELECTED);
  if (row < 0) return {};
  return ui::ListViewAdapter(ModulesListView).ItemText(row, kPathColumn);
}

// Its own variant of the shell's properties sheet: the verb with the item-list mask and SW_SHOW.
void TModulesDumpForm::FileProp1Execute() {
  platform::ShellExecRecord record;
  record.size = 60;
  record.mask = SEE_MASK_INVOKEIDLIST;
  record.owner = ui::MainWindow();
  record.verb = L"properties";
  // The path may be empty when no row is selected.
  record.file = SelectedModulePath();
  record.show = SW_SHOW;
  shell_.ExecuteEx(record);
}

void TModulesDumpForm::DumpPe1Execute() {
  const std::wstring path = SelectedModulePath();
  // A hook set in openInViewer replaces the automation hand-off. Errors raised by either reach the
  // caller.
  if (openInViewer)
    openInViewer(path);
  else
    OpenInZoVaraza(path);
}

void TModulesDumpForm::ModulesListViewInfoTip(NMLVGETINFOTIPW& tip) {
  // The tip shows the version text of the hovered row's file, found through the path column.
  const std::wstring path = ui::ListViewAdapter(ModulesListView).ItemText(tip.iItem, kPathColumn);
  const std::wstring text = report::TGlobalModule::VersionTip(path, processes_.Shell());
  // At most cchTextMax - 1 characters are copied, then the terminator. With cchTextMax 80 and a
  // 100-character text, 79 characters and a NUL are written.
  if (tip.pszText && tip.cchTextMax > 0) {
    const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(tip.cchTextMax) - 1);
    std::copy_n(text.begin(), n, tip.pszText);
    tip.pszText[n] = L'\0';
  }
}

void TModulesDumpForm::ModulesListViewColumnClick(int column) { report::SortByColumn(ModulesListView, column); }

LRESULT TModulesDumpForm::OnNotify(NMHDR* header) {
  // Notifications from any other control are ignored.
  if (header->hwndFrom != ModulesListView) return 0;
  switch (header->code) {
    case LVN_GETINFOTIPW:
      ModulesListViewInfoTip(*reinterpret_cast<NMLVGETINFOTIPW*>(header));
      return 0;
    case LVN_COLUMNCLICK:
      ModulesListViewColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return 0;
    default:
      return 0;
  }
}

// The popup appears only over the list.
void TModulesDumpForm::OnContextMenu(HWND from, POINT at) {
  if (from == ModulesListView) TrackPopup(popup_.get(), from, at);
}

void ModulesWindowHolder::DumpModules1Execute() {
  // A window is built only when none is held. If Create fails, nothing is kept or shown.
  if (!form_) {
    auto form = std::make_unique<TModulesDumpForm>(views_, processes_, shell_);
    if (!form->Create(L"模块列表")) return;
    // Closing the window resets form_, which destroys the form object.
    form->onClosed = [this](TViewForm&) { form_.reset(); };
    form_ = std::move(form);
    // The fill is posted, so it runs from the message loop after Show has brought the window up.
    form_->PostFill();
  }
  // Every call brings the held window to the front, whether it is new or already existed.
  form_->Show();
  ::SetFocus(form_->ModulesListView);
}

bool DumpPE1Enabled(bool viewerAvailable, const std::wstring& path) { return viewerAvailable && !path.empty(); }

}  // namespace inspect
