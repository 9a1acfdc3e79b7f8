// Application-wide facts: title, instance, main window, the modeless windows the loop serves.
#pragma once
#include <windows.h>

#include <string>

namespace ui {

const std::wstring& ApplicationTitle();
void SetApplicationTitle(std::wstring title);

HINSTANCE Instance();

// The application's main window: owner of message boxes and dialogs.
HWND MainWindow();
void SetMainWindow(HWND hwnd);

// True once the program has begun to end: timers stop starting work.
bool Terminating();
void SetTerminating(bool terminating = true);

// Modeless windows whose keyboard navigation the message loop must serve.
void RegisterModeless(HWND hwnd);
void UnregisterModeless(HWND hwnd);
bool DispatchToModeless(MSG& msg);

// Hourglass for a scope; nested scopes keep it until the outermost ends.
class WaitCursor {
 public:
  WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor();
};

}  // namespace ui
