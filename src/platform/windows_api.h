// Other programs' windows: finding a window by its class, bringing it forward, sending it keys,
// and starting a program until it waits for input.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace platform {

class WindowsApi {
 public:
  virtual ~WindowsApi() = default;

  // The first top-level window of the class, any title; null when there is none.
  virtual HWND FindTopWindow(const std::wstring& className) = 0;
  // The first window of the class among all descendants of parent (children, their children,
  // ...), depth first in z-order; null when there is none.
  virtual HWND FindDescendant(HWND parent, const std::wstring& className) = 0;

  virtual void Show(HWND window, int command) = 0;
  virtual void SetForeground(HWND window) = 0;
  virtual void SetFocus(HWND window) = 0;

  // WM_KEYDOWN with the virtual key, sent (the call returns once the window handled it).
  virtual void SendKeyDown(HWND window, uint32_t virtualKey) = 0;
  // WM_CHAR with the character, a repeat count of 1 in lParam, sent.
  virtual void SendChar(HWND window, wchar_t character) = 0;
  virtual void Pause(uint32_t milliseconds) = 0;

  // Starts a program by its command line (new console, normal priority, the caller's
  // environment and folder) and waits until it is idle for input, at most waitMs. False when it
  // could not be started.
  virtual bool StartAndWaitIdle(const std::wstring& commandLine, uint32_t waitMs) = 0;
};

WindowsApi& RealWindowsApi();

}  // namespace platform
