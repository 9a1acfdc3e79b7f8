/*
 * Serves the test's fixed list of top-level windows and counts each enumeration, so a test can
 * check both what was listed and how often.
 */
#include "fakes/fake_top_windows_api.h"

namespace fakes {

logic::TopWindowFacts& FakeTopWindowsApi::Add(uint64_t handle, std::wstring title, uint32_t pid, std::wstring className) {
  logic::TopWindowFacts w;
  w.handle = handle;
  w.visible = true;
  w.title = std::move(title);
  w.className = std::move(className);
  w.processId = pid;
  windows.push_back(std::move(w));
  return windows.back();
}

std::vector<logic::TopWindowFacts> FakeTopWindowsApi::EnumerateTopLevel() {
  ++enumerations;
  return windows;
}

bool FakeTopWindowsApi::IsSameWindow(uint64_t handle, uint32_t processId) {
  // The first window with this handle decides; an unknown handle gives false.
  for (const auto& w : windows)
    if (w.handle == handle) return w.processId == processId;
  return false;
}

void FakeTopWindowsApi::Show(uint64_t handle, int command) { shows.emplace_back(handle, command); }

}  // namespace fakes
