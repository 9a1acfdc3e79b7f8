/*
 * Checks the process list view and its row adapter on a real list view in a hidden window: the
 * column set and styles, a width cap on the PID column, and the twelve texts, PID and icon stored
 * per row. ProcessListController then drives ListViewProcessRows from a fake source. Those checks
 * cover rows staying matched to their PIDs after an outside sort, a pass that adds rows leaving
 * the last row in view, and which rows a pass invalidates for painting.
 */
#include "process/process_list_view.h"

#include <gtest/gtest.h>

#include <tuple>

#include "logic/process_list_fake.h"

namespace {

using plist_test::FakeHost;
using plist_test::FakeSource;
using plist_test::Log;

// A hidden window holding a real SysListView32 set up as the process list.
class ListViewFixture : public testing::Test {
 protected:
  // LVS_EDITLABELS is added here, so the style check can show that SetUpProcessListView removes
  // it.
  void SetUp() override {
    parent_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    list_ = ::CreateWindowExW(0, WC_LISTVIEWW, L"", process::kProcessListViewStyle | LVS_EDITLABELS, 0, 0, 600, 300,
                              parent_, nullptr, nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
    process::SetUpProcessListView(list_);
  }
  void TearDown() override { ::DestroyWindow(parent_); }

  // Reads one cell with LVM_GETITEMTEXTW into a 512-character buffer.
  std::wstring Text(int row, int column) const {
    wchar_t buffer[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 512;
    ::SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  LVITEMW Item(int row) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_IMAGE;
    item.iItem = row;
    ::SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item;
  }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> out;
    for (int row = 0; row < ListView_GetItemCount(list_); ++row) out.push_back(Text(row, 0));
    return out;
  }

  // The process-list controller over the fixture's list, fed by a fake source.
  struct Controlled {
    // Members are built in declaration order, so log, source, host, rows and busy exist before the
    // controller is constructed from them; host is built from log.
    explicit Controlled(HWND list) : rows(list), controller(source, rows, host, busy) {}
    // std::tie yields references, so structured bindings on Parts() name the members themselves
    // rather than copies.
    auto Parts() { return std::tie(log, source, rows, controller); }
    Log log;
    FakeSource source;
    FakeHost host{log};
    process::ListViewProcessRows rows;
    bool busy = false;
    process::ProcessListController controller;
  };
  // Processes p1.exe … pN.exe with PIDs 4, 8, …
  static std::vector<plist_test::Proc> Numbered(uint32_t count) {
    std::vector<plist_test::Proc> procs;
    for (uint32_t pid = 1; pid <= count; ++pid) procs.push_back({pid * 4, L"p" + std::to_wstring(pid) + L".exe"});
    return procs;
  }

  HWND parent_ = nullptr;
  HWND list_ = nullptr;
};

// All twelve columns match kProcessColumns in caption and width and are left-aligned; the list is
// in report mode with selection always shown and full-row select. Column 3 keeps widths up to 100
// and clips wider ones (150 and 101 become 100), while column 4 keeps 150.
TEST_F(ListViewFixture, ColumnsStylesAndThePidWidthCap) {
  HWND header = ListView_GetHeader(list_);
  ASSERT_EQ(Header_GetItemCount(header), 12);
  for (int i = 0; i < 12; ++i) {
    wchar_t caption[64] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = caption;
    column.cchTextMax = 64;
    ASSERT_TRUE(::SendMessageW(list_, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(caption, process::kProcessColumns[i].caption);
    EXPECT_EQ(column.cx, process::kProcessColumns[i].width);
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
  }
  const LONG_PTR style = ::GetWindowLongPtrW(list_, GWL_STYLE);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
  EXPECT_FALSE(style & LVS_EDITLABELS);
  EXPECT_TRUE(ListView_GetExtendedListViewStyle(list_) & LVS_EX_FULLROWSELECT);

  const struct {
    int column, asked, expected;
  } widths[] = {{3, 150, 100}, {3, 80, 80}, {3, 100, 100}, {3, 101, 100}, {4, 150, 150}};
  for (const auto& w : widths) {
    ListView_SetColumnWidth(list_, w.column, w.asked);
    EXPECT_EQ(ListView_GetColumnWidth(list_, w.column), w.expected) << w.column << " " << w.asked;
  }
}

TEST_F(ListViewFixture, AppendedRowCarriesTwelveTextsPidAndIcon) {
  process::ProcessRecord r;
  r.ImageName = L"记事本.exe";
  r.CompanyName = L"公司";
  r.FileDescription = L"说明文字";
  r.ProcessIdText = L"1234";
  r.ThreadCountText = L"5";
  r.MemoryText = L"12 mb";
  r.UserName = L"用户甲";
  r.CreationText = L"2010-02-11: 09:05:03";
  r.DomainName = L"域乙";
  r.ImagePath = L"C:\\windows\\记事本.exe";
  r.FileVersion = L"1.2.3";
  r.ProductName = L"产品";
  r.ProcessId = 1234;
  r.IconIndex = 2;
  process::ListViewProcessRows rows(list_);
  rows.AppendRow(r);
  r.ProcessId = 0xFFFFFFF0u;  // PIDs beyond INT_MAX round-trip through the item data
  r.IconIndex = -1;
  rows.AppendRow(r);

  ASSERT_EQ(rows.RowCount(), 2);
  const std::vector<std::wstring> sub = r.SubItems();
  EXPECT_EQ(Text(0, 0), r.ImageName);
  // Column 0 holds the image name; columns 1 to 11 hold SubItems() in order.
  for (int c = 1; c < 12; ++c) EXPECT_EQ(Text(0, c), sub[c - 1]) << c;
  EXPECT_EQ(rows.RowPid(0), 1234u);
  EXPECT_EQ(Item(0).iImage, 2);
  EXPECT_EQ(rows.RowPid(1), 0xFFFFFFF0u);
  // A row added with IconIndex -1 still gets a real image index, not I_IMAGECALLBACK, so the list
  // never asks its owner for the image.
  EXPECT_NE(Item(1).iImage, I_IMAGECALLBACK);

  rows.DeleteRow(0);
  EXPECT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(rows.RowPid(0), 0xFFFFFFF0u);
  rows.DeleteAll();
  EXPECT_EQ(rows.RowCount(), 0);
}

// Orders rows by PID, highest first, comparing as unsigned so that PIDs above INT_MAX sort
// correctly.
int CALLBACK ByPidDescending(LPARAM a, LPARAM b, LPARAM) {
  return static_cast<uint32_t>(a) < static_cast<uint32_t>(b)   ? 1
         : static_cast<uint32_t>(a) > static_cast<uint32_t>(b) ? -1
                                                               : 0;
}

// After a sort done outside the controller, RowsReordered updates the positions FindRow reports;
// the next pass removes c.exe, keeps the survivors in sorted order, appends e.exe, and leaves each
// row's PID text matching its item data.
TEST_F(ListViewFixture, PassesKeepTheRightRowsAfterTheListIsSorted) {
  Controlled controlled(list_);
  auto [log, source, rows, controller] = controlled.Parts();

  source.Set({{10, L"a.exe"}, {20, L"b.exe"}, {30, L"c.exe"}, {40, L"d.exe"}});
  controller.RefreshProcessList(false);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.exe", L"b.exe", L"c.exe", L"d.exe"}));

  ListView_SortItems(list_, ByPidDescending, 0);
  // Tells the controller the rows moved; a.exe (PID 10) is now last, at row 3.
  controller.RowsReordered();
  EXPECT_EQ(controller.FindRow(10), 3);

  source.Set({{10, L"a.exe"}, {20, L"b.exe"}, {40, L"d.exe"}, {50, L"e.exe"}});
  EXPECT_TRUE(controller.ProcessListChanged());
  controller.RefreshProcessList(false);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"d.exe", L"b.exe", L"a.exe", L"e.exe"}));
  for (int row = 0; row < 4; ++row) EXPECT_EQ(Text(row, 3), std::to_wstring(rows.RowPid(row)));
  // Once the pass has run, the same source reports no further change.
  EXPECT_FALSE(controller.ProcessListChanged());
}

// A pass that adds rows ends with the last row in view (scrolled once, when the pass ends);
// the pass arms Timer2, whose scroll afterwards keeps it there.
TEST_F(ListViewFixture, APassAndTheScrollTimer2AfterItShowTheLastRow) {
  ::ShowWindow(parent_, SW_SHOWNOACTIVATE);
  Controlled controlled(list_);
  auto [log, source, rows, controller] = controlled.Parts();
  source.Set(Numbered(120));
  controller.RefreshProcessList(false);
  // The pass records in the host log that it armed Timer2.
  ASSERT_NE(std::find(log.begin(), log.end(), "timer2"), log.end());
  const int perPage = ListView_GetCountPerPage(list_);
  ASSERT_GT(perPage, 0);
  // The last row, index 119, lies within the visible page.
  EXPECT_GE(ListView_GetTopIndex(list_) + perPage, 120);
  // So many rows stop drawing for the rest of the pass; drawing is back when it ends.
  EXPECT_TRUE(::IsWindowVisible(list_));

  // Scrolling to the end again keeps the list scrolled down (top above 0) with the last row still
  // in view.
  rows.ScrollToEnd();
  const int top = ListView_GetTopIndex(list_);
  EXPECT_GT(top, 0);
  EXPECT_GE(top + perPage, 120);
}

// A subclass procedure that counts WM_PAINT messages in the int its reference data points to.
LRESULT CALLBACK CountPaints(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR counter) {
  if (msg == WM_PAINT) ++*reinterpret_cast<int*>(counter);
  return ::DefSubclassProc(hwnd, msg, wp, lp);
}

// A pass that adds and removes rows paints again only the rows from the first change down,
// keeps what waited to be painted before it, and paints a list it scrolled once.
TEST_F(ListViewFixture, APassRepaintsTheRowsFromItsFirstChangeDown) {
  ::ShowWindow(parent_, SW_SHOWNOACTIVATE);
  Controlled controlled(list_);
  auto [log, source, rows, controller] = controlled.Parts();
  source.Set({{4, L"a.exe"}, {8, L"b.exe"}, {12, L"c.exe"}, {16, L"d.exe"}, {20, L"e.exe"}});
  controller.RefreshProcessList(false);
  ASSERT_EQ(ListView_GetItemCount(list_), 5);
  const auto rowCentre = [&](int row) {
    RECT r{};
    ListView_GetItemRect(list_, row, &r, LVIR_BOUNDS);
    return POINT{5, (r.top + r.bottom) / 2};  // the rows are wider than the list
  };
  // Reports whether a row's centre lies in the list's pending update region; FALSE leaves that
  // region unchanged.
  const auto waitsForPaint = [&](int row) {
    platform::UniqueRgn update(::CreateRectRgn(0, 0, 0, 0));
    ::GetUpdateRgn(list_, update.get(), FALSE);
    const POINT p = rowCentre(row);
    return ::PtInRegion(update.get(), p.x, p.y) != FALSE;
  };

  ::UpdateWindow(list_);
  RECT second{};
  ListView_GetItemRect(list_, 1, &second, LVIR_BOUNDS);
  ::InvalidateRect(list_, &second, TRUE);  // exposed before the pass, not yet painted
  // d.exe at row 3 goes and f.exe is appended, so the first change is row 3: rows 0 and 2 do not
  // wait to be painted, row 1 keeps its earlier invalidation, rows 3 and 4 wait.
  source.Set({{4, L"a.exe"}, {8, L"b.exe"}, {12, L"c.exe"}, {20, L"e.exe"}, {24, L"f.exe"}});
  controller.RefreshProcessList(false);
  ASSERT_EQ(Names(), (std::vector<std::wstring>{L"a.exe", L"b.exe", L"c.exe", L"e.exe", L"f.exe"}));
  EXPECT_FALSE(waitsForPaint(0));
  EXPECT_TRUE(waitsForPaint(1)) << "what waited before the pass";
  EXPECT_FALSE(waitsForPaint(2));
  for (int row = 3; row < 5; ++row) EXPECT_TRUE(waitsForPaint(row)) << row;

  // Enough rows to scroll: the list is painted once, whether the scroll paints it at once or
  // leaves it to the next paint message.
  ::UpdateWindow(list_);
  int paints = 0;
  // Counts paint messages from here through the UpdateWindow call after the 60-row pass.
  ASSERT_TRUE(::SetWindowSubclass(list_, CountPaints, 1, reinterpret_cast<DWORD_PTR>(&paints)));
  source.Set(Numbered(60));
  controller.RefreshProcessList(false);
  ::UpdateWindow(list_);
  ::RemoveWindowSubclass(list_, CountPaints, 1);
  ASSERT_GT(ListView_GetTopIndex(list_), 0);
  // The whole scrolling pass costs exactly one paint.
  EXPECT_EQ(paints, 1);
  // That single paint has drawn the new top row, so it no longer waits.
  EXPECT_FALSE(waitsForPaint(ListView_GetTopIndex(list_)));
}

}  // namespace
