// The registry-editor jump: the calls it makes on a scripted editor, and the real editor of the
// system driven to keys under both hives.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "fakes/fake_windows_api.h"
#include "platform/windows_api.h"
#include "startup_prefix.h"
#include "sysconfig/registry_jump.h"

namespace {

const HWND kEditor = reinterpret_cast<HWND>(0x100);
const HWND kTree = reinterpret_cast<HWND>(0x200);

TEST(JumpToRegistryKey, RaisesTheEditorFocusesItsTreeAndSendsTheKeys) {
  fakes::FakeWindowsApi windows;
  windows.topWindows[L"RegEdit_RegEdit"] = kEditor;
  windows.descendants[L"SysTreeView32"] = kTree;
  sysconfig::JumpToRegistryKey(windows, L"HKEY_LOCAL_MACHINE\\A\\B");
  using C = fakes::WindowCall;
  std::vector<C> expected = {
      {L"show", kEditor, SW_SHOW}, {L"foreground", kEditor, 0}, {L"foreground", kTree, 0}, {L"focus", kTree, 0}};
  for (int i = 0; i < 31; ++i) expected.push_back({L"key", kTree, VK_LEFT});
  expected.push_back({L"key", kTree, VK_RIGHT});
  for (wchar_t c : std::wstring(L"HKEY_LOCAL_MACHINE")) expected.push_back({L"char", kTree, static_cast<uint32_t>(c)});
  expected.push_back({L"key", kTree, VK_RIGHT});
  expected.push_back({L"pause", nullptr, 750});
  expected.push_back({L"char", kTree, L'A'});
  expected.push_back({L"key", kTree, VK_RIGHT});
  expected.push_back({L"pause", nullptr, 750});
  expected.push_back({L"char", kTree, L'B'});
  EXPECT_EQ(windows.calls, expected);
  EXPECT_TRUE(windows.started.empty());
}

TEST(JumpToRegistryKey, StartsTheEditorWhenNoneRunsAndBoundsItsWait) {
  fakes::FakeWindowsApi windows;
  windows.windowsAfterStart[L"RegEdit_RegEdit"] = kEditor;
  windows.descendants[L"SysTreeView32"] = kTree;
  sysconfig::JumpToRegistryKey(windows, L"HKEY_CURRENT_USER");
  ASSERT_EQ(windows.started, std::vector<std::wstring>{L"regedit.exe"});
  ASSERT_EQ(windows.idleWaits.size(), 1u);
  EXPECT_GT(windows.idleWaits[0], 0u);
  EXPECT_LE(windows.idleWaits[0], 10000u);
  EXPECT_EQ(std::count_if(windows.calls.begin(), windows.calls.end(), [](auto& c) { return c.what == L"char"; }), 17);
}

TEST(JumpToRegistryKey, StopsQuietlyWithoutAnEditorOrATree) {
  {
    fakes::FakeWindowsApi windows;  // the editor cannot be started
    windows.startSucceeds = false;
    sysconfig::JumpToRegistryKey(windows, L"HKEY_CURRENT_USER\\Software");
    EXPECT_EQ(windows.started.size(), 1u);
    EXPECT_TRUE(windows.calls.empty());
  }
  {
    fakes::FakeWindowsApi windows;  // it starts but shows no window: a bounded look, then nothing
    sysconfig::JumpToRegistryKey(windows, L"HKEY_CURRENT_USER\\Software");
    EXPECT_TRUE(std::all_of(windows.calls.begin(), windows.calls.end(), [](auto& c) { return c.what == L"pause"; }));
    EXPECT_LE(windows.calls.size(), 50u);
  }
  {
    fakes::FakeWindowsApi windows;  // a window without a tree
    windows.topWindows[L"RegEdit_RegEdit"] = kEditor;
    sysconfig::JumpToRegistryKey(windows, L"HKEY_CURRENT_USER\\Software");
    EXPECT_TRUE(std::none_of(windows.calls.begin(), windows.calls.end(),
                             [](auto& c) { return c.what == L"key" || c.what == L"char"; }));
  }
}

// --- The system's own registry editor -------------------------------------------------------

// Reads the tree's selected item as a path of item texts from the root, through memory in the
// editor's process (the tree's item record cannot cross processes otherwise).
std::wstring SelectedTreePath(HWND tree) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(tree, &pid);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return L"<no process>";
  const SIZE_T size = sizeof(TVITEMW) + 512 * sizeof(wchar_t);
  auto* remote = static_cast<char*>(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  std::wstring path;
  DWORD_PTR item = 0;
  ::SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0, SMTO_ABORTIFHUNG, 3000, &item);
  for (int depth = 0; item && depth < 40; ++depth) {
    TVITEMW record{};
    record.mask = TVIF_TEXT | TVIF_HANDLE;
    record.hItem = reinterpret_cast<HTREEITEM>(item);
    record.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
    record.cchTextMax = 512;
    ::WriteProcessMemory(process, remote, &record, sizeof record, nullptr);
    DWORD_PTR ok = 0;
    ::SendMessageTimeoutW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 3000, &ok);
    wchar_t text[512] = {};
    ::ReadProcessMemory(process, remote + sizeof(TVITEMW), text, sizeof text - sizeof(wchar_t), nullptr);
    DWORD_PTR parent = 0;
    ::SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_PARENT, static_cast<LPARAM>(item), SMTO_ABORTIFHUNG, 3000,
                          &parent);
    // The root item (the computer) is not part of a key path.
    if (parent) path = path.empty() ? std::wstring(text) : std::wstring(text) + L"\\" + path;
    item = parent;
  }
  ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
  return path;
}

// Closes the editor this test started, and ends it when it does not go within the bound.
void CloseEditor() {
  HWND editor = ::FindWindowW(L"RegEdit_RegEdit", nullptr);
  if (!editor) return;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(editor, &pid);
  HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
  ::PostMessageW(editor, WM_CLOSE, 0, 0);
  if (process) {
    if (::WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) ::TerminateProcess(process, 1);
    ::CloseHandle(process);
  }
}

TEST(JumpToRegistryKey, DrivesTheSystemsEditorToAKeyUnderEachHive) {
  startup_test::StartupPrefix prefix;  // the keys exist
  CloseEditor();
  const std::wstring keys[] = {
      L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
      L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
  };
  // The first jump starts the editor, the second finds it running. The tree's type-ahead search
  // joins characters that come within half a second of each other: a user's menu click keeps
  // two jumps further apart than that, and so does the pause here. On a machine this loaded a
  // stall between two characters of one name can still split it; such a jump gets one more try.
  for (const std::wstring& key : keys) {
    SCOPED_TRACE(key);
    std::wstring selected;
    for (int attempt = 0; attempt < 2 && _wcsicmp(selected.c_str(), key.c_str()) != 0; ++attempt) {
      if (attempt > 0) std::printf("jump to %ls landed on %ls; once more\n", key.c_str(), selected.c_str());
      ::Sleep(1000);
      sysconfig::JumpToRegistryKey(platform::RealWindowsApi(), key);
      HWND editor = ::FindWindowW(L"RegEdit_RegEdit", nullptr);
      ASSERT_NE(editor, nullptr);
      HWND tree = platform::RealWindowsApi().FindDescendant(editor, L"SysTreeView32");
      ASSERT_NE(tree, nullptr);
      selected = SelectedTreePath(tree);
    }
    EXPECT_EQ(_wcsicmp(selected.c_str(), key.c_str()), 0) << selected;
  }
  CloseEditor();
  EXPECT_EQ(::FindWindowW(L"RegEdit_RegEdit", nullptr), nullptr);
}

}  // namespace
