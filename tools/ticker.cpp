// A child process for the tests that makes visible progress: it counts, about every 5 ms, in
// a 4-byte shared memory block "Vantorel.Ticker.<pid>" that a parent can read.
//
// Like sleeper.exe it sets "Vantorel.Sleeper.Ready.<pid>" once counting and ends with exit code
// 0 when "Vantorel.Sleeper.Stop.<pid>" is set (so the sleeper's test helper can drive it), and it
// ends by itself after ten minutes.
#include <windows.h>

#include <string>

int wmain() {
  const std::wstring pid = std::to_wstring(::GetCurrentProcessId());
  HANDLE stop = ::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.Sleeper.Stop." + pid).c_str());
  HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.Sleeper.Ready." + pid).c_str());
  HANDLE block = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG),
                                      (L"Vantorel.Ticker." + pid).c_str());
  if (!stop || !ready || !block) return 2;
  auto* count = static_cast<volatile LONG*>(::MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, sizeof(LONG)));
  if (!count) return 2;
  ::SetEvent(ready);
  const DWORD start = ::GetTickCount();
  while (::WaitForSingleObject(stop, 5) == WAIT_TIMEOUT && ::GetTickCount() - start < 10 * 60 * 1000)
    ::InterlockedIncrement(count);
  ::UnmapViewOfFile(const_cast<LONG*>(count));
  ::CloseHandle(block);
  ::CloseHandle(ready);
  ::CloseHandle(stop);
  return 0;
}
