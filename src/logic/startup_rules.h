// Rules of the startup list that need no window: which kind of entry a row is (from its
// location column) and the keystrokes that walk the registry editor's tree to a key.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace logic {

// A row's kind by its location column (column 3), trimmed, by how it starts (any letter case):
// a hive of the registry sources, the startup folders, or something else.
enum class StartupRowKind { Registry, Folder, Other };
StartupRowKind StartupRowKindOf(std::wstring_view location);

// One message to the registry editor's tree, or a pause.
struct JumpStep {
  enum class Kind { KeyDown, Char, Pause };
  Kind kind = Kind::KeyDown;
  uint32_t value = 0;  // virtual key, character code, or milliseconds
  bool operator==(const JumpStep&) const = default;
};

constexpr uint32_t kVkLeft = 37;
constexpr uint32_t kVkRight = 39;
constexpr uint32_t kJumpPauseMs = 750;
constexpr int kJumpCollapseCount = 31;

// Collapse to the root (31 left arrows), expand it (one right arrow), then per character of
// the path: a backslash expands the item typed so far and pauses, so that the tree's type-ahead
// search starts afresh for the next name; every other character is typed. Nothing follows the
// last character, so the last key ends up selected.
std::vector<JumpStep> RegistryJumpSteps(std::wstring_view displayPath);

}  // namespace logic
