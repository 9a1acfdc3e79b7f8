/*
 * Holds process-wide state for the user interface: the title, the main window, the terminating
 * flag and the list of modeless windows, all in file-scope storage. WaitCursor counts nested
 * scopes, so that only the outermost one changes and restores the cursor.
 */
#include "ui/app.h"

#include <algorithm>
#include <vector>

namespace ui {
namespace {

// Built on first call, so a caller during static initialization still finds it; its default is
// "Vantorel" until SetApplicationTitle replaces it.
std::wstring& Title() {
  static std::wstring title = L"Vantorel";
  return title;
}
HWND g_main = nullptr;
bool g_terminating = false;
std::vector<HWND>& Modeless() {
  static std::vector<HWND> windows;
  return windows;
}
int g_waitDepth = 0;
HCURSOR g_savedCursor = nullptr;

}  // namespace

const std::wstring& ApplicationTitle() { return Title(); }
void SetApplicationTitle(std::wstring title) { Title() = std::move(title); }
// This is the handle of the executable the process was started from, even when a DLL calls it.
HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }
HWND MainWindow() { return g_main; }
void SetMainWindow(HWND hwnd) { g_main = hwnd; }
bool Terminating() { return g_terminating; }
void SetTerminating(bool terminating) { g_terminating = terminating; }

void RegisterModeless(HWND hwnd) { Modeless().push_back(hwnd); }
void UnregisterModeless(HWND hwnd) {
  auto& v = Modeless();
  v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
}
bool DispatchToModeless(MSG& msg) {
  // A handle whose window is gone but was never unregistered is skipped by IsWindow. The first
  // window that takes the message ends the search.
  for (HWND hwnd : Modeless())
    if (::IsWindow(hwnd) && ::IsDialogMessageW(hwnd, &msg)) return true;
  return false;
}

WaitCursor::WaitCursor() {
  // Only the outermost scope saves the cursor it replaces.
  if (g_waitDepth++ == 0) g_savedCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}
WaitCursor::~WaitCursor() {
  // When no cursor was saved, the arrow is restored instead.
  if (--g_waitDepth == 0) ::SetCursor(g_savedCursor ? g_savedCursor : ::LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace ui
