// Services of the tests' own in the Wine prefix's service control manager: created with the
// system's calls, stopped and deleted again when the object goes (also after a failed test).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/unique_handle.h"

namespace testing_support {

// Every test service's name starts with this, so leftovers of an aborted run can be found.
inline constexpr wchar_t kTestServicePrefix[] = L"VantorelTest";

class TestServices {
 public:
  TestServices();
  ~TestServices();
  TestServices(const TestServices&) = delete;
  TestServices& operator=(const TestServices&) = delete;

  // Creates a demand-start service; false when the manager refuses.
  bool Create(const std::wstring& name, const std::wstring& displayName, DWORD type, const std::wstring& binaryPath);
  // The current state and start type as the manager reports them (0 when unreadable).
  DWORD State(const std::wstring& name) const;
  DWORD StartType(const std::wstring& name) const;
  bool Exists(const std::wstring& name) const;

  // tools/test_service.exe next to the test program, quoted, with its arguments.
  static std::wstring ServiceProgram(const std::wstring& arguments);
  // Stops and deletes every service whose name starts with the prefix.
  static void RemoveLeftovers();

 private:
  static void StopAndDelete(SC_HANDLE manager, const std::wstring& name);
  platform::UniqueScHandle manager_;
  std::vector<std::wstring> created_;
};

}  // namespace testing_support
