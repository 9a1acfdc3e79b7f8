// Which kind a startup row is, and the keystrokes of the registry-editor jump.
#include <gtest/gtest.h>

#include <algorithm>

#include "logic/startup_rules.h"

namespace {

using logic::JumpStep;
using Kind = logic::JumpStep::Kind;

// A row is Registry when the trimmed location begins, ignoring case, with HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE, and Folder when it begins with "Windows AutoRun". Other hives and shorter
// prefixes are Other.
TEST(StartupRowKind, ByHowTheTrimmedLocationStarts) {
  const struct {
    const wchar_t* location;
    logic::StartupRowKind kind;
  } cases[] = {
      {L"HKEY_CURRENT_USER", logic::StartupRowKind::Registry},
      {L"HKEY_LOCAL_MACHINE", logic::StartupRowKind::Registry},
      {L"  hkey_local_machine\\x ", logic::StartupRowKind::Registry},
      {L"Windows AutoRun", logic::StartupRowKind::Folder},
      {L"\twindows autorun", logic::StartupRowKind::Folder},
      {L"HKEY_USERS", logic::StartupRowKind::Other},
      {L"HKEY_CURRENT", logic::StartupRowKind::Other},
      {L"Windows", logic::StartupRowKind::Other},
      {L"", logic::StartupRowKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(logic::StartupRowKindOf(c.location), c.kind) << c.location;
}

// Builds the expected Char steps for a text, one per UTF-16 unit carrying its code.
std::vector<JumpStep> Typed(const std::wstring& text) {
  std::vector<JumpStep> steps;
  for (wchar_t c : text) steps.push_back({Kind::Char, static_cast<uint32_t>(c)});
  return steps;
}

TEST(RegistryJumpSteps, CollapseExpandThenTypeEachNamePausingAtSeparators) {
  const auto steps = logic::RegistryJumpSteps(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
  // Expected sequence: 31 presses of key 37 and one of key 39 reset the tree. Then each name is
  // typed and followed by key 39 and a 750 pause, except the last name, which ends the steps.
  std::vector<JumpStep> expected(31, JumpStep{Kind::KeyDown, 37});
  expected.push_back({Kind::KeyDown, 39});
  const wchar_t* names[] = {L"HKEY_CURRENT_USER", L"Software", L"Microsoft", L"Windows", L"CurrentVersion"};
  for (const wchar_t* name : names) {
    const auto typed = Typed(name);
    expected.insert(expected.end(), typed.begin(), typed.end());
    expected.push_back({Kind::KeyDown, 39});
    expected.push_back({Kind::Pause, 750});
  }
  const auto last = Typed(L"Run");
  expected.insert(expected.end(), last.begin(), last.end());
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), JumpStep{Kind::Pause, 750}), 5);
}

TEST(RegistryJumpSteps, NonAsciiNamesAreTypedAsTheirCharactersAndAnEmptyPathOnlyResetsTheTree) {
  const auto steps = logic::RegistryJumpSteps(L"HKEY_CURRENT_USER\\启动");
  // Worked count: 32 reset steps, the 17 characters of HKEY_CURRENT_USER, key 39 and a pause after
  // it, then the two characters of the last name.
  ASSERT_EQ(steps.size(), 32u + 17u + 2u + 2u);
  EXPECT_EQ(steps[steps.size() - 2], (JumpStep{Kind::Char, 0x542F}));
  EXPECT_EQ(steps.back(), (JumpStep{Kind::Char, 0x52A8}));
  EXPECT_EQ(logic::RegistryJumpSteps(L"").size(), 32u);
}

}  // namespace
