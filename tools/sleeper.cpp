// A child process for the tests: it sleeps until it is told to stop.
//
// On start it loads version.dll and psapi.dll, starts two extra threads that wait with it,
// and then sets the manual-reset event "Vantorel.Sleeper.Ready.<pid>". It ends with exit
// code 0 once the manual-reset event "Vantorel.Sleeper.Stop.<pid>" is set (<pid> is its own
// process ID in decimal). Both events are created if the parent has not made them already;
// a parent that starts it suspended can create them first and wait for "Ready" without a race.
// A sleeper nobody stops ends by itself after ten minutes, so a crashed test leaves no orphan.
#include <windows.h>

#include <string>

namespace {

constexpr DWORD kLifetimeMs = 10 * 60 * 1000;

DWORD WINAPI Wait(void* stop) {
  ::WaitForSingleObject(static_cast<HANDLE>(stop), kLifetimeMs);
  return 0;
}

}  // namespace

int wmain() {
  const std::wstring pid = std::to_wstring(::GetCurrentProcessId());
  HANDLE stop = ::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.Sleeper.Stop." + pid).c_str());
  HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.Sleeper.Ready." + pid).c_str());
  if (!stop || !ready) return 2;
  ::LoadLibraryW(L"version.dll");
  ::LoadLibraryW(L"psapi.dll");
  HANDLE threads[2] = {::CreateThread(nullptr, 0, Wait, stop, 0, nullptr),
                       ::CreateThread(nullptr, 0, Wait, stop, 0, nullptr)};
  ::SetEvent(ready);
  ::WaitForSingleObject(stop, kLifetimeMs);
  ::WaitForMultipleObjects(2, threads, TRUE, 5000);
  for (HANDLE t : threads) ::CloseHandle(t);
  ::CloseHandle(ready);
  ::CloseHandle(stop);
  return 0;
}
