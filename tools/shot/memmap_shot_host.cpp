// Shows the memory map window over this process (the byte view, then a second one in the text
// view) and the heap walk window, and waits; window_shot.exe then takes their pictures.
#include <windows.h>
#include <commctrl.h>

#include "inspect/heap_dump_form.h"
#include "inspect/memory_dump_form.h"
#include "platform/memory_api.h"
#include "platform/process_api.h"
#include "platform/shell_api.h"
#include "platform/shell_exec.h"

namespace {

// Dispatches waiting messages for about ms milliseconds, sleeping 20 ms between rounds so the loop
// does not spin.
void Pump(DWORD ms) {
  const DWORD end = ::GetTickCount() + ms;
  MSG msg;
  while (::GetTickCount() < end) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(20);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES};
  ::InitCommonControlsEx(&icc);
  // Every window inspects this process itself, so no child has to be started.
  const DWORD self = ::GetCurrentProcessId();
  platform::Win32ShellExec shell(platform::RealShellApi());

  inspect::TMemoryDumpForm bytes(platform::RealProcessApi(), platform::RealMemoryApi(), nullptr, shell);
  bytes.Create(L"");
  bytes.OpenOnProcess(self, L"memmap_shot_host.exe");
  ::SetWindowPos(bytes.hwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  bytes.Show();
  ::SetFocus(bytes.PagesListView->hwnd());

  inspect::TMemoryDumpForm text(platform::RealProcessApi(), platform::RealMemoryApi(), nullptr, shell);
  text.Create(L"");
  text.OpenOnProcess(self, L"memmap_shot_host");
  // The second form switches to the text view, so both views can be captured at once.
  text.ViewAsText1Execute();
  ::SetWindowPos(text.hwnd(), nullptr, 20, 470, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  text.Show();

  inspect::THeapDumpForm heaps(platform::RealMemoryApi(), nullptr, shell);
  heaps.Create(L"");
  heaps.OpenOnProcess(self, L"memmap_shot_host.exe");
  ::SetWindowPos(heaps.hwnd(), nullptr, 700, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  heaps.Show();
  // The windows stay up for 20 seconds for window_shot.exe; they go when the process returns.
  Pump(20000);
  return 0;
}
