/*
 * Tests ui::ListViewAdapter and the report commands on a real common-controls list view in a
 * hidden window. ListHost builds the window and list and fills columns and rows with raw list-view
 * messages. The adapter reads them back as report columns, cells, data and selection. Sorting,
 * selecting, copying to the clipboard and saving are driven through the control handle. The host's
 * WM_NOTIFY handler counts selection changes unless ui::SelectionEventsSuppressed reports that the
 * list is silencing them.
 */
#include "ui/list_view.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_shell_exec.h"
#include "platform/text_codec.h"
#include "report/list_commands.h"
#include "report/list_sort.h"
#include "report/save_dialog.h"
#include "ui/controls.h"

namespace {

// A hidden window holding one report-view list; counts the selection events its owner would
// act on (those arriving while they are not suppressed).
class ListHost {
 public:
  // The static lambda registers the window class once per process, and later hosts reuse it.
  // GWLP_USERDATA is set before the list is created so that the static Proc can find this host for
  // every notification the list sends.
  explicit ListHost(DWORD extraStyle = 0) {
    static const wchar_t* cls = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &ListHost::Proc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.lpszClassName = L"ReportListHostTest";
      ::RegisterClassW(&wc);
      return L"ReportListHostTest";
    }();
    parent = ::CreateWindowExW(0, cls, L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The list takes control id 100; extraStyle adds styles such as LVS_SINGLESEL for
    // single-select tests.
    list = ui::CreateControl(WC_LISTVIEWW, L"", WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | extraStyle, 0, 0, 380,
                             280, parent, 100);
  }
  ~ListHost() { ::DestroyWindow(parent); }

  // Each new column goes after the current last one, at the header's item count.
  void AddColumn(const wchar_t* caption, int fmt, int width = 80) {
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    col.fmt = fmt;
    col.cx = width;
    col.pszText = const_cast<wchar_t*>(caption);
    const int index = Header_GetItemCount(ListView_GetHeader(list));
    ::SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&col));
  }

  // cells must hold at least the caption in cells[0]; each later cell c becomes sub-item c. data
  // goes to lParam and image to iImage.
  void AddRow(const std::vector<std::wstring>& cells, LPARAM data, int image) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = ListView_GetItemCount(list);
    item.pszText = const_cast<wchar_t*>(cells[0].c_str());
    item.lParam = data;
    item.iImage = image;
    // Sub-item texts go to the index the insert returns.
    const int row = static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (size_t c = 1; c < cells.size(); ++c) {
      LVITEMW sub{};
      sub.iSubItem = static_cast<int>(c);
      sub.pszText = const_cast<wchar_t*>(cells[c].c_str());
      ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
    }
  }

  // Reads back only the image index of a row, to check that images move when rows are sorted.
  int Image(int row) const {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
  }

  HWND parent = nullptr;
  HWND list = nullptr;
  // Counts only changes that flipped a row's selected bit while events were not suppressed.
  int selectionEvents = 0;

 private:
  // A notification counts only if it is LVN_ITEMCHANGED with a state change whose LVIS_SELECTED
  // bit differs between old and new, so focus-only changes are ignored. Every message still goes
  // on to DefWindowProcW.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY) {
      auto* host = reinterpret_cast<ListHost*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lp);
      if (host && nm->hdr.code == LVN_ITEMCHANGED && (nm->uChanged & LVIF_STATE) &&
          ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED) && !ui::SelectionEventsSuppressed(nm->hdr.hwndFrom))
        ++host->selectionEvents;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
};

std::vector<std::wstring> Captions(const ui::ListViewAdapter& a) {
  std::vector<std::wstring> out;
  for (int i = 0; i < a.RowCount(); ++i) out.push_back(a.Caption(i));
  return out;
}

// The 700-character cell checks that the adapter returns the whole text. SubItem counts from the
// first sub-item, so SubItem(0, 0) is column 1 and SubItem(0, 2), past the last column, is empty.
// The list-view column formats map to the report's left, right and centre alignment.
TEST(ListViewAdapter, ReadsColumnsCellsAndData) {
  ListHost host;
  host.AddColumn(L"名称", LVCFMT_LEFT, 120);
  host.AddColumn(L"大小", LVCFMT_RIGHT, 70);
  host.AddColumn(L"状态", LVCFMT_CENTER, 60);
  const std::wstring longText(700, L'长');
  host.AddRow({L"a.exe", L"1,024", longText}, 77, 3);
  ui::ListViewAdapter adapter(host.list, L"lsmain");
  EXPECT_EQ(adapter.Name(), L"lsmain");
  ASSERT_EQ(adapter.ColumnCount(), 3);
  const report::Column size = adapter.GetColumn(1);
  EXPECT_EQ(size.caption, L"大小");
  EXPECT_EQ(size.width, 70);
  EXPECT_EQ(size.align, report::Align::Right);
  EXPECT_EQ(adapter.GetColumn(2).align, report::Align::Center);
  EXPECT_EQ(adapter.GetColumn(0).align, report::Align::Left);
  EXPECT_EQ(adapter.Caption(0), L"a.exe");
  EXPECT_EQ(adapter.SubItem(0, 0), L"1,024");
  EXPECT_EQ(adapter.SubItem(0, 1), longText);
  EXPECT_EQ(adapter.SubItem(0, 2), L"");
  EXPECT_EQ(adapter.Data(0), 77);

  // An adapter built without a name takes the control's name; IsReportList is true for the list
  // view and false for its parent and for null.
  ui::SetControlName(host.list, L"ProcessListView");
  EXPECT_EQ(ui::ListViewAdapter(host.list).Name(), L"ProcessListView");
  EXPECT_TRUE(report::IsReportList(host.list));
  EXPECT_FALSE(report::IsReportList(host.parent));
  EXPECT_FALSE(report::IsReportList(nullptr));
}

// Column 1 is right-aligned, so it sorts as numbers: 64, 512, 1,024. Data, images and sub-items
// move with the captions, and selection and focus follow "beta" to index 2 without a counted
// event; suppression is off again afterwards.
TEST(ListViewAdapter, SortingMovesWholeRowsAndSharesTheTag) {
  ListHost host;
  host.AddColumn(L"Name", LVCFMT_LEFT);
  host.AddColumn(L"Size", LVCFMT_RIGHT);
  host.AddRow({L"beta", L"1,024"}, 100, 1);
  host.AddRow({L"alpha", L"512"}, 200, 2);
  host.AddRow({L"Gamma", L"64"}, 300, 3);
  ListView_SetItemState(host.list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const int eventsBefore = host.selectionEvents;

  report::SortByColumn(host.list, 1);  // column click: ascending by number
  // This adapter is made after the sort and reused after later sorts, so it reads the control's
  // current state each time.
  ui::ListViewAdapter view(host.list);
  EXPECT_EQ(Captions(view), (std::vector<std::wstring>{L"Gamma", L"alpha", L"beta"}));
  const std::vector<LPARAM> data{view.Data(0), view.Data(1), view.Data(2)};
  EXPECT_EQ(data, (std::vector<LPARAM>{300, 200, 100}));
  EXPECT_EQ((std::vector<int>{host.Image(0), host.Image(1), host.Image(2)}), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(view.SubItem(2, 0), L"1,024");
  EXPECT_EQ(view.SelectedRow(), 2);  // the selected row moved with its texts
  EXPECT_EQ(view.FocusedRow(), 2);
  EXPECT_EQ(host.selectionEvents, eventsBefore);
  EXPECT_FALSE(ui::SelectionEventsSuppressed(host.list));

  // A new adapter of the same control sees the state: the same column again reverses.
  EXPECT_EQ(ui::ListViewAdapter(host.list).Tag(), 1u);
  // Clicking the same column again reverses the order and sets the direction bit in the control's
  // tag.
  report::SortByColumn(host.list, 1);
  EXPECT_EQ(Captions(view), (std::vector<std::wstring>{L"beta", L"alpha", L"Gamma"}));
  EXPECT_EQ(view.Tag(), 1u | report::kSortDescending);
  // A new column starts ascending, and case is ignored: alpha, beta, Gamma.
  report::SortByColumn(host.list, 0);
  EXPECT_EQ(Captions(view), (std::vector<std::wstring>{L"alpha", L"beta", L"Gamma"}));
}

// SelectAllInList selects all five rows with no counted event and selects nothing on an
// LVS_SINGLESEL list; SelectFirstItem selects and focuses row 0 with exactly one counted event.
TEST(ListViewAdapter, SelectAllIsSilentSelectFirstIsNot) {
  ListHost host;
  host.AddColumn(L"Name", LVCFMT_LEFT);
  for (int i = 0; i < 5; ++i) host.AddRow({L"row" + std::to_wstring(i)}, i, 0);
  report::SelectAllInList(host.list);
  ui::ListViewAdapter view(host.list);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(view.IsSelected(i)) << i;
  EXPECT_EQ(host.selectionEvents, 0);

  ListHost single(LVS_SINGLESEL);
  single.AddColumn(L"Name", LVCFMT_LEFT);
  single.AddRow({L"a"}, 0, 0);
  single.AddRow({L"b"}, 0, 0);
  report::SelectAllInList(single.list);
  EXPECT_EQ(ui::ListViewAdapter(single.list).SelectedRow(), -1);
  ui::ListViewAdapter singleView(single.list);
  report::SelectFirstItem(singleView);
  EXPECT_EQ(singleView.SelectedRow(), 0);
  EXPECT_EQ(singleView.FocusedRow(), 0);
  EXPECT_EQ(single.selectionEvents, 1);
}

// Returns empty if the clipboard cannot be opened or holds no Unicode text; the string is copied
// before the handle is unlocked.
std::wstring ClipboardUnicode() {
  std::wstring text;
  if (!::OpenClipboard(nullptr)) return text;
  if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(::GlobalLock(h));
    ::GlobalUnlock(h);
  }
  ::CloseClipboard();
  return text;
}

// Same as above for the ANSI text format.
std::string ClipboardAnsi() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return text;
  if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(::GlobalLock(h));
    ::GlobalUnlock(h);
  }
  ::CloseClipboard();
  return text;
}

// A single-select list copies every row, even with only row 1 selected. Widths count ANSI bytes in
// the Unicode text too: the two-character captions get four dashes, and "abc" is padded to 4
// before "  12".
TEST(CopyFocusedList, HeaderDashesAndRowsOnTheClipboard) {
  ListHost host(LVS_SINGLESEL);
  host.AddColumn(L"名称", LVCFMT_LEFT);
  host.AddColumn(L"数量", LVCFMT_RIGHT);
  host.AddRow({L"abc", L"12"}, 0, 0);
  host.AddRow({L"de", L"3"}, 0, 0);
  ListView_SetItemState(host.list, 1, LVIS_SELECTED, LVIS_SELECTED);
  report::CopyFocusedList(host.list);  // single-select: every row
  EXPECT_EQ(ClipboardUnicode(), L"名称 数量\r\n---- ----\r\nabc    12\r\nde      3\r\n");
  // The ANSI text has the same layout as the Unicode one.
  EXPECT_EQ(ClipboardAnsi(), "\xc3\xfb\xb3\xc6 \xca\xfd\xc1\xbf\r\n---- ----\r\nabc    12\r\nde      3\r\n");

  ListHost multi;
  multi.AddColumn(L"Name", LVCFMT_LEFT);
  for (int i = 0; i < 10; ++i) multi.AddRow({L"row" + std::to_wstring(i)}, 0, 0);
  ListView_SetItemState(multi.list, 3, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemState(multi.list, 7, LVIS_SELECTED, LVIS_SELECTED);
  report::CopyFocusedList(multi.list);  // multi-select: the selected rows only
  EXPECT_EQ(ClipboardUnicode(), L"Name\r\n----\r\nrow3\r\nrow7\r\n");

  report::CopyFocusedList(host.parent);  // not a list: the clipboard stays as it was
  EXPECT_EQ(ClipboardUnicode(), L"Name\r\n----\r\nrow3\r\nrow7\r\n");
}

// A control named ProcessListView gets a fixed suggested name and any other list gets an empty
// one. A window that is not a list shows no dialog, so three calls leave two entries.
TEST(SaveFocusedList, TheProcessListSuggestsItsName) {
  ListHost host;
  host.AddColumn(L"Name", LVCFMT_LEFT);
  fakes::FakeShellExec shell;  // every dialog is cancelled
  ui::SetControlName(host.list, L"ProcessListView");
  report::SaveFocusedList(shell, host.list, host.parent);
  ui::SetControlName(host.list, L"lsmain");
  report::SaveFocusedList(shell, host.list, host.parent);
  report::SaveFocusedList(shell, host.parent, host.parent);
  std::vector<std::wstring> suggested;
  for (const auto& shown : shell.saveDialogs) suggested.push_back(shown.FileName);
  EXPECT_EQ(suggested, (std::vector<std::wstring>{L"Vantorel process list", L""}));
}

}  // namespace
