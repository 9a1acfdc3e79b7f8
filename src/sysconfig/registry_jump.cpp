#include "sysconfig/registry_jump.h"

#include "logic/startup_rules.h"
#include "platform/windows_api.h"

namespace sysconfig {
namespace {

// After the idle wait the main window may still be on its way; look a little longer, bounded.
constexpr int kWindowPolls = 20;
constexpr uint32_t kWindowPollMs = 100;

}  // namespace

void JumpToRegistryKey(platform::WindowsApi& windows, const std::wstring& displayPath) {
  HWND editor = windows.FindTopWindow(kRegeditClass);
  if (!editor) {
    if (!windows.StartAndWaitIdle(L"regedit.exe", kRegeditIdleWaitMs)) return;
    for (int i = 0; i < kWindowPolls && !(editor = windows.FindTopWindow(kRegeditClass)); ++i)
      windows.Pause(kWindowPollMs);
    if (!editor) return;
  }
  windows.Show(editor, SW_SHOW);
  windows.SetForeground(editor);
  // The tree need not be a direct child of the main window.
  HWND tree = windows.FindDescendant(editor, L"SysTreeView32");
  if (!tree) return;
  windows.SetForeground(tree);
  windows.SetFocus(tree);
  for (const logic::JumpStep& step : logic::RegistryJumpSteps(displayPath)) {
    switch (step.kind) {
      case logic::JumpStep::Kind::KeyDown:
        windows.SendKeyDown(tree, step.value);
        break;
      case logic::JumpStep::Kind::Char:
        windows.SendChar(tree, static_cast<wchar_t>(step.value));
        break;
      case logic::JumpStep::Kind::Pause:
        windows.Pause(step.value);
        break;
    }
  }
}

}  // namespace sysconfig
