// A child that loads the libraries named on its command line, says it is ready and waits to be
// ended: the module census counts its modules. Exit code 2: a library did not load.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  for (int i = 1; i < argc; ++i)
    if (!::LoadLibraryW(argv[i])) return 2;
  const std::wstring id = std::to_wstring(::GetCurrentProcessId());
  HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, (L"Vantorel.CensusHost.Ready." + id).c_str());
  if (ready) {
    ::SetEvent(ready);
    ::CloseHandle(ready);
  }
  HANDLE stop = ::OpenEventW(SYNCHRONIZE, FALSE, (L"Vantorel.CensusHost.Stop." + id).c_str());
  if (stop) {
    ::WaitForSingleObject(stop, INFINITE);
    ::CloseHandle(stop);
  } else {
    ::Sleep(INFINITE);
  }
  return 0;
}
