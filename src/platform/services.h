// The operating-system areas the program uses, one interface each, built once at start-up and
// handed to every window and page by reference (tests hand in fakes).
#pragma once

namespace platform {

class FileApi;
class FolderApi;
class LoadApi;
class MemoryApi;
class ProcessApi;
class RegistryApi;
class ServiceApi;
class ShellApi;
class ShellExecApi;
class SystemApi;
class TopWindowsApi;
class WindowsApi;

struct Services {
  ProcessApi& processes;
  ShellApi& shellInfo;
  ShellExecApi& shell;
  SystemApi& system;
  ServiceApi& serviceControl;  // the service control manager
  TopWindowsApi& topWindows;  // the application windows list
  LoadApi& load;              // the load meters
  FileApi& files;             // deleting a process's file
  RegistryApi& registry;      // the startup tab's areas
  FolderApi& folders;
  WindowsApi& windows;
  MemoryApi& memory;          // memory maps and heap walks of other processes
};

}  // namespace platform
