// An own-process service for the tests: once started it reports "Running" and accepts the stop
// request, after which it reports "Stopped" and ends.
//
// Arguments from the service's image path: the first is the service's name (for the control
// handler; the manager gives an own-process service whatever name it is installed under);
// "--start-delay <ms>" makes it report "Start Pending" with a rising check point for that long
// before it runs. A service nobody stops ends by itself after ten minutes.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr DWORD kLifetimeMs = 10 * 60 * 1000;
constexpr DWORD kPendingStepMs = 100;

std::wstring g_name;
DWORD g_startDelayMs = 0;
SERVICE_STATUS_HANDLE g_statusHandle = nullptr;
HANDLE g_stop = nullptr;

void Report(DWORD state, DWORD checkPoint, DWORD waitHint) {
  SERVICE_STATUS status{};
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = state;
  status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  status.dwWin32ExitCode = NO_ERROR;
  status.dwCheckPoint = checkPoint;
  status.dwWaitHint = waitHint;
  ::SetServiceStatus(g_statusHandle, &status);
}

DWORD WINAPI Handler(DWORD control, DWORD, void*, void*) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
      Report(SERVICE_STOP_PENDING, 1, 1000);
      ::SetEvent(g_stop);
      return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
      return NO_ERROR;
  }
  return ERROR_CALL_NOT_IMPLEMENTED;
}

void WINAPI ServiceMain(DWORD, wchar_t**) {
  g_statusHandle = ::RegisterServiceCtrlHandlerExW(g_name.c_str(), Handler, nullptr);
  if (!g_statusHandle) return;
  DWORD checkPoint = 1;
  Report(SERVICE_START_PENDING, checkPoint, 2 * kPendingStepMs);
  for (DWORD waited = 0; waited < g_startDelayMs; waited += kPendingStepMs) {
    ::Sleep(kPendingStepMs);
    Report(SERVICE_START_PENDING, ++checkPoint, 2 * kPendingStepMs);
  }
  Report(SERVICE_RUNNING, 0, 0);
  ::WaitForSingleObject(g_stop, kLifetimeMs);
  Report(SERVICE_STOPPED, 0, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::wcscmp(argv[i], L"--start-delay") == 0 && i + 1 < argc) {
      g_startDelayMs = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
    } else if (g_name.empty()) {
      g_name = argv[i];
    }
  }
  g_stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!g_stop) return 2;
  SERVICE_TABLE_ENTRYW table[] = {{g_name.data(), ServiceMain}, {nullptr, nullptr}};
  const BOOL ok = ::StartServiceCtrlDispatcherW(table);
  ::CloseHandle(g_stop);
  return ok ? 0 : 1;
}
