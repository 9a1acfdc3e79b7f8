// What the main window needs from the rest of the program, handed in at creation so tests can
// give it fakes.
#pragma once

namespace platform {
class ProcessApi;
class SystemApi;
class ShellApi;
class ShellExecApi;
}  // namespace platform

namespace launch {
class TRunFrm;
}

namespace app {

struct MainFormServices {
  platform::ProcessApi* processes = nullptr;
  platform::SystemApi* system = nullptr;
  platform::ShellApi* shellInfo = nullptr;
  platform::ShellExecApi* shell = nullptr;
  launch::TRunFrm* runForm = nullptr;
  // False in tests that drive the window without a real notification area.
  bool trayIcon = true;
};

// The real operating system's services.
MainFormServices RealServices();

}  // namespace app
