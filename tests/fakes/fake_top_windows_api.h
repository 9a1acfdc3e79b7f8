// A scripted desktop: the top-level windows a test lists, and the show commands asked of them.
#pragma once
#include <utility>
#include <vector>

#include "platform/top_windows_api.h"

namespace fakes {

class FakeTopWindowsApi : public platform::TopWindowsApi {
 public:
  std::vector<logic::TopWindowFacts> windows;   // enumeration order
  std::vector<std::pair<uint64_t, int>> shows;  // (handle, command) in call order
  int enumerations = 0;

  // Adds a visible application window.
  logic::TopWindowFacts& Add(uint64_t handle, std::wstring title, uint32_t pid, std::wstring className = L"Cls");

  std::vector<logic::TopWindowFacts> EnumerateTopLevel() override;
  bool IsSameWindow(uint64_t handle, uint32_t processId) override;
  void Show(uint64_t handle, int command) override;
};

}  // namespace fakes
