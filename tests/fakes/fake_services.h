// One fake of every platform area, bundled as the program's Services for windows and pages
// built in tests.
#pragma once
#include "fakes/fake_file_api.h"
#include "fakes/fake_folder_api.h"
#include "fakes/fake_process_api.h"
#include "fakes/fake_load_api.h"
#include "fakes/fake_memory_api.h"
#include "fakes/fake_registry_api.h"
#include "fakes/fake_service_api.h"
#include "fakes/fake_shell_exec.h"
#include "fakes/fake_top_windows_api.h"
#include "fakes/fake_windows_api.h"
#include "platform/services.h"

namespace fakes {

struct FakeServices {
  FakeProcessApi processes;
  FakeSystemApi system;
  FakeShellExec shell;
  FakeServiceApi serviceControl;
  FakeTopWindowsApi topWindows;
  FakeLoadApi load;
  FakeFileApi files;
  FakeRegistryApi registry;
  FakeFolderApi folders;
  FakeWindowsApi windows;
  FakeMemoryApi memory;
  platform::Services services{processes, processes.shell, shell,    system,  serviceControl, topWindows,
                              load,      files,           registry, folders, windows, memory};
};

}  // namespace fakes
