/*
 * Builds the fixed, ordered list of autostart sources for a full reload and the text helpers that
 * go with it. Key and Folder each fill only the fields their kind of source uses.
 * StartupReloadOrder builds that list once and returns it by reference. The other functions map
 * hive names to root-key numbers, tidy key and folder paths, and turn raw registry value bytes
 * into display text, naming the type when the value is not a string.
 */
#include "logic/startup_sources.h"

#include <array>

#include "logic/process_path_rules.h"

namespace logic {
namespace {

// Only a to z are shifted, so hive-name matching does not depend on the locale.
wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Texts of different length are unequal before any character is compared.
bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// hiveName is copied rather than moved because it is used again for displayPath. For example,
// "HKEY_CURRENT_USER" plus "\Software\Microsoft\Windows\CurrentVersion\Run" gives the shown path.
StartupSource Key(uint32_t hive, std::wstring hiveName, std::wstring keyPath, std::wstring displayKey,
                  StartupIcon icon = StartupIcon::CommandPath) {
  StartupSource s;
  s.hive = hive;
  s.hiveName = hiveName;
  s.keyPath = std::move(keyPath);
  s.displayPath = hiveName + displayKey;
  s.icon = icon;
  return s;
}

// The registry fields keep their defaults; only folder, csidl and pattern are set.
StartupSource Folder(int csidl, std::wstring pattern) {
  StartupSource s;
  s.folder = true;
  s.csidl = csidl;
  s.pattern = std::move(pattern);
  return s;
}

}  // namespace

// The root key is 0x80000000 plus the list index. For example, "hkey_local_machine" matches index
// 2 and gives 0x80000002, which equals kHkeyLocalMachine.
uint32_t HiveFromName(std::wstring_view name) {
  static constexpr std::array<std::wstring_view, 7> kNames = {
      L"HKEY_CLASSES_ROOT",     L"HKEY_CURRENT_USER",   L"HKEY_LOCAL_MACHINE", L"HKEY_USERS",
      L"HKEY_PERFORMANCE_DATA", L"HKEY_CURRENT_CONFIG", L"HKEY_DYN_DATA"};
  for (size_t i = 0; i < kNames.size(); ++i)
    if (EqualIgnoringCase(name, kNames[i])) return 0x80000000u + static_cast<uint32_t>(i);
  // Any unmatched name, including an empty one, gives 0.
  return 0;
}

const std::vector<StartupSource>& StartupReloadOrder() {
  // These are the csidl values of the folder sources; cu and lm are used only when the static list
  // is first built.
  constexpr int kStartup = 7, kCommonStartup = 24;
  const std::wstring cu = L"HKEY_CURRENT_USER", lm = L"HKEY_LOCAL_MACHINE";
  // The two Run keys open the same path; the user's is shown as "Software".
  static const std::vector<StartupSource> order = {
      Key(kHkeyCurrentUser, cu, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
          L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
      Key(kHkeyLocalMachine, lm, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
          L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
      Folder(kStartup, L"*.lnk*"),
      Folder(kStartup, L"*.exe*"),
      Folder(kCommonStartup, L"*.exe*"),
      Folder(kCommonStartup, L"*.lnk*"),
      Key(kHkeyLocalMachine, lm, L"\\Software\\Microsoft\\Windows\\CurrentVersion\\ShellServiceObjectDelayLoad",
          L"\\Software\\Microsoft\\Windows\\CurrentVersion\\ShellServiceObjectDelayLoad", StartupIcon::Dll),
      Key(kHkeyCurrentUser, cu, L"\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
          L"\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"),
      Key(kHkeyLocalMachine, lm, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx",
          L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx"),
      Key(kHkeyLocalMachine, lm, L"\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
          L"\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"),
  };
  // The static is built on the first call only, and every later call returns that same vector.
  return order;
}

std::wstring StartupCommandPath(std::wstring_view command, const TextEncoding& encoding) {
  // This is the same ExtractExePath call ServiceCommandPath makes, so startup commands and service
  // image paths are cut alike.
  return process::ExtractExePath(command, L"\"", encoding);
}

std::wstring_view KeyPathUnderHive(std::wstring_view keyPath) {
  while (!keyPath.empty() && keyPath.front() == L'\\') keyPath.remove_prefix(1);
  return keyPath;
}

std::wstring FolderWithBackslash(std::wstring folder) {
  // "C:\x" becomes "C:\x\", while "C:\x\" and an empty folder stay as they are.
  if (!folder.empty() && folder.back() != L'\\') folder.push_back(L'\\');
  return folder;
}

std::wstring RegistryValueText(uint32_t type, const std::vector<uint8_t>& data) {
  // Any non-string type shows as its bracketed name: type 4 gives "[REG_DWORD]" and type 32 gives
  // "[0x00000020]".
  if (type != kRegSz && type != kRegExpandSz) return L"[" + RegistryTypeName(type) + L"]";
  // The registry keeps text as little-endian UTF-16; whole units only, so a stray odd byte at
  // the end is no character.
  std::wstring text;
  text.reserve(data.size() / 2);
  // The i + 1 bound reads whole pairs only; with 5 bytes, bytes 0-1 and 2-3 become characters and
  // byte 4 is dropped.
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    // The low byte comes first, so the bytes 0x41 0x00 give 0x0041, "A".
    const auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    // Stopping at the first NUL keeps a stored terminator, and anything after it, out of the text.
    if (unit == L'\0') break;
    text.push_back(unit);
  }
  return text;
}

std::wstring RegistryTypeName(uint32_t type) {
  static constexpr std::array<const wchar_t*, 12> kTypes = {L"REG_NONE",
                                                            L"REG_SZ",
                                                            L"REG_EXPAND_SZ",
                                                            L"REG_BINARY",
                                                            L"REG_DWORD",
                                                            L"REG_DWORD_BIG_ENDIAN",
                                                            L"REG_LINK",
                                                            L"REG_MULTI_SZ",
                                                            L"REG_RESOURCE_LIST",
                                                            L"REG_FULL_RESOURCE_DESCRIPTOR",
                                                            L"REG_RESOURCE_REQUIREMENTS_LIST",
                                                            L"REG_QWORD"};
  // Types 0 to 11 index the table; 12 and above fall through to hexadecimal.
  if (type < kTypes.size()) return kTypes[type];
  static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring text = L"0x";
  // Shifts run from 28 down to 0, giving eight digits with leading zeros: 300 becomes
  // "0x0000012C".
  for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kHex[(type >> shift) & 0xF]);
  return text;
}

}  // namespace logic
