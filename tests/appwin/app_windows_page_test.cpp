// The application windows list over the real desktop: the windows of a fixture program, and a
// scripted desktop for what a real one cannot be made to do on demand.
#include "sysconfig/app_windows_page.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "appwin_fixture_child.h"
#include "platform/process_api.h"
#include "platform/services.h"
#include "platform/shell_api.h"
#include "platform/top_windows_api.h"
#include "logic/report_list.h"
#include "support/page_host.h"
#include "support/window_picture.h"
#include "ui/controls.h"
#include "ui/list_view.h"

namespace {

using testing_support::AppWinFixture;
using testing_support::PageHost;
using testing_support::PumpMessages;

// One captured call to the page's message box: the text, the caption and the MB_ flags it was
// given.
struct Message {
  std::wstring text, caption;
  UINT flags;
};

// Reads the cell text at (row, column) through the list-view adapter; column 0 holds the window
// title.
std::wstring Cell(HWND list, int row, int column) { return ui::ListViewAdapter(list).ItemText(row, column); }

// Returns the first selected row, or -1 when no row is selected.
int SelectedRow(HWND list) { return ListView_GetNextItem(list, -1, LVNI_SELECTED); }

// Rows whose title begins with the tag, as (row, title).
std::vector<std::pair<int, std::wstring>> TaggedRows(HWND list, const std::wstring& tag) {
  std::vector<std::pair<int, std::wstring>> rows;
  for (int i = 0; i < ListView_GetItemCount(list); ++i) {
    std::wstring title = Cell(list, i, 0);
    // The rfind at position 0 is a prefix test, and the trailing space keeps one tag from matching
    // another it begins: "AWT12x5 normal" does not match the tag "AWT12x55".
    if (title.rfind(tag + L" ", 0) == 0) rows.emplace_back(i, std::move(title));
  }
  return rows;
}

// Returns the first row whose title matches exactly, so for two windows with one title it gives
// the upper one; returns -1 when no row matches.
int RowOf(HWND list, const std::wstring& title) {
  for (int i = 0; i < ListView_GetItemCount(list); ++i)
    if (Cell(list, i, 0) == title) return i;
  return -1;
}

void Select(HWND list, int row) {
  // Sets both the selected and the focused state on the row, so the page sees it as its current
  // row.
  ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Pumps messages for about ms milliseconds.
void Wait(DWORD ms) {
  // The end time is fixed once, and each wait lasts at most 20 ms, so the page's timer messages
  // are still dispatched while the test waits.
  const ULONGLONG end = ::GetTickCount64() + ms;
  while (::GetTickCount64() < end) {
    PumpMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

std::wstring Tag() {
  // The process id and the low five digits of the tick count keep the fixture windows of
  // concurrent runs and of successive tests apart; for example, pid 4312 at tick 123456789 gives
  // "AWT4312x56789".
  return L"AWT" + std::to_wstring(::GetCurrentProcessId()) + L"x" + std::to_wstring(::GetTickCount() % 100000);
}

// The page over the real desktop and processes (the panel, status bar and frame of the host),
// with the fixture program's windows open.
class AppWindowsRealTest : public ::testing::Test {
 protected:
  // Processes, shell and top-level windows come from the real system, and the rest come from the
  // host's fakes. Members are built in declaration order, so host exists before services reads its
  // fakes, and context exists before page.
  AppWindowsRealTest()
      : services{platform::RealProcessApi(), platform::RealShellApi(),      host.fake.shell, host.fake.system,
                 host.fake.serviceControl,   platform::RealTopWindowsApi(), host.fake.load,  host.fake.files,
                 host.fake.registry,         host.fake.folders,             host.fake.windows,
                 host.fake.memory},
        context{services, host.Panel(), host.Status(), host, host.Context().busy, host.Actions(), host.Frame()},
        page(context) {
    // Replaces the modal box with a recorder that answers IDOK, so a close never blocks the test.
    page.messageBox = [this](HWND, const std::wstring& text, const std::wstring& caption, UINT flags) {
      messages.push_back({text, caption, flags});
      return IDOK;
    };
  }
  void SetUp() override {
    // Without the fixture's windows there is nothing to list, so every real test stops here.
    ASSERT_TRUE(fixture.ready());
    // Placing the page shows it, and the list is filled from that point.
    host.Place(page);
    list = page.ListView1();
  }
  HWND Find(const std::wstring& suffix) const {
    // Matches the fixture's window class and the exact title "tag suffix"; returns null when no
    // such window exists.
    return ::FindWindowW(L"VantorelAppWinFixture", (tag + L" " + suffix).c_str());
  }

  // Declared before fixture because fixture is constructed from it.
  const std::wstring tag = Tag();
  AppWinFixture fixture{tag};
  PageHost host;
  platform::Services services;
  ui::PageContext context;
  sysconfig::AppWindowsPage page;
  std::vector<Message> messages;
  HWND list = nullptr;
};

TEST_F(AppWindowsRealTest, ListsOnlyApplicationWindowsWithTheirFacts) {
  EXPECT_EQ(ui::ControlName(page.Sheet()), L"TabSheet2");
  EXPECT_EQ(ui::ControlName(list), L"ListView1");

  std::vector<std::wstring> titles;
  for (const auto& [row, title] : TaggedRows(list, tag)) titles.push_back(title);
  // There are two twin entries because the fixture opens two windows with that title. Sorting both
  // vectors makes the check independent of the desktop's z-order.
  std::vector<std::wstring> expected = {tag + L" normal", tag + L" twin", tag + L" twin", tag + L" Target",
                                        tag + L" Target (decoy)"};
  std::sort(titles.begin(), titles.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(titles, expected) << "no tool, owned, child or invisible window";

  const int row = RowOf(list, tag + L" normal");
  ASSERT_GE(row, 0);
  HWND normal = Find(L"normal");
  // The handle column shows the window handle as a decimal number.
  EXPECT_EQ(Cell(list, row, 1), std::to_wstring(reinterpret_cast<uintptr_t>(normal)));
  EXPECT_EQ(Cell(list, row, 2), L"VantorelAppWinFixture");
  EXPECT_EQ(Cell(list, row, 3), std::to_wstring(fixture.pid()));
  std::wstring path = Cell(list, row, 4);
  // The path is lowercased so the file name matches whatever case the system reports.
  std::transform(path.begin(), path.end(), path.begin(), ::towlower);
  EXPECT_NE(path.find(L"appwin_fixture.exe"), std::wstring::npos) << path;

  // The five columns.
  const std::pair<const wchar_t*, int> columns[] = {
      {L"标题", 180}, {L"句柄", 60}, {L"类", 110}, {L"进程ID", 80}, {L"路径", 330}};
  // Checks each column's caption and pixel width in order; a 32-character buffer is enough for
  // these captions.
  for (int i = 0; i < 5; ++i) {
    wchar_t caption[32] = {};
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.pszText = caption;
    c.cchTextMax = 32;
    ASSERT_TRUE(ListView_GetColumn(list, i, &c));
    EXPECT_EQ(std::wstring(caption), columns[i].first);
    EXPECT_EQ(c.cx, columns[i].second);
  }
  // The frame hides the bottom panel for this page.
  ::ShowWindow(host.Panel().hwnd(), SW_HIDE);
  ::ShowWindow(host.Frame(), SW_SHOWNOACTIVATE);
  // Saves an image of the frame, with the panel hidden, as the page would appear.
  testing_support::SaveWindowPicture(host.Frame(), L"windows_tab");
}

TEST_F(AppWindowsRealTest, SelectionSurvivesRefreshesByTitleAndGoesWithIt) {
  int refreshes = 0;
  auto after = page.AppInfo().OnAfterUpdateList;
  // Chains to the previous handler so the page's own after-update work still runs while refreshes
  // are counted.
  page.AppInfo().OnAfterUpdateList = [&](sysconfig::TAppInfo& sender) {
    ++refreshes;
    after(sender);
  };
  EXPECT_TRUE(page.AppInfo().Active());
  // With a 1000 ms interval, a 1300 ms wait covers at least one timer refresh.
  EXPECT_EQ(page.AppInfo().UpdateInterval(), 1000u);

  // The second of two windows with one title: a refresh selects the first of them.
  const auto twins = [&] {
    std::vector<int> rows;
    for (const auto& [row, title] : TaggedRows(list, tag))
      if (title == tag + L" twin") rows.push_back(row);
    return rows;
  };
  ASSERT_EQ(twins().size(), 2u);
  Select(list, twins()[1]);
  Wait(1300);
  EXPECT_GE(refreshes, 1) << "the timer refreshes while the tab is shown";
  // The selection is restored by title, and RowOf-style matching picks the first row with that
  // title, so the selection moves from the second twin to the first.
  EXPECT_EQ(SelectedRow(list), twins()[0]);

  Select(list, RowOf(list, tag + L" normal"));
  Wait(1200);
  // The normal window's row is still selected after a refresh, even if its row index changed.
  EXPECT_EQ(Cell(list, SelectedRow(list), 0), tag + L" normal");

  // Hidden tab: no more refreshes.
  page.Hide();
  // Hiding the page deactivates the updater, which stops the timer.
  EXPECT_FALSE(page.AppInfo().Active());
  const int before = refreshes;
  Wait(1300);
  EXPECT_EQ(refreshes, before);
}

TEST_F(AppWindowsRealTest, HideMinimiseMaximiseActOnTheRowsOwnWindow) {
  HWND target = Find(L"Target");
  HWND decoy = Find(L"Target (decoy)");
  HWND normal = Find(L"normal");
  // Each window is looked up by its exact title, so the decoy cannot stand in for the target.
  ASSERT_TRUE(target && decoy && normal);

  // The decoy lies above and its title contains the target's: still only the target hides.
  Select(list, RowOf(list, tag + L" Target"));
  page.OnCommand(sysconfig::AppWindowsPage::kHidden1);
  Wait(100);
  EXPECT_FALSE(::IsWindowVisible(target));
  EXPECT_TRUE(::IsWindowVisible(decoy));
  // Refreshes at once instead of waiting for the timer.
  page.AppInfo().UpdateList();
  EXPECT_EQ(RowOf(list, tag + L" Target"), -1) << "a hidden window leaves the list";

  Select(list, RowOf(list, tag + L" normal"));
  page.Maximized2Click();
  Wait(100);
  // Maximized2Click maximizes the row's window, and Maximized1Click minimizes it.
  EXPECT_TRUE(::IsZoomed(normal));
  page.Maximized1Click();
  Wait(100);
  EXPECT_TRUE(::IsIconic(normal));
  EXPECT_FALSE(::IsIconic(decoy));
}

TEST_F(AppWindowsRealTest, CloseEndsTheWindowsProcessAndSaysSo) {
  Select(list, RowOf(list, tag + L" normal"));
  page.OnCommand(sysconfig::AppWindowsPage::kClose1);
  // Closing ends the fixture process itself; the test waits up to 5 s for it to exit.
  EXPECT_TRUE(fixture.Ended(5000));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, tag + L" normal successfully Closed");
  EXPECT_EQ(messages[0].caption, L"Success");
  EXPECT_EQ(messages[0].flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

// A scripted desktop: a process that cannot be ended, a window that went away, and nothing
// selected.
TEST(AppWindowsFakeTest, FailedCloseGoneWindowAndNoSelection) {
  PageHost host;
  // Two fake windows: the handles are 0x1001 and 0x1002, owned by processes 77 and 78.
  host.fake.topWindows.Add(0x1001, L"Editor", 77);
  host.fake.topWindows.Add(0x1002, L"Editor - copy", 78);
  // Process 78 has no entry here, which matters later for the path column.
  host.fake.processes.Add(77, L"editor.exe").canTerminate = false;
  sysconfig::AppWindowsPage page(host.Context());
  std::vector<Message> messages;
  page.messageBox = [&](HWND, const std::wstring& text, const std::wstring& caption, UINT flags) {
    messages.push_back({text, caption, flags});
    return IDOK;
  };
  bool cancel = true;
  int afterCalls = 0;
  host.Place(page);
  HWND list = page.ListView1();
  // The fake desktop lists both windows, since both are visible application windows.
  ASSERT_EQ(ListView_GetItemCount(list), 2);

  // Copy and save take ListView1 while it has the focus.
  ::SetFocus(list);
  ASSERT_NE(page.FocusedList(), nullptr);
  // FocusedList exposes the list only while it holds the keyboard focus.
  EXPECT_EQ(page.FocusedList()->RowCount(), 2);
  ::SetFocus(host.Frame());
  EXPECT_EQ(page.FocusedList(), nullptr);

  // Nothing selected: every item does nothing.
  for (int id : {page.kClose1, page.kHidden1, page.kMaximized1, page.kMaximized2}) page.OnCommand(id);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(host.fake.topWindows.shows.empty());

  Select(list, 0);
  page.Close1Click();
  ASSERT_EQ(messages.size(), 1u);
  // Process 77 refuses to terminate, so the page reports failure with the window's title.
  EXPECT_EQ(messages[0].text, L"Editor was not Closed");
  EXPECT_EQ(messages[0].caption, L"Failed");
  EXPECT_EQ(messages[0].flags, static_cast<UINT>(MB_OK | MB_ICONWARNING));

  page.Maximized2Click();
  ASSERT_EQ(host.fake.topWindows.shows.size(), 1u);
  // The fake records each show request as a pair of handle and SW_ command.
  EXPECT_EQ(host.fake.topWindows.shows[0], std::make_pair(uint64_t{0x1001}, SW_SHOWMAXIMIZED));
  // The window is gone (its handle now another program's): nothing is shown or hidden.
  host.fake.topWindows.windows[0].processId = 99;
  page.Hidden1Click();
  EXPECT_EQ(host.fake.topWindows.shows.size(), 1u);

  // The program path is found once per window and kept; one not found is looked for again.
  host.fake.topWindows.windows[0].processId = 77;
  platform::ModuleEntry exe;
  exe.exePath = L"  C:\\apps\\editor.exe ";
  host.fake.processes.modules[77] = {exe};
  page.AppInfo().UpdateList();
  // Leading and trailing spaces are stripped from the module path.
  EXPECT_EQ(Cell(list, 0, 4), L"C:\\apps\\editor.exe") << "found and trimmed";
  host.fake.processes.modules[77][0].exePath = L"C:\\elsewhere.exe";
  page.AppInfo().UpdateList();
  // The cached path wins over the changed module entry.
  EXPECT_EQ(Cell(list, 0, 4), L"C:\\apps\\editor.exe") << "kept";
  // Process 78 has no module entry, so its path stays empty.
  EXPECT_EQ(Cell(list, 1, 4), L"");
  host.fake.processes.modules[78] = {exe};
  page.AppInfo().UpdateList();
  // An empty result is not cached, so the path is looked up again once it exists.
  EXPECT_EQ(Cell(list, 1, 4), L"C:\\apps\\editor.exe") << "asked again";

  // A before-update handler that cancels keeps the list as it is.
  page.AppInfo().OnBeforeUpdateList = [&](sysconfig::TAppInfo&, bool& c) { c = cancel; };
  auto after = page.AppInfo().OnAfterUpdateList;
  page.AppInfo().OnAfterUpdateList = [&](sysconfig::TAppInfo& s) {
    ++afterCalls;
    after(s);
  };
  host.fake.topWindows.windows.clear();
  page.AppInfo().UpdateList();
  // A cancelled update does not call the after-update handler.
  EXPECT_EQ(afterCalls, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 2);
  cancel = false;
  page.AppInfo().UpdateList();
  EXPECT_EQ(afterCalls, 1);
  // Once the update is allowed, the list is emptied and no selection is left.
  EXPECT_EQ(ListView_GetItemCount(list), 0);
  EXPECT_EQ(SelectedRow(list), -1);
}

}  // namespace
