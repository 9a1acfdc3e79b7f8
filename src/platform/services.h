// The operating-system areas the program uses, one interface each, built once at start-up and
// handed to every window and page by reference (tests hand in fakes).
#pragma once

namespace platform {

class FileApi;
class LoadApi;
class ProcessApi;
class ServiceApi;
class ShellApi;
class ShellExecApi;
class SystemApi;
class TopWindowsApi;

struct Services {
  ProcessApi& processes;
  ShellApi& shellInfo;
  ShellExecApi& shell;
  SystemApi& system;
  ServiceApi& serviceControl;  // the service control manager
  TopWindowsApi& topWindows;  // the application windows list
  LoadApi& load;              // the load meters
  FileApi& files;             // deleting a process's file
};

}  // namespace platform
