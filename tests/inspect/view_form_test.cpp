// The inspection window base: the list commands follow the focused control, the fill message
// runs the fill after the window shows, the Views entry lives while the window does.
#include "inspect/view_form.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_shell_exec.h"
#include "support/page_host.h"
#include "ui/controls.h"

namespace {

// Where the windows would ask for a file name to save to.
fakes::FakeShellExec shell;

// Keeps every registration in order and counts removals, so the Views test can check that a window
// was registered once, under the caption it had then, and taken out again on close.
class RecordingViews final : public inspect::ViewRegistry {
 public:
  std::vector<std::pair<HWND, std::wstring>> entries;
  int unregistered = 0;
  void RegisterViewWindow(HWND window, const std::wstring& caption) override { entries.emplace_back(window, caption); }
  // Takes out only the first entry for that window and counts it; an unknown window changes
  // neither the entries nor the count, so a count of 1 after close means exactly one removal met a
  // registered entry.
  void UnregisterViewWindow(HWND window) override {
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->first == window) {
        entries.erase(it);
        ++unregistered;
        return;
      }
  }
};

// Creates a report-style list child with one 80-pixel "Name" column; the style argument adds the
// selection flags that the command tests tell apart.
HWND MakeList(HWND parent, int id, DWORD style) {
  HWND list =
      ui::CreateControl(WC_LISTVIEWW, L"", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | style, 0, 0, 10, 10, parent, id);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 80;
  column.pszText = const_cast<wchar_t*>(L"Name");
  ListView_InsertColumn(list, 0, &column);
  return list;
}

// Two lists like the memory map's: one keeps its selection visible and allows several rows,
// the other does neither.
class TwoListForm final : public inspect::TViewForm {
 public:
  using TViewForm::TViewForm;
  HWND regions = nullptr, dump = nullptr, edit = nullptr;
  int fills = 0, refreshes = 0;
  bool paintedBeforeFill = false;

 protected:
  // The three controls get ids 10, 11 and 12 in creation order; the toolbar checks below read the
  // enabled state of buttons given here.
  void CreateControls() override {
    regions = MakeList(hwnd(), 10, LVS_SHOWSELALWAYS);
    dump = MakeList(hwnd(), 11, LVS_SINGLESEL);
    edit = ui::CreateControl(L"EDIT", L"", WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10, hwnd(), 12);
    SetToolButtons({inspect::kRefresh1, inspect::kToolSeparator, inspect::kCopy1, inspect::kSaveToFile1,
                    inspect::kFind1, inspect::kToolSeparator, inspect::kSelectAll1});
  }
  // The variable half holds a third of the client height, by integer division: with top 30 and
  // bottom 272 it is 80, so the controls start at 30, 110 and 190.
  void LayoutClient(const RECT& area) override {
    const int half = (area.bottom - area.top) / 3;
    ::MoveWindow(regions, 0, area.top, area.right, half, TRUE);
    ::MoveWindow(dump, 0, area.top + half, area.right, half, TRUE);
    ::MoveWindow(edit, 0, area.top + 2 * half, area.right, half, TRUE);
  }
  // Counts fills and records whether the window was visible with an empty update region at that
  // moment, that is, already painted when the fill ran.
  void FillView() override {
    ++fills;
    paintedBeforeFill = ::GetUpdateRect(hwnd(), nullptr, FALSE) == FALSE && ::IsWindowVisible(hwnd());
  }
  // Counts refreshes so the shortcut test can see that F5 reached this form and no other.
  void Refresh1Execute() override { ++refreshes; }
};

// UpdateActions runs before each read so the state returned follows the control focused just
// before.
bool Enabled(inspect::TViewForm& form, int id) {
  form.UpdateActions();
  return form.Actions().Find(id)->Enabled();
}

TEST(ViewFormTest, ListCommandsFollowTheFocusedControl) {
  TwoListForm form(nullptr, shell);
  ASSERT_TRUE(form.Create(L"测试窗口"));
  form.Show();
  testing_support::PumpMessages();

  ::SetFocus(form.regions);
  // The multi-select list with its selection always shown turns on all four list commands.
  EXPECT_TRUE(Enabled(form, inspect::kCopy1));
  EXPECT_TRUE(Enabled(form, inspect::kSaveToFile1));
  EXPECT_TRUE(Enabled(form, inspect::kSelectAll1));
  EXPECT_TRUE(Enabled(form, inspect::kFind1));

  ::SetFocus(form.dump);  // single-select, selection hidden without focus
  EXPECT_TRUE(Enabled(form, inspect::kCopy1));
  // On the single-select list Copy stays on, while Select All and Find go off.
  EXPECT_FALSE(Enabled(form, inspect::kSelectAll1));
  EXPECT_FALSE(Enabled(form, inspect::kFind1));

  ::SetFocus(form.edit);
  // With the edit focused every list command is off, while Refresh and the text-label toggle stay
  // on whatever has the focus.
  for (int id : {inspect::kCopy1, inspect::kSaveToFile1, inspect::kSelectAll1, inspect::kFind1})
    EXPECT_FALSE(Enabled(form, id)) << id;
  EXPECT_TRUE(Enabled(form, inspect::kRefresh1));
  EXPECT_TRUE(Enabled(form, inspect::kTextLabels1));

  // The toolbar follows the actions.
  EXPECT_FALSE(::SendMessageW(form.Toolbar(), TB_ISBUTTONENABLED, inspect::kCopy1, 0));
  EXPECT_TRUE(::SendMessageW(form.Toolbar(), TB_ISBUTTONENABLED, inspect::kRefresh1, 0));
}

TEST(ViewFormTest, ShortcutsRunTheWindowsCommandsOnly) {
  TwoListForm form(nullptr, shell);
  ASSERT_TRUE(form.Create(L"测试窗口"));
  form.Show();
  // F5 aimed at a child list of the form is handled and refreshes it once.
  MSG f5{form.regions, WM_KEYDOWN, VK_F5, 0, 0, {}};
  EXPECT_TRUE(inspect::HandleViewShortcut(f5));
  EXPECT_EQ(form.refreshes, 1);
  // An unowned window outside every view form: the same key sent there is refused and the count
  // stays at 1.
  HWND stranger = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  MSG other{stranger, WM_KEYDOWN, VK_F5, 0, 0, {}};
  EXPECT_FALSE(inspect::HandleViewShortcut(other));
  EXPECT_EQ(form.refreshes, 1);
  ::DestroyWindow(stranger);
}

TEST(ViewFormTest, PostedFillRunsOnceAfterTheWindowIsShownAndPainted) {
  TwoListForm form(nullptr, shell);
  ASSERT_TRUE(form.Create(L"测试窗口"));
  form.Show();
  // PostFill only queues the fill; it runs when the messages are pumped.
  form.PostFill();
  EXPECT_EQ(form.fills, 0) << "the fill waits for the message";
  testing_support::PumpMessages();
  EXPECT_EQ(form.fills, 1);
  EXPECT_TRUE(form.paintedBeforeFill);
}

TEST(ViewFormTest, ViewsEntryKeepsTheFirstCaptionAndGoesOnClose) {
  RecordingViews views;
  // Allocated with new because the onClosed handler deletes the form; after WM_CLOSE the test uses
  // only the saved HWND and its locals.
  auto* form = new TwoListForm(&views, shell);
  ASSERT_TRUE(form->Create(L"模块列表"));
  HWND window = form->hwnd();
  bool closed = false;
  form->onClosed = [&](inspect::TViewForm& f) {
    closed = true;
    delete &f;
  };
  form->Show();
  form->Show();  // already shown: no second entry
  ASSERT_EQ(views.entries.size(), 1u);
  EXPECT_EQ(views.entries[0].first, window);
  ::SetWindowTextW(window, L"另一个标题");
  // Renaming the window after registration leaves the recorded caption unchanged.
  EXPECT_EQ(views.entries[0].second, L"模块列表");

  ::SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(views.entries.empty());
  EXPECT_EQ(views.unregistered, 1);
  EXPECT_FALSE(::IsWindow(window));
}

TEST(ViewFormTest, TextLabelsToggleTheButtonCaptions) {
  TwoListForm form(nullptr, shell);
  ASSERT_TRUE(form.Create(L"测试窗口"));
  form.Show();
  // TB_GETBUTTONSIZE packs width in the low word and height in the high word; only the height is
  // compared.
  const DWORD plain = static_cast<DWORD>(::SendMessageW(form.Toolbar(), TB_GETBUTTONSIZE, 0, 0));
  EXPECT_FALSE(form.TextLabels());
  form.Actions().Find(inspect::kTextLabels1)->Execute();
  EXPECT_TRUE(form.TextLabels());
  const DWORD labelled = static_cast<DWORD>(::SendMessageW(form.Toolbar(), TB_GETBUTTONSIZE, 0, 0));
  EXPECT_GT(HIWORD(labelled), HIWORD(plain)) << "captions under the icons make the buttons taller";
  form.Actions().Find(inspect::kTextLabels1)->Execute();
  EXPECT_FALSE(form.TextLabels());
  EXPECT_EQ(HIWORD(static_cast<DWORD>(::SendMessageW(form.Toolbar(), TB_GETBUTTONSIZE, 0, 0))), HIWORD(plain));
}

TEST(ViewFormTest, MinimumTrackingSize) {
  TwoListForm form(nullptr, shell);
  ASSERT_TRUE(form.Create(L"测试窗口"));
  RECT client{};
  ::GetClientRect(form.hwnd(), &client);
  // A 340 by 272 client area at creation; asking for a 100 by 100 window still leaves it at least
  // 300 by 200.
  EXPECT_EQ(client.right, 340);
  EXPECT_EQ(client.bottom, 272);
  ::SetWindowPos(form.hwnd(), nullptr, 0, 0, 100, 100, SWP_NOZORDER | SWP_NOMOVE);
  RECT window{};
  ::GetWindowRect(form.hwnd(), &window);
  EXPECT_GE(window.right - window.left, 300);
  EXPECT_GE(window.bottom - window.top, 200);
}

}  // namespace
