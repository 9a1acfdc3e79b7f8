/*
 * Fills ListView2 with one row per module file from a module census of the running processes,
 * sorted by module name, and runs the popup menu's commands on the selected or focused row.
 * CreateControls must run first, because it makes the list, its four columns and ImageList3.
 * Showing the tab and "刷新" both clear the list and call LoadLoadedDllList, which builds every row
 * in memory, sorts the rows and then inserts them. The context menu is built anew on each right
 * click, and the chosen id goes through OnCommand like any other command.
 */
#include "sysconfig/dlls_page.h"

#include <commctrl.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "platform/unique_handle.h"
#include "launch/shell_handoffs.h"
#include "logic/inspect_module_census.h"
#include "platform/services.h"
#include "platform/text_codec.h"
#include "report/global_module.h"
#include "report/list_commands.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace sysconfig {
namespace {

constexpr int kListView2Id = 1;
// Zero-based index of the fourth column. SelectedPath and FocusedPath read the file path from it,
// so it must match the position of "文件名称" in the columns array below.
constexpr int kPathColumn = 3;  // "文件名称"
constexpr int kDllImage = 3;    // ImageList3's picture of a module file

struct DllRow {
  std::wstring caption;
  // The caption converted to the ANSI code page, so that the sort below can order rows the way
  // lstrcmpA does.
  std::string ansiCaption;  // what the rows are sorted by
  std::wstring usage, relocated, path;
};

}  // namespace

DllsPage::DllsPage(ui::PageContext& context) : Page(context, L"TabSheet6") {}

DllsPage::~DllsPage() { Destroy(); }

void DllsPage::CreateControls() {
  ListView2 = ui::CreateControl(
      WC_LISTVIEWW, L"", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
      0, 0, 10, 10, Sheet(), kListView2Id, WS_EX_CLIENTEDGE);
  ui::SetControlName(ListView2, L"ListView2");
  ListView_SetExtendedListViewStyle(ListView2, LVS_EX_FULLROWSELECT);
  // ImageList3: four slots, the module picture in slot 3 where every row looks for it.
  ImageList3.reset(::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0));
  platform::UniqueIcon module(
      ::ImageList_GetIcon(report::GlobalModule().ToolbarImagesList(), report::images::kTabDlls, ILD_NORMAL));
  // The loop adds kDllImage + 1 copies of the icon, four here, so that slot 3 exists for every
  // row's iImage. ImageList_AddIcon copies the image, so the fetched icon can be released when
  // `module` goes out of scope.
  for (int i = 0; i <= kDllImage; ++i) ::ImageList_AddIcon(ImageList3.get(), module.get());
  // LVS_SHAREIMAGELISTS keeps the list view from destroying the image list, so ImageList3 stays
  // its only owner.
  ListView_SetImageList(ListView2, ImageList3.get(), LVSIL_SMALL);
  struct Col {
    const wchar_t* caption;
    int width;
    int format;
  };
  const Col columns[] = {{L"模块", 150, LVCFMT_LEFT},
                         {L"使用", 50, LVCFMT_RIGHT},
                         {L"迁移", 70, LVCFMT_RIGHT},
                         {L"文件名称", 500, LVCFMT_LEFT}};
  int index = 0;
  for (const Col& c : columns) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = c.format;
    column.cx = c.width;
    column.pszText = const_cast<wchar_t*>(c.caption);
    ListView_InsertColumn(ListView2, index++, &column);
  }
}

void DllsPage::TabSheet6Show() {
  ListView_DeleteAllItems(ListView2);
  LoadLoadedDllList();
}

void DllsPage::Refresh2Click() {
  ListView_DeleteAllItems(ListView2);
  LoadLoadedDllList();
}

void DllsPage::LoadLoadedDllList() {
  ui::WaitCursor hourglass;
  const inspect::ModuleCensusResult census = inspect::TakeModuleCensus(Context().services.processes, imageBaseReader);
  // Kept so that LastImageBaseReads can report how many image-base reads the latest census made.
  lastReads_ = census.imageBaseReads;
  std::vector<DllRow> rows;
  rows.reserve(census.rows.size());
  for (const logic::ModuleFileRow& file : census.rows) {
    DllRow row;
    row.caption = logic::ModuleNameOf(file.path, inspect::LowerText);
    row.ansiCaption = platform::ToAnsi(row.caption);
    row.usage = std::to_wstring(file.usage);
    row.relocated = logic::RelocatedText(file.relocated);
    row.path = file.path;
    rows.push_back(std::move(row));
  }
  // Sorted by caption the way lstrcmpA orders them, before they go in.
  std::stable_sort(rows.begin(), rows.end(), [](const DllRow& a, const DllRow& b) {
    return ::lstrcmpA(a.ansiCaption.c_str(), b.ansiCaption.c_str()) < 0;
  });

  ui::ListViewAdapter list(ListView2);
  // The scope lasts until the function returns, so it covers the clear and every insert that
  // follows.
  report::ListUpdateScope noDrawing(list);
  ListView_DeleteAllItems(ListView2);
  int index = 0;
  for (const DllRow& row : rows) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // Rows go in at increasing indexes, so they stay in sorted order. The returned position `at`
    // is used for the subitems because the insert reports where the row actually landed.
    item.iItem = index++;
    item.pszText = const_cast<wchar_t*>(row.caption.c_str());
    item.iImage = kDllImage;
    const int at = ListView_InsertItem(ListView2, &item);
    // Subitems 1 to 3 follow the column order: use count, relocation text, then the full path.
    ListView_SetItemText(ListView2, at, 1, const_cast<wchar_t*>(row.usage.c_str()));
    ListView_SetItemText(ListView2, at, 2, const_cast<wchar_t*>(row.relocated.c_str()));
    ListView_SetItemText(ListView2, at, 3, const_cast<wchar_t*>(row.path.c_str()));
  }
}

std::wstring DllsPage::SelectedPath() const {
  // Searching from -1 starts at the first row. LVS_SINGLESEL allows at most one selected row, and
  // no selection yields an empty path, which the click handlers skip.
  const int row = ListView_GetNextItem(ListView2, -1, LVNI_SELECTED);
  return row < 0 ? std::wstring() : ui::ListViewAdapter(ListView2).ItemText(row, kPathColumn);
}

std::wstring DllsPage::FocusedPath() const {
  // The focused row can differ from the selected one. The upload command follows the focus, while
  // the folder and properties commands follow the selection.
  const int row = ListView_GetNextItem(ListView2, -1, LVNI_FOCUSED);
  return row < 0 ? std::wstring() : ui::ListViewAdapter(ListView2).ItemText(row, kPathColumn);
}

void DllsPage::OpenContainingFolder1Click() {
  const std::wstring path = SelectedPath();
  if (!path.empty()) launch::OpenContainingFolder(Context().services.shell, Context().owner, path);
}

void DllsPage::Properties2Click() {
  const std::wstring path = SelectedPath();
  if (!path.empty()) launch::ShowShellProperties(Context().services.shell, Context().owner, path);
}

void DllsPage::UploadToVirusScanner1Click() {
  const std::wstring path = FocusedPath();
  if (!path.empty()) launch::SendToUploader(Context().services.shell, Context().owner, path);
}

void DllsPage::HtmlReport5Click() { report::HtmlReport(Context().services.shell, Context().owner, ListView2); }

void DllsPage::ListView2ColumnClick(int column) { report::SortBySharedRule(ListView2, column); }

report::ReportList* DllsPage::FocusedList() {
  // The list is offered for reporting only while it has keyboard focus. Each call re-emplaces the
  // adapter in the optional's storage and returns a pointer to it.
  if (::GetFocus() != ListView2) return nullptr;
  adapter_.emplace(ListView2);
  return &*adapter_;
}

bool DllsPage::OnCommand(int id) {
  switch (id) {
    case kRefresh2:
      Refresh2Click();
      return true;
    case kOpenContainingFolder1:
      OpenContainingFolder1Click();
      return true;
    case kProperties2:
      Properties2Click();
      return true;
    case kUploadToVirusScanner1:
      UploadToVirusScanner1Click();
      return true;
    case kHtmlReport5:
      HtmlReport5Click();
      return true;
    default:
      return false;
  }
}

LRESULT DllsPage::OnNotify(NMHDR* header) {
  if (header->hwndFrom == ListView2 && header->code == LVN_COLUMNCLICK)
    ListView2ColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
  return 0;
}

void DllsPage::OnContextMenu(HWND from, POINT at) {
  if (from != ListView2) return;
  // A position of (-1, -1) means the menu was opened from the keyboard. The menu is then placed 8
  // pixels inside the list's top-left corner.
  if (at.x == -1 && at.y == -1) {
    RECT r{};
    ::GetWindowRect(ListView2, &r);
    at = POINT{r.left + 8, r.top + 8};
  }
  platform::UniqueMenu PopupMenu5(::CreatePopupMenu());
  ::AppendMenuW(PopupMenu5.get(), MF_STRING, kRefresh2, L"刷新");
  ::AppendMenuW(PopupMenu5.get(), MF_STRING, kOpenContainingFolder1, L"打开文件夹");
  ::AppendMenuW(PopupMenu5.get(), MF_STRING, kProperties2, L"属性");
  ::AppendMenuW(PopupMenu5.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(PopupMenu5.get(), MF_STRING, kUploadToVirusScanner1, L"上传到VirusTotal扫描病毒");
  ::AppendMenuW(PopupMenu5.get(), MF_STRING, kHtmlReport5, L"保存报告");
  // With TPM_RETURNCMD the chosen id is returned instead of being posted, and 0 means the menu was
  // dismissed. The owner falls back to Sheet() when the context has none.
  const UINT id = ::TrackPopupMenu(PopupMenu5.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                   Context().owner ? Context().owner : Sheet(), nullptr);
  if (id != 0) OnCommand(static_cast<int>(id));
}

}  // namespace sysconfig
