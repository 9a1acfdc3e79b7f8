// Which top-level windows the application list takes, and finding the selection again.
#include "logic/appwin_rules.h"

#include <gtest/gtest.h>

namespace {

// Starting from a visible window with no owner, no parent and no extended style, changing any one
// fact excludes it, except the one extended style bit that keeps it listed.
TEST(AppWindowRulesTest, OnlyVisibleUnownedParentlessNonToolWindows) {
  logic::TopWindowFacts normal;
  normal.visible = true;
  EXPECT_TRUE(logic::IsApplicationWindow(normal));
  auto with = [&](auto change) {
    logic::TopWindowFacts w = normal;
    change(w);
    return logic::IsApplicationWindow(w);
  };
  EXPECT_FALSE(with([](auto& w) { w.visible = false; }));
  EXPECT_FALSE(with([](auto& w) { w.hasOwner = true; }));
  EXPECT_FALSE(with([](auto& w) { w.hasParent = true; }));
  EXPECT_FALSE(with([](auto& w) { w.exStyle = 0x80 | 0x100; }));
  EXPECT_TRUE(with([](auto& w) { w.exStyle = 0x40000; })) << "an app-window style is no tool window";
}

// Returns the index of the first case-sensitive whole match, so "Note" gives 0 not 3, and a
// prefix, no match or a null pointer gives -1.
TEST(AppWindowRulesTest, FindsTheFirstExactTitle) {
  const std::vector<std::wstring> titles = {L"Note", L"note", L"Note - 2", L"Note"};
  const std::wstring note = L"Note", other = L"Not";
  EXPECT_EQ(logic::FindTitle(titles, &note), 0);
  EXPECT_EQ(logic::FindTitle(titles, &other), -1);
  EXPECT_EQ(logic::FindTitle(titles, nullptr), -1);
}

}  // namespace
