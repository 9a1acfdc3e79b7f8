// One fake of every platform area, bundled as the program's Services for windows and pages
// built in tests.
#pragma once
#include "fakes/fake_memory_api.h"
#include "fakes/fake_process_api.h"
#include "fakes/fake_shell_exec.h"
#include "platform/services.h"

namespace fakes {

struct FakeServices {
  FakeProcessApi processes;
  FakeSystemApi system;
  FakeShellExec shell;
  FakeMemoryApi memory;
  platform::Services services{processes, processes.shell, shell, system, memory};
};

}  // namespace fakes
