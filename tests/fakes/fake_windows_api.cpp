/*
 * Window look-ups read the test's class maps, and a successful start adds the scripted windows so
 * later look-ups find them.
 */
#include "fakes/fake_windows_api.h"

namespace fakes {

HWND FakeWindowsApi::FindTopWindow(const std::wstring& className) {
  auto it = topWindows.find(className);
  return it == topWindows.end() ? nullptr : it->second;
}

HWND FakeWindowsApi::FindDescendant(HWND parent, const std::wstring& className) {
  auto it = descendants.find(className);
  // A null parent finds nothing, whatever class is asked.
  return parent && it != descendants.end() ? it->second : nullptr;
}

bool FakeWindowsApi::StartAndWaitIdle(const std::wstring& commandLine, uint32_t waitMs) {
  started.push_back(commandLine);
  idleWaits.push_back(waitMs);
  if (!startSucceeds) return false;
  // Overwrites any earlier window of the same class.
  for (const auto& [name, window] : windowsAfterStart) topWindows[name] = window;
  return true;
}

}  // namespace fakes
