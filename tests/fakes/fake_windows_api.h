// Other programs' windows as a script: which windows exist, whether a program starts, and the
// record of every call (raising, focusing, keys, pauses) in order.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/windows_api.h"

namespace fakes {

struct WindowCall {
  std::wstring what;  // "show", "foreground", "focus", "key", "char", "pause", "start"
  HWND window = nullptr;
  uint32_t value = 0;
  bool operator==(const WindowCall&) const = default;
};

class FakeWindowsApi final : public platform::WindowsApi {
 public:
  std::map<std::wstring, HWND> topWindows;         // class -> window
  std::map<std::wstring, HWND> descendants;        // class -> window, for any parent
  std::map<std::wstring, HWND> windowsAfterStart;  // top windows that appear once a program starts
  bool startSucceeds = true;
  std::vector<std::wstring> started;  // command lines
  std::vector<uint32_t> idleWaits;    // the bound of each idle wait
  std::vector<WindowCall> calls;

  HWND FindTopWindow(const std::wstring& className) override;
  HWND FindDescendant(HWND parent, const std::wstring& className) override;
  void Show(HWND window, int command) override { calls.push_back({L"show", window, static_cast<uint32_t>(command)}); }
  void SetForeground(HWND window) override { calls.push_back({L"foreground", window, 0}); }
  void SetFocus(HWND window) override { calls.push_back({L"focus", window, 0}); }
  void SendKeyDown(HWND window, uint32_t virtualKey) override { calls.push_back({L"key", window, virtualKey}); }
  void SendChar(HWND window, wchar_t character) override {
    calls.push_back({L"char", window, static_cast<uint32_t>(character)});
  }
  void Pause(uint32_t milliseconds) override { calls.push_back({L"pause", nullptr, milliseconds}); }
  bool StartAndWaitIdle(const std::wstring& commandLine, uint32_t waitMs) override;
};

}  // namespace fakes
