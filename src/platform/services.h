// The operating-system areas the program uses, one interface each, built once at start-up and
// handed to every window and page by reference (tests hand in fakes).
#pragma once

namespace platform {

class MemoryApi;
class ProcessApi;
class ShellApi;
class ShellExecApi;
class SystemApi;

struct Services {
  ProcessApi& processes;
  ShellApi& shellInfo;
  ShellExecApi& shell;
  SystemApi& system;
  MemoryApi& memory;
};

}  // namespace platform
