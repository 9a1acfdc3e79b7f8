/*
 * Builds the memory map window of one process. Refresh1Execute opens the process's memory, loads
 * the module names and walks the regions into regions_. FillRegionViews then sets the owner-data
 * region list's row count, builds the Allocations and Modules tree and writes the totals to the
 * status bar. A region's index in regions_ is at once its row in the region list and the data of
 * its tree nodes, so a tree selection moves the list's selection. Selecting a row runs
 * ApplyDumpMode, which sets the dump's mode and row count. The dump list then reads each row from
 * processHandle_ only when the control asks for it. Save Data reads the selected region whole and
 * writes it to a file.
 */
#include "inspect/memory_dump_form.h"

#include <commdlg.h>

#include <span>

#include "errors/app_error.h"
#include "inspect/locale_text.h"
#include "platform/file_write.h"
#include "platform/memory_api.h"
#include "platform/process_api.h"
#include "report/global_module.h"
#include "report/list_commands.h"
#include "report/list_sort.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace inspect {
namespace {

// Child-window identifiers of the three panes. Notices are routed by window handle instead.
constexpr int kTreeId = 10, kPagesId = 11, kDumpId = 12;

// Drawing of a plain control (tree, status bar) suspended for a scope.
class RedrawOff {
 public:
  // Turns drawing off now. The destructor turns it back on and invalidates, so the control paints
  // once with its final content. Copying is deleted, so only one object restores each control.
  explicit RedrawOff(HWND control) : control_(control) { ::SendMessageW(control_, WM_SETREDRAW, FALSE, 0); }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;
  ~RedrawOff() {
    ::SendMessageW(control_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(control_, nullptr, TRUE);
  }

 private:
  HWND control_;
};

// The fixed-pitch dump font: Courier New, 8 points, Central European character set.
platform::UniqueFont MakeDumpFont(HWND window) {
  platform::WindowDC dc(window);
  LOGFONTW font{};
  // A negative height asks for the character height in pixels. At 96 dpi, MulDiv(8, 96, 72) rounds
  // 10.67 to 11, giving -11. A width of 0 lets the font mapper choose it.
  font.lfHeight = -::MulDiv(8, ::GetDeviceCaps(dc.get(), LOGPIXELSY), 72);
  font.lfCharSet = EASTEUROPE_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  wcscpy_s(font.lfFaceName, L"Courier New");
  return platform::UniqueFont(::CreateFontIndirectW(&font));
}

}  // namespace

// FormCreate runs in the constructor, so the separator and the save dialog's settings are ready
// before any region is listed.
TMemoryDumpForm::TMemoryDumpForm(platform::ProcessApi& processes, platform::MemoryApi& memory, ViewRegistry* views,
                                 platform::ShellExecApi& dialogs)
    : TViewForm(views, dialogs), processes_(processes), memory_(memory), saveDialogs_(dialogs) {
  FormCreate();
}

// The base takes the window down (and out of the Views menu) after the members are gone.
TMemoryDumpForm::~TMemoryDumpForm() { FormDestroy(); }

void TMemoryDumpForm::FormCreate() {
  moduleNames_.clear();
  separator_ = UserThousandsSeparator();
  // The default extension has no dot. The filter alternates a caption with a pattern. Overwriting
  // asks first, and a folder that does not exist is refused.
  SaveDataDialog.DefaultExt = L"bin";
  SaveDataDialog.Filter = L"Binary files (*.bin)|*.bin|All files (*.*)|*.*";
  SaveDataDialog.Options = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
}

void TMemoryDumpForm::FormDestroy() {
  moduleNames_.clear();
  processHandle_.reset();
}

// Only the process handle is released. A later Refresh opens a new one.
void TMemoryDumpForm::FormClose() { processHandle_.reset(); }

void TMemoryDumpForm::CreateControls() {
  ui::ActionList& actions = Actions();
  // Ctrl+T toggles text view. Ctrl+D saves the region, and its onUpdate hook decides when that
  // command is enabled.
  ui::Action& text = actions.Add(kViewAsText1, L"ViewAsText1", L"查看文本", L"查看文本", {FCONTROL, 'T'});
  text.onExecute = [this] { ViewAsText1Execute(); };
  SetCommandImage(kViewAsText1, report::images::kViewAsText);
  ui::Action& save = actions.Add(kSaveData1, L"SaveData1", L"保存数据", L"保存区域数据", {FCONTROL, 'D'});
  save.onExecute = [this] { SaveData1Execute(); };
  save.onUpdate = [this](ui::Action& a) { SaveData1Update(a); };
  SetCommandImage(kSaveData1, report::images::kSaveData);

  // The tree and the region list show the shared toolbar images. LVS_SHAREIMAGELISTS keeps the
  // list from destroying that image list when the list itself is destroyed.
  HIMAGELIST images = report::GlobalModule().ToolbarImagesList();
  MemoryTreeView =
      ui::CreateControl(WC_TREEVIEWW, L"", WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0,
                        0, 0, 0, hwnd(), kTreeId, WS_EX_CLIENTEDGE);
  ui::SetControlName(MemoryTreeView, L"MemoryTreeView");
  TreeView_SetImageList(MemoryTreeView, images, TVSIL_NORMAL);

  pages_ = ui::OwnerDataList::Create(hwnd(), kPagesId, L"PagesListView",
                                     LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS, LVS_EX_FULLROWSELECT,
                                     [this](int row, ui::RowTexts& out) { PagesListViewData(row, out); });
  PagesListView = pages_.get();
  ListView_SetImageList(pages_->hwnd(), images, LVSIL_SMALL);
  pages_->AddColumn(L"基址", 80);
  pages_->AddColumn(L"保护", 75);
  pages_->AddColumn(L"分配", 65);
  pages_->AddColumn(L"分配保护", 75);
  pages_->AddColumn(L"区域大小", 90, report::Align::Right);
  pages_->AddColumn(L"状态", 60);
  pages_->AddColumn(L"模块名称", 100);
  pages_->AddColumn(L"类型", 60);

  // Unlike the region list, the dump list has no LVS_SHOWSELALWAYS, so its selection is not shown
  // while it lacks focus.
  dump_ = ui::OwnerDataList::Create(hwnd(), kDumpId, L"DumpListView", LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS,
                                    LVS_EX_FULLROWSELECT,
                                    [this](int row, ui::RowTexts& out) { DumpListViewData(row, out); });
  DumpListView = dump_.get();
  // The fixed-pitch font is set without a redraw.
  dumpFont_ = MakeDumpFont(hwnd());
  ::SendMessageW(dump_->hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(dumpFont_.get()), FALSE);
  dump_->AddColumn(L"地址", 80);
  // The captions of columns 1 and 2 are the byte-view ones; ApplyDumpMode replaces them when text
  // view is on.
  dump_->AddColumn(L"数据", 350);
  dump_->AddColumn(L"ASCII", 130);

  SetToolButtons({kRefresh1, kToolSeparator, kCopy1, kSaveToFile1, kFind1, kSaveData1, kToolSeparator, kSelectAll1,
                  kToolSeparator, kViewAsText1});
  // Four parts, of which FillRegionViews fills the first three.
  CreateStatusBar({65, 130, 130, 50});
  ::SetWindowPos(hwnd(), nullptr, 0, 0, 654, 423, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMemoryDumpForm::LayoutClient(const RECT& area) {
  bars_.Place(area);
  bars_.Arrange(MemoryTreeView, pages_ ? pages_->hwnd() : nullptr, dump_ ? dump_->hwnd() : nullptr);
}

LRESULT TMemoryDumpForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (bars_.HandleMessage(hwnd(), msg, wp, lp, result, [this] { Relayout(); })) return result;
  return TViewForm::OnMessage(msg, wp, lp);
}

report::ReportList* TMemoryDumpForm::ViewList(HWND control) {
  if (pages_ && control == pages_->hwnd()) return pages_.get();
  if (dump_ && control == dump_->hwnd()) return dump_.get();
  return TViewForm::ViewList(control);
}

void TMemoryDumpForm::OpenOnProcess(uint32_t processId, const std::wstring& processName) {
  processId_ = processId;
  processName_ = processName;
  ui::SetText(hwnd(), L"Virtual Memory list - " + processName);
  Refresh1Execute();
}

void TMemoryDumpForm::Refresh1Execute() {
  // The old handle is released before the new open, so a failed open leaves no handle and the data
  // callbacks return nothing.
  processHandle_.reset();
  uint32_t error = 0;
  processHandle_ = memory_.OpenMemory(processId_, platform::kProcessAllAccess, error);
  if (!processHandle_) {
    ClearRegionViews();
    // Closed once the error has been raised and reported: the handler that runs this may still
    // be inside the window's own message.
    if (hwnd()) ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);
    errors::RaiseOsError(error);
  }
  LoadModuleNames();
  FillRegionViews();
}

// A failed module snapshot leaves moduleNames_ empty; the region walk still runs. Base addresses
// are narrowed to 32 bits.
void TMemoryDumpForm::LoadModuleNames() {
  moduleNames_.clear();
  if (auto modules = processes_.SnapshotModules(processId_))
    for (const platform::ModuleEntry& m : *modules)
      moduleNames_.push_back({m.moduleName, static_cast<uint32_t>(m.baseAddress)});
}

// Each control is checked, so this works whichever controls exist. regions_ is emptied first,
// matching the zero row counts.
void TMemoryDumpForm::ClearRegionViews() {
  regions_.clear();
  if (pages_) pages_->SetRowCount(0);
  if (dump_) dump_->SetRowCount(0);
  if (MemoryTreeView) TreeView_DeleteAllItems(MemoryTreeView);
}

// Only a failure of the first query is treated as an error. The error code is read before
// ClearRegionViews so that nothing in the clearing can replace it.
void TMemoryDumpForm::WalkRegions() {
  regions_.clear();
  logic::RegionWalk walk = logic::WalkRegions([this](uint32_t address) { return processHandle_->Query(address); });
  if (walk.firstQueryFailed) {
    const uint32_t error = processHandle_->LastError();
    ClearRegionViews();
    errors::RaiseOsError(error);
  }
  regions_ = std::move(walk.regions);
}

// Appends a node whose picture is the same whether selected or not. The data is a row of regions_,
// or -1 for the two roots.
HTREEITEM TMemoryDumpForm::AddNode(HTREEITEM parent, const std::wstring& text, int image, LPARAM data) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  // The same picture selected or not (MemoryTreeViewGetSelectedIndex).
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  insert.item.lParam = data;
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(MemoryTreeView, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Drawing of the region list, tree and status bar stays off until the method ends. The scope
// objects restore it in reverse order, even if the walk raises an error. The row count drops to
// zero before the walk, so the list holds no rows while regions_ is rebuilt.
void TMemoryDumpForm::FillRegionViews() {
  ui::WaitCursor hourglass;
  report::ListUpdateScope noPages(*pages_);
  RedrawOff noTree(MemoryTreeView);
  RedrawOff noStatus(Status().hwnd());
  pages_->SetRowCount(0);

  WalkRegions();
  // Each row maps to the region of the same index; the texts come later from PagesListViewData.
  pages_->SetRowCount(static_cast<int>(regions_.size()));

  TreeView_DeleteAllItems(MemoryTreeView);
  // The roots carry -1. MemoryTreeViewChange ignores them anyway, because they have no parent.
  HTREEITEM allocations = AddNode(TVI_ROOT, L"Allocations", report::images::kAllocation, -1);
  HTREEITEM modules = AddNode(TVI_ROOT, L"Modules", report::images::kModule, -1);
  const logic::AllocationTree tree = logic::GroupAllocations(regions_, moduleNames_);
  for (const logic::TreeNode& node : tree.allocations)
    AddNode(allocations, node.text, report::images::kAllocation, node.region);
  for (const logic::TreeNode& node : tree.modules) AddNode(modules, node.text, report::images::kModule, node.region);
  // Sorts each root's direct children by their text. FALSE keeps the sort from recursing.
  TreeView_SortChildren(MemoryTreeView, allocations, FALSE);
  TreeView_SortChildren(MemoryTreeView, modules, FALSE);

  const std::vector<std::wstring> status =
      logic::RegionStatusTexts(regions_.size(), logic::SumRegions(regions_), separator_);
  for (int i = 0; i < 3; ++i) Status().SetText(i, status[i]);

  // The list opens with its first region selected.
  report::SelectFirstItem(*pages_);
}

void TMemoryDumpForm::PagesListViewData(int row, ui::RowTexts& out) {
  if (row < 0 || static_cast<size_t>(row) >= regions_.size()) return;
  const logic::RegionRecord& region = regions_[row];
  // The texts, the image and the data all come from the region at the same index. The module
  // column uses the names loaded by LoadModuleNames.
  out.cells = logic::RegionRowTexts(region, moduleNames_, separator_);
  out.image = logic::RegionImageIndex(region);
  out.data = row;
}

// At prepaint the handler asks for one notice per item. For a list view, dwItemSpec is the row, so
// a row whose region has no-access protection gets button-face text colour. CDRF_NEWFONT makes the
// control use that colour.
LRESULT TMemoryDumpForm::PagesListViewCustomDrawItem(NMLVCUSTOMDRAW& draw) {
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    const size_t row = draw.nmcd.dwItemSpec;
    if (row < regions_.size() && regions_[row].info.protect == logic::kPageNoAccess) {
      draw.clrText = ::GetSysColor(COLOR_BTNFACE);
      return CDRF_NEWFONT;
    }
  }
  return CDRF_DODEFAULT;
}

void TMemoryDumpForm::PagesListViewSelectItem(int row) {
  if (row < 0 || static_cast<size_t>(row) >= regions_.size()) return;
  // A dumpable region gets its row count from ApplyDumpMode. Any other region empties the dump.
  if (logic::RegionDumpable(regions_[row].info)) {
    ApplyDumpMode();
  } else {
    dump_->SetRowCount(0);
    dump_->Repaint();
  }
}

// mode_ is shared with DumpListViewData, and with BytesPerRow, so it is set before the row count.
// Then every row the list asks for is read in the new mode, and the captions match it.
void TMemoryDumpForm::ApplyDumpMode() {
  const bool text = Actions().Find(kViewAsText1)->Checked();
  mode_ = text ? logic::DumpMode::Text : logic::DumpMode::Bytes;
  dump_->SetColumnCaption(1, text ? L"Ansi text" : L"Data");
  dump_->SetColumnCaption(2, text ? L"Unicode text" : L"ASCII");
  const int selected = pages_->SelectedRow();
  const uint32_t rows = selected >= 0 && static_cast<size_t>(selected) < regions_.size()
                            ? logic::DumpRowCount(regions_[selected].info.regionSize, mode_)
                            : 0;
  dump_->SetRowCount(static_cast<int>(rows));
  dump_->Repaint();
}

void TMemoryDumpForm::DumpListViewData(int row, ui::RowTexts& out) {
  const int selected = pages_->SelectedRow();
  // There is no dump when no region is selected or no process handle is open.
  if (selected < 0 || static_cast<size_t>(selected) >= regions_.size() || !processHandle_) return;
  const uint32_t perRow = logic::BytesPerRow(mode_);
  // Worked case: for a base of 0x10000 and 16 bytes per row, row 3 starts at 0x10030.
  const uint32_t address = regions_[selected].info.baseAddress + static_cast<uint32_t>(row) * perRow;
  uint8_t buffer[64] = {};
  // Only a full row counts as read. A short read passes nullopt, and FormatDumpRow formats the row
  // without data.
  const bool read = processHandle_->Read(address, buffer, perRow) == perRow;
  const logic::DumpRowTexts texts = logic::FormatDumpRow(
      address, read ? std::optional(std::span<const uint8_t>(buffer, perRow)) : std::nullopt, mode_, SystemCodePage());
  out.cells = {texts.address, texts.data, texts.chars};
  out.data = row;
}

void TMemoryDumpForm::MemoryTreeViewChange(const NMTREEVIEWW& change) {
  HTREEITEM node = change.itemNew.hItem;
  // Roots have no parent and carry no region, so selecting one leaves the list alone.
  if (!node || !TreeView_GetParent(MemoryTreeView, node)) return;  // a root
  TVITEMW item{};
  item.mask = TVIF_PARAM | TVIF_HANDLE;
  item.hItem = node;
  if (!::SendMessageW(MemoryTreeView, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return;
  const int row = static_cast<int>(item.lParam);
  if (row < 0 || static_cast<size_t>(row) >= regions_.size()) return;
  // Index -1 clears the selection state of every row before the region's row is focused, selected
  // and scrolled into view.
  ListView_SetItemState(pages_->hwnd(), -1, 0, LVIS_SELECTED);
  pages_->SetFocusedRow(row);
  pages_->SetSelected(row, true);
  pages_->EnsureVisible(row);
}

void TMemoryDumpForm::ViewAsText1Execute() {
  ui::Action& text = *Actions().Find(kViewAsText1);
  // Flips the check mark, then reapplies the mode so the captions and row count follow it.
  text.SetChecked(!text.Checked());
  ApplyDumpMode();
}

void TMemoryDumpForm::SaveData1Update(ui::Action& action) {
  const int selected = pages_ ? pages_->SelectedRow() : -1;
  // Enabled only while the region list has focus, a valid row is selected and that region is
  // readable.
  action.SetEnabled(pages_ && ::GetFocus() == pages_->hwnd() && selected >= 0 &&
                    static_cast<size_t>(selected) < regions_.size() && logic::RegionReadable(regions_[selected].info));
}

void TMemoryDumpForm::SaveData1Execute() {
  const int selected = pages_->SelectedRow();
  if (selected < 0 || static_cast<size_t>(selected) >= regions_.size() || !processHandle_) return;
  // A copy of the region's info, not a reference into regions_.
  const logic::RegionInfo region = regions_[selected].info;
  // The file name is cleared so the dialog opens without the last name.
  SaveDataDialog.FileName.clear();
  if (!saveDialogs_.SaveFileDialog(hwnd(), SaveDataDialog)) return;
  ui::WaitCursor hourglass;
  // The whole region is read into one buffer. A read of zero bytes reports the process's last
  // error, and a partial read reports ERROR_PARTIAL_COPY.
  std::string bytes(region.regionSize, '\0');
  const size_t read = processHandle_->Read(region.baseAddress, bytes.data(), bytes.size());
  // Nothing is written unless the whole region was read.
  if (read != bytes.size()) errors::RaiseOsError(read == 0 ? processHandle_->LastError() : ERROR_PARTIAL_COPY);
  const platform::WriteResult written = platform::WriteWholeFile(SaveDataDialog.FileName, bytes);
  if (written.error == 0) return;
  // An error code of 0 means success. A file that was never created raises a FileError naming it;
  // a failure after creation raises the OS error.
  if (!written.created)
    throw errors::FileError(errors::FileError::Kind::Create, SaveDataDialog.FileName, written.error);
  errors::RaiseOsError(written.error);
}

// The region list's HandleNotify gets the first chance. Then custom draw is answered with its
// stage result, and then a new selection is handled. The dump list only needs HandleNotify. For
// the tree, only a selection change is handled.
LRESULT TMemoryDumpForm::OnNotify(NMHDR* header) {
  if (pages_ && header->hwndFrom == pages_->hwnd()) {
    if (pages_->HandleNotify(header)) return 0;
    if (header->code == NM_CUSTOMDRAW) return PagesListViewCustomDrawItem(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    if (const int row = ui::RowBecameSelected(header); row >= 0) {
      PagesListViewSelectItem(row);
    }
    return 0;
  }
  if (dump_ && header->hwndFrom == dump_->hwnd()) {
    dump_->HandleNotify(header);
    return 0;
  }
  if (header->hwndFrom == MemoryTreeView && header->code == TVN_SELCHANGEDW) {
    MemoryTreeViewChange(*reinterpret_cast<const NMTREEVIEWW*>(header));
    return 0;
  }
  return TViewForm::OnNotify(header);
}

void TMemoryDumpForm::OnContextMenu(HWND from, POINT at) {
  // The menu opens only over the region and dump lists, not over the tree.
  if ((!pages_ || from != pages_->hwnd()) && (!dump_ || from != dump_->hwnd())) return;
  const std::vector<ui::MenuItem> items = {ui::MenuEntry(L"Refresh2", kRefresh1),
                                           ui::MenuItem::Separator(),
                                           ui::MenuEntry(L"Copy2", kCopy1),
                                           ui::MenuEntry(L"Save2", kSaveToFile1),
                                           ui::MenuEntry(L"SaveData2", kSaveData1),
                                           ui::MenuItem::Separator(),
                                           ui::MenuEntry(L"SelectAll2", kSelectAll1),
                                           ui::MenuItem::Separator(),
                                           ui::MenuEntry(L"ViewAsText2", kViewAsText1)};
  platform::UniqueMenu menu(ui::BuildMenu(items, Actions(), true));
  TrackPopup(menu.get(), from, at);
}

}  // namespace inspect
