// actions_shot <output folder>: renders the process windows to BMP files for a look without
// running the program: the bottom panel showing a process, the priority dialog, and both tabs
// of the properties window, each for a sleeper.exe child it starts (found next to itself).
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/process_api.h"
#include "platform/unique_handle.h"
#include "process/change_priority_dialog.h"
#include "process/process_details.h"
#include "process/process_facts.h"
#include "process/properties_form.h"
#include "process/prompter.h"
#include "ui/app.h"
#include "save_bitmap.h"
#include "ui/bottom_panel.h"

namespace {

void Pump(int ms) {
  const DWORD end = ::GetTickCount() + ms;
  while (::GetTickCount() < end) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(20);
  }
}

bool Save(const std::wstring& path, HWND window) {
  Pump(500);
  return shot::SaveWindowPixels(path.c_str(), window);
}

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcW(h, m, w, l); }

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argc < 2) return 2;
  const std::wstring out = std::wstring(argv[1]) + L"\\";
  ::LocalFree(argv);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);
  ui::SetApplicationTitle(L"Vantorel");

  wchar_t self[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring sleeper(self);
  sleeper = sleeper.substr(0, sleeper.find_last_of(L'\\') + 1) + L"sleeper.exe";
  std::wstring command = L"\"" + sleeper + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(sleeper.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return 3;
  platform::UniqueHandle child(pi.hProcess), thread(pi.hThread);
  ::Sleep(1500);
  platform::ProcessApi& api = platform::RealProcessApi();
  process::ProcessRecord record;
  if (const auto entries = api.SnapshotProcesses())
    for (const auto& entry : *entries)
      if (entry.pid == pi.dwProcessId)
        if (auto gathered = process::GatherProcessRecord(entry, api)) record = *gathered;

  // The panel in a frame of the main window's width.
  WNDCLASSW wc{};
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ActionsShotFrame";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  ::RegisterClassW(&wc);
  HWND frame = ::CreateWindowExW(0, wc.lpszClassName, L"BottomPanel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 900,
                                 140, nullptr, nullptr, wc.hInstance, nullptr);
  ui::BottomPanel panel;
  panel.Create(frame, 13);
  RECT client;
  ::GetClientRect(frame, &client);
  ::MoveWindow(panel.hwnd(), 0, 0, client.right, ui::BottomPanel::kHeight, TRUE);
  process::ShowProcessDetails(
      panel, process::ProcessDetailsRow{record.ImageName, record.FileDescription, record.ImagePath}, api);
  Save(out + L"panel.bmp", frame);
  ::DestroyWindow(frame);

  {
    process::TChangePriorityDlg dialog(api, process::RealPrompter(), pi.dwProcessId);
    HWND box = dialog.CreateModeless(nullptr);
    ::ShowWindow(box, SW_SHOW);
    Save(out + L"priority.bmp", box);
  }

  process::TForm1 form(api);
  form.Create(nullptr);
  form.Open(record);
  Save(out + L"properties_file.bmp", form.hwnd());
  form.SelectTab(1);
  Save(out + L"properties_modules.bmp", form.hwnd());

  ::TerminateProcess(child.get(), 0);
  return 0;
}
