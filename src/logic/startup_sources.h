// Where autostart entries come from: the registry keys and startup-folder passes of a full
// reload in their order, hive names and their root keys, and the text of a registry value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logic/text_encoding.h"

namespace logic {

// Root keys as the registry numbers them (HKEY_CLASSES_ROOT is 0x80000000, then one up each).
constexpr uint32_t kHkeyCurrentUser = 0x80000001;
constexpr uint32_t kHkeyLocalMachine = 0x80000002;

// The root key of a hive name ("HKEY_CLASSES_ROOT" … "HKEY_DYN_DATA", any letter case); 0 for
// any other text.
uint32_t HiveFromName(std::wstring_view name);

// Column 3 of a startup-folder row.
inline constexpr wchar_t kFolderLocation[] = L"Windows AutoRun";

// Where a row's small icon comes from: the row's command path, or the ".dll" type.
enum class StartupIcon { CommandPath, Dll };

// One step of a full reload: a registry key or one pattern of a startup folder.
struct StartupSource {
  bool folder = false;
  // Registry keys:
  uint32_t hive = 0;
  std::wstring hiveName;     // column 3
  std::wstring keyPath;      // the key opened, with a leading backslash (column 5)
  std::wstring displayPath;  // column 4: hive name and key path, in the letter case shown
  StartupIcon icon = StartupIcon::CommandPath;
  // Startup folders:
  int csidl = 0;
  std::wstring pattern;
};

// The sources of a full reload in their order: the two Run keys, the four folder passes, then
// ShellServiceObjectDelayLoad, RunOnce of the user, RunOnceEx and RunOnce of the machine.
const std::vector<StartupSource>& StartupReloadOrder();

// The key path as the registry call takes it: without leading backslashes.
std::wstring_view KeyPathUnderHive(std::wstring_view keyPath);

// The folder with exactly one trailing backslash added when it has none; empty stays empty.
std::wstring FolderWithBackslash(std::wstring folder);

// The path a row's icon, details, properties, folder and uploader use: the command without double
// quotes, lower-cased, cut one character after its first ".exe" (the first four characters
// without one), trimmed.
std::wstring StartupCommandPath(std::wstring_view command, const TextEncoding& encoding);

// Registry value types the command column tells apart.
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegExpandSz = 2;

// Column 2 of a registry row: a string value up to its first NUL (an expandable one
// unexpanded, no data as empty text); any other type as its name in brackets, "[REG_BINARY]",
// so that one odd value does not hide the rest of the list.
std::wstring RegistryValueText(uint32_t type, const std::vector<uint8_t>& data);

// The registry type's name ("REG_DWORD"), or "0x" and eight hexadecimal digits.
std::wstring RegistryTypeName(uint32_t type);

}  // namespace logic
