/*
 * Tests the mapping between priority classes and menu choices, the per-process suspend state and
 * the menu item built from it, the enabling rules of two actions, and the fixed question and
 * result texts. Suspend states are keyed by a PID together with a second number, so a reused PID
 * counts as a different process. Each test builds its own state and holds nothing shared.
 */
#include <gtest/gtest.h>

#include "logic/process_action_texts.h"
#include "logic/process_priority.h"
#include "logic/process_suspend_state.h"

namespace {

using logic::ProcessKey;
using logic::SuspendState;

TEST(PriorityChoice, EachClassAndTheOnesWithoutAChoice) {
  struct Case {
    uint32_t priorityClass;
    int choice;
  };
  // Idle, normal, high and realtime map to choices 0 to 3. Below-normal, above-normal and 0, the
  // value for a process that could not be opened, all map to choice 1.
  const Case cases[] = {
      {0x40, 0},   {0x20, 1}, {0x80, 2}, {0x100, 3}, {0x4000, 1},  // below normal
      {0x8000, 1},                                                 // above normal
      {0, 1},                                                      // the process could not be opened
  };
  for (const Case& c : cases) EXPECT_EQ(logic::PriorityChoiceOf(c.priorityClass), c.choice) << c.priorityClass;
  // Choice to class and back is the identity for 0..3. An out-of-range choice gives 0x20, the
  // class choice 1 comes from.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(logic::PriorityChoiceOf(logic::PriorityClassOf(i)), i);
  EXPECT_EQ(logic::PriorityClassOf(7), 0x20u);
}

TEST(SuspendStates, KeptPerProcess) {
  logic::SuspendStates states;
  const ProcessKey a{100, 1111}, b{200, 2222};
  // A process with no recorded state is Untouched, and its next action is a suspend.
  EXPECT_TRUE(states.NextIsSuspend(a));
  states.Set(a, SuspendState::Suspended);
  // Another process is untouched: its item suspends it and reads "暂停" unchecked.
  EXPECT_TRUE(states.NextIsSuspend(b));
  EXPECT_EQ(logic::SuspendMenuItemFor(states.StateOf(b)).caption, L"暂停");
  const auto item = logic::SuspendMenuItemFor(states.StateOf(a));
  // Only the Suspended state gives a checked item. The Resumed and Suspended captions are English,
  // while the Untouched caption is Chinese.
  EXPECT_EQ(item.caption, L"Resume");
  EXPECT_TRUE(item.checked);
  states.Set(a, SuspendState::Resumed);
  EXPECT_EQ(logic::SuspendMenuItemFor(states.StateOf(a)).caption, L"Suspend");
  EXPECT_FALSE(logic::SuspendMenuItemFor(states.StateOf(a)).checked);
}

TEST(SuspendStates, ForgottenWhenTheProcessEndsOrItsPidIsReused) {
  logic::SuspendStates states;
  states.Set({100, 1}, SuspendState::Suspended);
  states.Set({200, 2}, SuspendState::Suspended);
  // ForgetEnded gets the keys still running and drops every stored key not among them, so {100, 1}
  // goes back to Untouched.
  states.ForgetEnded({{200, 2}, {300, 3}});
  EXPECT_EQ(states.StateOf({100, 1}), SuspendState::Untouched);
  EXPECT_EQ(states.StateOf({200, 2}), SuspendState::Suspended);
  // PID 200 now names a newer process: it starts untouched.
  EXPECT_EQ(states.StateOf({200, 9}), SuspendState::Untouched);
  states.Set({200, 9}, SuspendState::Suspended);
  // Setting {200, 9} replaces the entry kept for {200, 2} rather than adding one, so one entry
  // remains.
  EXPECT_EQ(states.Size(), 1u);
}

TEST(ActionRules, Enabling) {
  // Terminate needs both flags. File properties needs either one.
  EXPECT_TRUE(logic::Terminate1Enabled(true, true));
  EXPECT_FALSE(logic::Terminate1Enabled(true, false));
  EXPECT_FALSE(logic::Terminate1Enabled(false, true));
  EXPECT_TRUE(logic::FileProperties1Enabled(false, true));
  EXPECT_TRUE(logic::FileProperties1Enabled(true, false));
  EXPECT_FALSE(logic::FileProperties1Enabled(false, false));
}

TEST(ActionTexts, QuestionsAndMessages) {
  EXPECT_EQ(logic::TerminateQuestion(L"a.exe"), L"Do you really want to kill process \"a.exe\" ?");
  EXPECT_EQ(logic::RestartQuestion(L"a.exe"), L" 您确定要重新开始吗？<a.exe>\n");
  EXPECT_EQ(logic::DeleteQuestion(L"a.exe"), L"你想要终止吗 \"a.exe\" ?");
  // Error 0 gives the success text. Any other code is appended after "错误=".
  EXPECT_EQ(logic::DeleteResultMessage(L"C:\\a.exe", 5), L"C:\\a.exe 未删除，错误=5");
  EXPECT_EQ(logic::DeleteResultMessage(L"C:\\a.exe", 0), L"C:\\a.exe 成功删除！");
  EXPECT_EQ(logic::PropertiesCaption(L"a.exe", L"12"), L"a.exe Pid:12 文件属性");
}

}  // namespace
