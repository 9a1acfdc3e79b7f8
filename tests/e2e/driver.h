// Drives the program from outside: finds its top-level windows, and reads the rows of its list
// views the way an accessibility tool does (the item record and its text buffer live in the
// list's own process).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/unique_handle.h"

namespace e2e {

struct FindArgs {
  DWORD pid;
  const wchar_t* className;
  const wchar_t* title;
  bool visibleOnly;
  HWND found;
};

inline BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM lp) {
  auto* a = reinterpret_cast<FindArgs*>(lp);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(hwnd, &owner);
  wchar_t cls[64] = L"", text[256] = L"";
  ::GetClassNameW(hwnd, cls, 64);
  ::GetWindowTextW(hwnd, text, 256);
  if (owner == a->pid && (!a->visibleOnly || ::IsWindowVisible(hwnd)) && lstrcmpW(cls, a->className) == 0 &&
      (!a->title || lstrcmpW(text, a->title) == 0)) {
    a->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The first top-level window of the process with that class (and caption, when given; shown,
// when visibleOnly), waiting up to timeoutMs for it.
inline HWND WaitForWindow(DWORD pid, const wchar_t* className, const wchar_t* title = nullptr, int timeoutMs = 10000,
                          bool visibleOnly = false) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    FindArgs args{pid, className, title, visibleOnly, nullptr};
    ::EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&args));
    if (args.found) return args.found;
    ::Sleep(50);
  }
  return nullptr;
}

class RemoteList {
 public:
  RemoteList(HWND list, DWORD pid)
      : list_(list), process_(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid)) {
    if (process_) remote_ = ::VirtualAllocEx(process_.get(), nullptr, kSize, MEM_COMMIT, PAGE_READWRITE);
  }
  RemoteList(const RemoteList&) = delete;
  RemoteList& operator=(const RemoteList&) = delete;
  ~RemoteList() {
    if (remote_) ::VirtualFreeEx(process_.get(), remote_, 0, MEM_RELEASE);
  }
  HWND hwnd() const { return list_; }
  int Count() const { return static_cast<int>(::SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }
  std::wstring Text(int row, int column) const {
    if (!remote_) return {};
    auto* text = static_cast<char*>(remote_) + sizeof(LVITEMW);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(text);
    item.cchTextMax = kChars;
    SIZE_T done = 0;
    ::WriteProcessMemory(process_.get(), remote_, &item, sizeof item, &done);
    const auto length = ::SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote_));
    std::wstring result(kChars, L'\0');
    ::ReadProcessMemory(process_.get(), text, result.data(), kChars * sizeof(wchar_t), &done);
    result.resize(length > 0 && length < kChars ? length : 0);
    return result;
  }
  int FindPid(DWORD pid) const {
    for (int row = Count() - 1; row >= 0; --row)
      if (Text(row, 3) == std::to_wstring(pid)) return row;
    return -1;
  }
  // The row's label rectangle on the screen.
  RECT ScreenRect(int row) const {
    RECT r{LVIR_LABEL, 0, 0, 0};
    SIZE_T done = 0;
    ::WriteProcessMemory(process_.get(), remote_, &r, sizeof r, &done);
    ::SendMessageW(list_, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(remote_));
    ::ReadProcessMemory(process_.get(), remote_, &r, sizeof r, &done);
    ::MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

 private:
  static constexpr int kChars = 1024;
  static constexpr SIZE_T kSize = sizeof(LVITEMW) + kChars * sizeof(wchar_t);
  HWND list_;
  platform::UniqueHandle process_;
  void* remote_ = nullptr;
};

}  // namespace e2e
