// The test prefix's autostart places, owned by a test: the six keys emptied and filled with
// known values, the two startup folders emptied and given a link and a bare program each;
// everything the test added is removed again afterwards.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace startup_test {

// Key paths under their hives, as the registry calls take them.
inline constexpr wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunOnce[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr wchar_t kRunOnceEx[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx";
inline constexpr wchar_t kDelayLoad[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\ShellServiceObjectDelayLoad";

// One expected row: the five columns.
struct Row {
  std::wstring name, command, location, displayPath, keyPath;
};

// The folder of a test program's fixture files (build/bin), ending in a backslash.
std::wstring BinFolder();
// A special folder (created when missing), ending in a backslash.
std::wstring StartupFolder(int csidl);

void SetValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const void* data, DWORD size);
void SetString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text,
               DWORD type = REG_SZ);
bool ValueExists(HKEY root, const std::wstring& path, const std::wstring& name);
// Deletes the key with its sub-keys and creates it empty.
void EmptyKey(HKEY root, const std::wstring& path);
// A shell link file at path pointing at target.
bool MakeLink(const std::wstring& path, const std::wstring& target);
bool FileExists(const std::wstring& path);

class StartupPrefix {
 public:
  // Empties the six keys and the two folders and fills them with the known entries.
  StartupPrefix();
  ~StartupPrefix();
  StartupPrefix(const StartupPrefix&) = delete;
  StartupPrefix& operator=(const StartupPrefix&) = delete;

  std::wstring userFolder, commonFolder;  // ending in a backslash
  std::wstring versionedProgram;          // a program with a Chinese version resource
  // The rows a full reload must give, in order.
  std::vector<Row> expected;

 private:
  void EmptyFolders();
};

}  // namespace startup_test
