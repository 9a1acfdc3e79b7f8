// The find dialog over a list (case, exact match, column choice, the end of the list) and the
// Views menu with ten inspection windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/fake_shell_exec.h"
#include "inspect/find_text_form.h"
#include "inspect/view_form.h"
#include "inspect/views_menu.h"
#include "logic/report_memory_list.h"
#include "support/page_host.h"
#include "ui/controls.h"

namespace {

// Where the windows would ask for a file name to save to.
fakes::FakeShellExec shell;

report::MemoryList Sample() {
  report::MemoryList list(L"List", {{L"名称", 80}, {L"路径", 120}}, true);
  list.AddRow(L"first", {L"c:\\one"});
  list.AddRow(L"xABCx", {L"c:\\two"});
  list.AddRow(L"other", {L"c:\\abc"});
  list.AddRow(L"abc", {L"c:\\four"});
  list.AddRow(L"last", {L"c:\\five"});
  return list;
}

struct FindCase {
  const wchar_t* text;
  int comboIndex;  // 0: [all columns]
  bool ignoreCase, exact;
  int focused;   // before the search; -1: none
  int expected;  // the selected and focused row afterwards; -1: nothing changed
};

TEST(FindTextFormTest, SearchesForwardFromTheFocusedRow) {
  const FindCase cases[] = {
      {L"abc", 0, true, false, 0, 1},      // contained, any case
      {L"abc", 0, true, true, 0, 3},       // exact, any case: only the cell that is abc
      {L"ABC", 0, false, true, 0, -1},     // exact with case: no cell is ABC
      {L"abc", 0, false, false, 0, 2},     // with case: xABCx no longer matches, c:\abc does
      {L"abc", 1, true, false, 1, 3},      // only the first column: c:\abc of row 2 does not count
      {L"abc", 2, true, false, 0, 2},      // only the second column
      {L"abc", 0, true, false, 4, -1},     // from the last row: nothing
      {L"first", 0, true, false, -1, -1},  // no focused row: row 0 is focused, the search starts after it
      {L"", 0, true, false, 0, -1},        // an empty text never matches by containment
  };
  for (const FindCase& c : cases) {
    report::MemoryList list = Sample();
    if (c.focused >= 0) {
      list.SetFocusedRow(c.focused);
      list.SetSelected(c.focused, true);
    }
    inspect::TFindTextForm form;
    form.PrepareFind(list);
    ASSERT_TRUE(form.CreateModeless(nullptr));
    ASSERT_EQ(::SendMessageW(form.ColumnComboBox, CB_GETCOUNT, 0, 0), 3);
    ::SendMessageW(form.ColumnComboBox, CB_SETCURSEL, c.comboIndex, 0);
    ui::SetText(form.SearchTextEdit, c.text);
    ::SendMessageW(form.CaseCheckBox, BM_SETCHECK, c.ignoreCase ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(form.ExactCheckBox, BM_SETCHECK, c.exact ? BST_CHECKED : BST_UNCHECKED, 0);
    form.FindNext();
    const int startRow = c.focused < 0 ? 0 : c.focused;
    const int row = c.expected < 0 ? startRow : c.expected;
    EXPECT_EQ(list.FocusedRow(), row) << c.text << " case " << (&c - cases);
    if (c.expected >= 0) {
      EXPECT_TRUE(list.IsSelected(c.expected));
      EXPECT_FALSE(list.IsSelected(startRow)) << "the earlier selection goes";
    } else if (c.focused >= 0) {
      EXPECT_TRUE(list.IsSelected(c.focused)) << "a search that finds nothing changes nothing";
    }
    EXPECT_TRUE(::IsWindowEnabled(form.FindBtn));
    EXPECT_FALSE(::IsWindowVisible(form.ProgressBar1));
  }
}

TEST(FindTextFormTest, LayoutAndDefaults) {
  report::MemoryList list = Sample();
  inspect::TFindTextForm form;
  form.PrepareFind(list);
  ASSERT_TRUE(form.CreateModeless(nullptr));
  RECT client{};
  ::GetClientRect(form.hwnd(), &client);
  EXPECT_EQ(client.right, 346);
  EXPECT_EQ(client.bottom, 110);
  EXPECT_EQ(ui::GetText(form.hwnd()), L"查找文本");
  EXPECT_EQ(::SendMessageW(form.CaseCheckBox, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(::SendMessageW(form.ExactCheckBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(::SendMessageW(form.ColumnComboBox, CB_GETCURSEL, 0, 0), 0);
  wchar_t first[32] = {};
  ::SendMessageW(form.ColumnComboBox, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, L"[all columns]");
  EXPECT_FALSE(::IsWindowVisible(form.ProgressBar1));
}

class PlainView final : public inspect::TViewForm {
 public:
  using TViewForm::TViewForm;

 protected:
  void CreateControls() override {}
};

std::wstring ItemText(HMENU menu, int position) {
  wchar_t text[128] = {};
  ::GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return text;
}

TEST(ViewsMenuTest, TenWindowsNumberTheFirstNineAndRenumberOnClose) {
  HMENU popup = ::CreatePopupMenu();
  inspect::ViewsMenu views(5000, popup);
  std::vector<bool> visibility;
  views.onVisibleChanged = [&](bool v) { visibility.push_back(v); };
  EXPECT_FALSE(views.Visible());

  std::vector<std::unique_ptr<PlainView>> windows;
  for (int i = 0; i < 10; ++i) {
    windows.push_back(std::make_unique<PlainView>(&views, shell));
    ASSERT_TRUE(windows.back()->Create(L"窗口" + std::to_wstring(i + 1)));
    windows.back()->Show();
  }
  ASSERT_EQ(::GetMenuItemCount(popup), 10);
  EXPECT_EQ(ItemText(popup, 0), L"窗口1\tAlt+1");
  EXPECT_EQ(ItemText(popup, 8), L"窗口9\tAlt+9");
  EXPECT_EQ(ItemText(popup, 9), L"窗口10") << "the tenth has no shortcut";
  EXPECT_TRUE(views.Visible());

  // Alt+2 and the second item bring the second window forward.
  EXPECT_TRUE(views.HandleCommand(5001));
  EXPECT_EQ(::GetForegroundWindow(), windows[1]->hwnd());
  EXPECT_FALSE(views.HandleCommand(5010));

  windows[0]->Close();
  ASSERT_EQ(::GetMenuItemCount(popup), 9);
  EXPECT_EQ(ItemText(popup, 0), L"窗口2\tAlt+1") << "closing the first moves Alt+1 on";
  EXPECT_EQ(ItemText(popup, 8), L"窗口10\tAlt+9");
  EXPECT_EQ(views.Entries().WindowOfDigit(1), reinterpret_cast<uintptr_t>(windows[1]->hwnd()));

  for (auto& w : windows) w->Close();
  EXPECT_EQ(::GetMenuItemCount(popup), 0);
  EXPECT_FALSE(views.Visible());
  ASSERT_FALSE(visibility.empty());
  EXPECT_FALSE(visibility.back());
  ::DestroyMenu(popup);
}

}  // namespace
