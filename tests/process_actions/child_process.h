// Children for the process-action tests: tools/ programs (or copies of them at other paths)
// started through the sleeper's helper, the ticker's count, and stopping a process by its PID.
// Header-only, for the end-to-end tests too.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/sleeper_child.h"
#include "platform/unique_handle.h"

namespace actions_test {

using Child = testing_support::SleeperChild;

inline std::wstring Tool(const wchar_t* name) { return testing_support::TestProgramFolder() + name; }

// Reads the count a ticker.exe child keeps in its shared memory block.
class TickerCount {
 public:
  explicit TickerCount(uint32_t pid)
      : block_(::OpenFileMappingW(FILE_MAP_READ, FALSE, (L"Vantorel.Ticker." + std::to_wstring(pid)).c_str())) {
    if (block_) view_ = static_cast<volatile LONG*>(::MapViewOfFile(block_.get(), FILE_MAP_READ, 0, 0, sizeof(LONG)));
  }
  TickerCount(const TickerCount&) = delete;
  TickerCount& operator=(const TickerCount&) = delete;
  ~TickerCount() {
    if (view_) ::UnmapViewOfFile(const_cast<LONG*>(view_));
  }
  LONG Now() const { return view_ ? *view_ : 0; }

 private:
  platform::UniqueHandle block_;
  volatile LONG* view_ = nullptr;
};

// Asks a sleeper this test did not start itself (one the program restarted) to end, and ends
// it when it does not; true when it ended on being asked.
inline bool StopSleeper(uint32_t pid) {
  platform::UniqueHandle stop(
      ::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.Sleeper.Stop." + std::to_wstring(pid)).c_str()));
  platform::UniqueHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid));
  ::SetEvent(stop.get());
  if (::WaitForSingleObject(process.get(), 10000) == WAIT_OBJECT_0) return true;
  ::TerminateProcess(process.get(), 3);
  return false;
}

}  // namespace actions_test
