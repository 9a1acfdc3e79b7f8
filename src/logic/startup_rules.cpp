/*
 * Classifies startup rows by the prefix of their trimmed location, and builds the keystroke script
 * that walks the registry editor's tree.
 */
#include "logic/startup_rules.h"

#include "logic/startup_sources.h"

namespace logic {
namespace {

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    wchar_t a = text[i], b = prefix[i];
    // Folds only ASCII a-z, so any other letter must match exactly.
    if (a >= L'a' && a <= L'z') a = static_cast<wchar_t>(a - L'a' + L'A');
    if (b >= L'a' && b <= L'z') b = static_cast<wchar_t>(b - L'a' + L'A');
    if (a != b) return false;
  }
  return true;
}

std::wstring_view Trimmed(std::wstring_view text) {
  while (!text.empty() && text.front() <= L' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= L' ') text.remove_suffix(1);
  return text;
}

}  // namespace

StartupRowKind StartupRowKindOf(std::wstring_view location) {
  const std::wstring_view text = Trimmed(location);
  // The hive prefixes are tested first, so they win when the folder prefix could also match.
  if (StartsWithIgnoringCase(text, L"HKEY_CURRENT_USER") || StartsWithIgnoringCase(text, L"HKEY_LOCAL_MACHINE"))
    return StartupRowKind::Registry;
  if (StartsWithIgnoringCase(text, kFolderLocation)) return StartupRowKind::Folder;
  return StartupRowKind::Other;
}

std::vector<JumpStep> RegistryJumpSteps(std::wstring_view displayPath) {
  // Worked count: "HKEY_CURRENT_USER\Software" gives 31 left arrows, 1 right arrow, 17 characters,
  // a right arrow plus a pause, then 8 characters, for 59 steps.
  std::vector<JumpStep> steps(kJumpCollapseCount, JumpStep{JumpStep::Kind::KeyDown, kVkLeft});
  steps.push_back({JumpStep::Kind::KeyDown, kVkRight});
  for (wchar_t c : displayPath) {
    if (c == L'\\') {
      steps.push_back({JumpStep::Kind::KeyDown, kVkRight});
      steps.push_back({JumpStep::Kind::Pause, kJumpPauseMs});
    } else {
      // Each UTF-16 unit becomes its own Char step.
      steps.push_back({JumpStep::Kind::Char, static_cast<uint32_t>(c)});
    }
  }
  return steps;
}

}  // namespace logic
