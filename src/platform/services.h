// The operating-system areas the program uses, one interface each, built once at start-up and
// handed to every window and page by reference (tests hand in fakes).
#pragma once
#include "platform/load_api.h"
#include "platform/top_windows_api.h"

namespace platform {

class ProcessApi;
class ServiceApi;
class ShellApi;
class ShellExecApi;
class SystemApi;

struct Services {
  ProcessApi& processes;
  ShellApi& shellInfo;
  ShellExecApi& shell;
  SystemApi& system;
  ServiceApi& serviceControl;  // the service control manager
  // The application-window list's and the load meters' areas; the running system's unless a
  // test hands in its own.
  TopWindowsApi& topWindows = RealTopWindowsApi();
  LoadApi& load = RealLoadApi();
};

}  // namespace platform
