// The operating-system areas the program uses, one interface each, built once at start-up and
// handed to every window and page by reference (tests hand in fakes).
#pragma once

namespace platform {

class FolderApi;
class ProcessApi;
class RegistryApi;
class ShellApi;
class ShellExecApi;
class SystemApi;
class WindowsApi;

struct Services {
  ProcessApi& processes;
  ShellApi& shellInfo;
  ShellExecApi& shell;
  SystemApi& system;
  RegistryApi& registry;  // the startup tab's areas
  FolderApi& folders;
  WindowsApi& windows;
};

}  // namespace platform
