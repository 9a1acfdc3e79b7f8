/*
 * Builds a known state in the real registry and in the per-user and all-users startup folders for
 * startup tests, then tears it down again. The constructor empties the Run, RunOnce, RunOnceEx and
 * ShellServiceObjectDelayLoad keys under both hives and empties the two folders. It then writes
 * values, links and files through the free helpers and records in expected the rows a reader
 * should return, in order. The destructor empties the same keys and folders. The helpers are also
 * exported for tests that add or check single values and files, and apart from MakeLink they do
 * not report failed Windows calls.
 */
#include "startup_prefix.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace startup_test {
namespace {

// Hive names and the shared middle of the key paths, joined into the display paths that expected
// holds.
const wchar_t* kCu = L"HKEY_CURRENT_USER";
const wchar_t* kLm = L"HKEY_LOCAL_MACHINE";
const std::wstring kCv = L"\\Microsoft\\Windows\\CurrentVersion\\";

// Writes the bytes up to the first null, with no terminator, and replaces any existing file, so
// "MZ" gives a two-byte file; a file that cannot be created is skipped silently.
void WriteFile(const std::wstring& path, const char* bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(file, bytes, static_cast<DWORD>(strlen(bytes)), &written, nullptr);
  ::CloseHandle(file);
}

// Removes the files in folder that match pattern; folder must end in a backslash, because it is
// joined straight to the pattern and to each name found.
void DeleteMatching(const std::wstring& folder, const wchar_t* pattern) {
  WIN32_FIND_DATAW found{};
  HANDLE find = ::FindFirstFileW((folder + pattern).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    // Directories are passed over even when their names match, so folder.exe needs
    // RemoveDirectoryW in EmptyFolders; attributes are reset first so that a read-only file can
    // still be deleted.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      ::SetFileAttributesW((folder + found.cFileName).c_str(), FILE_ATTRIBUTE_NORMAL);
      ::DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
}

}  // namespace

// Cuts the running program's full path after its last backslash, so C:\build\bin\t.exe gives
// C:\build\bin\; a path with no backslash gives an empty string, since npos plus one wraps to
// zero.
std::wstring BinFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.rfind(L'\\') + 1);
}

// CSIDL_FLAG_CREATE makes the folder when it is missing; when the lookup fails the buffer stays
// empty and so does the result, with no backslash added.
std::wstring StartupFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  ::SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, path);
  std::wstring folder = path;
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}

// Creates the key and any missing parents, then writes the raw bytes; a nullptr with size 0 stores
// a value with no data. If the key cannot be opened, nothing is written.
void SetValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  ::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  ::RegCloseKey(key);
}

// The size counts the terminating null, so a three-character text takes (3 + 1) * 2 = 8 bytes.
void SetString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text, DWORD type) {
  SetValue(root, path, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// Queries with no buffers, so only presence is checked; a missing key counts as a missing value.
bool ValueExists(HKEY root, const std::wstring& path, const std::wstring& name) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  const bool found = ::RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  return found;
}

// Deleting the whole tree also drops sub-keys such as RunOnceEx\0001. Recreating the key leaves it
// present but empty, so readers see an existing key with no values rather than a missing one.
void EmptyKey(HKEY root, const std::wstring& path) {
  ::RegDeleteTreeW(root, path.c_str());
  HKEY key = nullptr;
  if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr) == ERROR_SUCCESS)
    ::RegCloseKey(key);
}

bool MakeLink(const std::wstring& path, const std::wstring& target) {
  // COM may already be initialised on this thread, and SUCCEEDED covers that result too. Each
  // successful initialise is therefore balanced by CoUninitialize, while a failed one, such as a
  // clash of apartment modes, is not.
  const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool ok = false;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
    link->SetPath(target.c_str());
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      // The result is true only when the link object, its IPersistFile and the save all succeed;
      // the result of SetPath is not checked.
      ok = SUCCEEDED(file->Save(path.c_str(), TRUE));
      file->Release();
    }
    link->Release();
  }
  if (SUCCEEDED(init)) ::CoUninitialize();
  return ok;
}

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

StartupPrefix::StartupPrefix()
    : userFolder(StartupFolder(CSIDL_STARTUP)),
      commonFolder(StartupFolder(CSIDL_COMMON_STARTUP)),
      versionedProgram(BinFolder() + L"fixture_versioned.exe") {
  // Emptying first removes values left by an earlier run, which would otherwise add rows to a full
  // reload.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    for (const wchar_t* path : {kRun, kRunOnce, kRunOnceEx, kDelayLoad}) EmptyKey(root, path);
  EmptyFolders();

  // The user's Run key: a Chinese name with a quoted path and arguments, an empty value, a binary
  // value between string values, an expandable string, a name the machine's key has too.
  SetString(HKEY_CURRENT_USER, kRun, L"A 中文启动", L"\"C:\\Program Files\\工具\\启动.exe\" -min");
  SetValue(HKEY_CURRENT_USER, kRun, L"B 空值", REG_SZ, nullptr, 0);
  // Three bytes that a reader is expected to show as [REG_BINARY] rather than as text.
  const BYTE binary[] = {1, 2, 3};
  SetValue(HKEY_CURRENT_USER, kRun, L"C 二进制", REG_BINARY, binary, sizeof binary);
  SetString(HKEY_CURRENT_USER, kRun, L"D 展开", L"%SystemRoot%\\system32\\notepad.exe", REG_EXPAND_SZ);
  SetString(HKEY_CURRENT_USER, kRun, L"E 同名", L"c:\\windows\\notepad.exe");
  // The same value name in both hives gives two separate rows, with the user's row first.
  SetString(HKEY_LOCAL_MACHINE, kRun, L"E 同名", L"\"" + versionedProgram + L"\" /x");
  SetString(HKEY_LOCAL_MACHINE, kDelayLoad, L"WebCheck", L"{E6FB5E20-DE35-11CF-9C87-00AA005127ED}");
  SetString(HKEY_CURRENT_USER, kRunOnce, L"一次", L"c:\\tools\\once.exe /q");
  SetString(HKEY_LOCAL_MACHINE, kRunOnceEx, L"Ex", L"rundll32 x");
  // Sub-keys are not listed.
  SetString(HKEY_LOCAL_MACHINE, std::wstring(kRunOnceEx) + L"\\0001", L"Inner", L"c:\\inner.exe");
  SetString(HKEY_LOCAL_MACHINE, kRunOnce, L"机器一次", L"c:\\x.exe");

  MakeLink(userFolder + L"a 快捷方式.lnk", versionedProgram);
  WriteFile(userFolder + L"b 程序.exe", "MZ");
  WriteFile(commonFolder + L"c.exe", "MZ");
  MakeLink(commonFolder + L"d.lnk", L"C:\\windows\\notepad.exe");
  // Neither pattern matches these.
  WriteFile(userFolder + L"readme.txt", "x");
  ::CreateDirectoryW((commonFolder + L"folder.exe").c_str(), nullptr);

  // The display paths spell out the hive and write the software key in the letter case expected
  // for each key: SOFTWARE for Run and RunOnceEx, Software for RunOnce and
  // ShellServiceObjectDelayLoad.
  const std::wstring cuRun = std::wstring(kCu) + L"\\Software" + kCv + L"Run";
  const std::wstring lmRun = std::wstring(kLm) + L"\\SOFTWARE" + kCv + L"Run";
  const std::wstring runKey = L"\\SOFTWARE" + kCv + L"Run";
  // The order is user Run, machine Run, user folder and common folder, then the delay-load value,
  // the user's RunOnce value and the machine's RunOnceEx and RunOnce values. Folder rows carry the
  // location Windows AutoRun and an empty key path; a link's command is its target and a bare
  // program's command is empty.
  expected = {
      {L"A 中文启动", L"\"C:\\Program Files\\工具\\启动.exe\" -min", kCu, cuRun, runKey},
      {L"B 空值", L"", kCu, cuRun, runKey},
      {L"C 二进制", L"[REG_BINARY]", kCu, cuRun, runKey},
      {L"D 展开", L"%SystemRoot%\\system32\\notepad.exe", kCu, cuRun, runKey},
      {L"E 同名", L"c:\\windows\\notepad.exe", kCu, cuRun, runKey},
      {L"E 同名", L"\"" + versionedProgram + L"\" /x", kLm, lmRun, runKey},
      {L"a 快捷方式.lnk", versionedProgram, L"Windows AutoRun", userFolder, L""},
      {L"b 程序.exe", L"", L"Windows AutoRun", userFolder, L""},
      {L"c.exe", L"", L"Windows AutoRun", commonFolder, L""},
      {L"d.lnk", L"C:\\windows\\notepad.exe", L"Windows AutoRun", commonFolder, L""},
      {L"WebCheck", L"{E6FB5E20-DE35-11CF-9C87-00AA005127ED}", kLm,
       std::wstring(kLm) + L"\\Software" + kCv + L"ShellServiceObjectDelayLoad",
       L"\\Software" + kCv + L"ShellServiceObjectDelayLoad"},
      {L"一次", L"c:\\tools\\once.exe /q", kCu, std::wstring(kCu) + L"\\Software" + kCv + L"RunOnce",
       L"\\Software" + kCv + L"RunOnce"},
      {L"Ex", L"rundll32 x", kLm, std::wstring(kLm) + L"\\SOFTWARE" + kCv + L"RunOnceEx",
       L"\\SOFTWARE" + kCv + L"RunOnceEx"},
      {L"机器一次", L"c:\\x.exe", kLm, std::wstring(kLm) + L"\\Software" + kCv + L"RunOnce",
       L"\\Software" + kCv + L"RunOnce"},
  };
}

// Empties the keys and folders rather than restoring their earlier contents, so anything present
// before construction is gone as well.
StartupPrefix::~StartupPrefix() {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    for (const wchar_t* path : {kRun, kRunOnce, kRunOnceEx, kDelayLoad}) EmptyKey(root, path);
  EmptyFolders();
}

// Deletes only the three file patterns the constructor writes and the one directory it creates;
// RemoveDirectoryW succeeds only while that directory is empty.
void StartupPrefix::EmptyFolders() {
  for (const std::wstring& folder : {userFolder, commonFolder}) {
    for (const wchar_t* pattern : {L"*.lnk", L"*.exe", L"*.txt"}) DeleteMatching(folder, pattern);
    ::RemoveDirectoryW((folder + L"folder.exe").c_str());
  }
}

}  // namespace startup_test
