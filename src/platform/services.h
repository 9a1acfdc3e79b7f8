// The operating-system areas the program uses, one interface each, built once at start-up and
// handed to every window and page by reference (tests hand in fakes).
#pragma once
#include "platform/folder_api.h"
#include "platform/registry_api.h"
#include "platform/windows_api.h"

namespace platform {

class ProcessApi;
class ShellApi;
class ShellExecApi;
class SystemApi;

struct Services {
  ProcessApi& processes;
  ShellApi& shellInfo;
  ShellExecApi& shell;
  SystemApi& system;
  // The startup tab's areas; the running system's unless a test hands in its own.
  RegistryApi& registry = RealRegistryApi();
  FolderApi& folders = RealFolderApi();
  WindowsApi& windows = RealWindowsApi();
};

}  // namespace platform
