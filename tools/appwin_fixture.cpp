// A child for the application-window tests: it opens top-level windows of every kind the list
// must tell apart, all titled "<tag> ...", where <tag> is its first argument:
//   "<tag> normal"          an ordinary window (listed)
//   "<tag> tool"            a tool window (not listed)
//   "<tag> owned"           a window owned by "normal" (not listed)
//   "<tag> child"           a child window inside "normal" (no top-level window at all)
//   "<tag> hidden"          an invisible window (not listed)
//   "<tag> twin", twice     two windows with one title (both listed)
//   "<tag> Target", then "<tag> Target (decoy)" above it in the Z order (both listed)
// Then it sets the manual-reset event "Vantorel.AppWin.Ready.<pid>" and runs until it is
// ended, or by itself after ten minutes, so a crashed test leaves no orphan.
// With "--spin <seconds>" it opens no window and keeps one processor busy for that long (a
// load for the processor meters to see).
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr UINT_PTR kLifetimeTimer = 1;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && wp == kLifetimeTimer) ::PostQuitMessage(0);
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

HWND Open(const std::wstring& title, DWORD exStyle, DWORD style, HWND parent, bool show, int y) {
  HWND hwnd = ::CreateWindowExW(exStyle, L"VantorelAppWinFixture", title.c_str(), style, 40, y, 260, 120, parent,
                                nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (hwnd && show) ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  return hwnd;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc > 2 && std::wstring(argv[1]) == L"--spin") {
    const ULONGLONG end = ::GetTickCount64() + 1000ull * std::wcstoul(argv[2], nullptr, 10);
    volatile unsigned long long work = 0;
    while (::GetTickCount64() < end) work = work + 1;
    return 0;
  }
  const std::wstring tag = argc > 1 ? argv[1] : L"Fixture";
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"VantorelAppWinFixture";
  ::RegisterClassW(&wc);

  const DWORD top = WS_OVERLAPPEDWINDOW;
  HWND normal = Open(tag + L" normal", 0, top, nullptr, true, 20);
  Open(tag + L" tool", WS_EX_TOOLWINDOW, top, nullptr, true, 60);
  Open(tag + L" owned", 0, top, normal, true, 100);
  Open(tag + L" child", 0, WS_CHILD | WS_VISIBLE, normal, false, 0);
  Open(tag + L" hidden", 0, top, nullptr, false, 140);
  Open(tag + L" twin", 0, top, nullptr, true, 180);
  Open(tag + L" twin", 0, top, nullptr, true, 220);
  HWND target = Open(tag + L" Target", 0, top, nullptr, true, 260);
  HWND decoy = Open(tag + L" Target (decoy)", 0, top, nullptr, true, 300);
  // The decoy lies above the target, so a search by title in Z order meets it first.
  ::SetWindowPos(decoy, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetWindowPos(target, decoy, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetTimer(normal, kLifetimeTimer, 10 * 60 * 1000, nullptr);

  const std::wstring pid = std::to_wstring(::GetCurrentProcessId());
  HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.AppWin.Ready." + pid).c_str());
  if (ready) ::SetEvent(ready);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (ready) ::CloseHandle(ready);
  return 0;
}
