// actions_shot <output folder> [program]: renders the process windows to BMP files for a look
// without running the program: the bottom panel showing a process, the priority dialog, and
// both tabs of the properties window, each for a sleeper.exe child it starts (found next to
// itself). With "program" it starts vantorel.exe instead, selects the sleeper's row with the
// keyboard and saves the main window (panel.bmp) and the row's popup menu (popup.bmp).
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

void Key(WORD vk, bool shift = false) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD key, DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = flags;
    inputs.push_back(in);
  };
  if (shift) add(VK_SHIFT, 0);
  add(vk, 0);
  add(vk, KEYEVENTF_KEYUP);
  if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  ::Sleep(400);
}

bool Started(const wchar_t* path, PROCESS_INFORMATION& pi) {
  std::wstring command = L"\"" + std::wstring(path) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (!::CreateProcessW(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  ::CloseHandle(pi.hThread);
  return true;
}

// The program with the sleeper's row selected, and its popup menu.
int ShootProgram(const std::wstring& out, const std::wstring& folder) {
  PROCESS_INFORMATION program{}, sleeper{};
  if (!Started((folder + L"vantorel.exe").c_str(), program)) return 3;
  platform::UniqueHandle programHandle(program.hProcess);
  HWND main = nullptr;
  for (int i = 0; i < 100 && !main; ++i, ::Sleep(100)) main = ::FindWindowW(L"Vantorel.TMainForm", nullptr);
  if (!main) return 4;
  ::Sleep(1500);
  if (!Started((folder + L"sleeper.exe").c_str(), sleeper)) return 3;
  platform::UniqueHandle sleeperHandle(sleeper.hProcess);
  ::Sleep(4500);  // two ticks of the list's timer, and its scroll to the end
  ::SetForegroundWindow(main);
  ::Sleep(300);
  Key(VK_END);  // the list has the focus: the newest row, the sleeper's
  Save(out + L"program.bmp", main);
  Key(VK_F10, true);  // the popup menu of the focused row
  HWND menu = nullptr;
  for (int i = 0; i < 30 && !menu; ++i, ::Sleep(100)) menu = ::FindWindowW(L"#32768", nullptr);
  if (menu) Save(out + L"popup.bmp", menu);
  Key(VK_ESCAPE);
  ::TerminateProcess(sleeperHandle.get(), 0);
  ::TerminateProcess(programHandle.get(), 0);
  return menu ? 0 : 5;
}

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcW(h, m, w, l); }

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argc < 2) return 2;
  const std::wstring out = std::wstring(argv[1]) + L"\\";
  const bool program = argc >= 3 && std::wstring(argv[2]) == L"program";
  ::LocalFree(argv);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);
  ui::SetApplicationTitle(L"Vantorel");

  wchar_t self[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self);
  folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
  if (program) return ShootProgram(out, folder);
  const std::wstring sleeper = folder + L"sleeper.exe";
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
