// Start-up of vantorel.exe beside the system's task manager with N idle children alive: the
// time from CreateProcess to the program's first visible top-level window, and to its process
// list holding the children and a few more rows. Runs alternate between the two programs.
// Usage: bench_startup.exe [children (200)] [runs each (3)] [extra rows (5)]; with BENCH_TRACE
// set in the environment it also prints each change of the row count (-1: no answer).
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "bench_children.h"
#include "bench_timing.h"
#include "platform/top_windows_api.h"
#include "platform/unique_handle.h"

namespace {

using bench::Now;
using platform::UniqueHandle;

constexpr DWORD kPollMs = 10;
constexpr double kGiveUpUs = 120e6;

struct Program {
  const char* label;
  std::wstring commandLine;
  std::wstring imageName;  // as process snapshots name it
};

// Whether any running process has this image name.
bool AnyRunning(const std::wstring& imageName) {
  UniqueHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snap) return false;
  PROCESSENTRY32W pe{};
  pe.dwSize = sizeof pe;
  for (BOOL more = ::Process32FirstW(snap.get(), &pe); more; more = ::Process32NextW(snap.get(), &pe))
    if (_wcsicmp(pe.szExeFile, imageName.c_str()) == 0) return true;
  return false;
}

bool WaitNoneRunning(const std::wstring& imageName) {
  for (int i = 0; i < 1000; ++i) {
    if (!AnyRunning(imageName)) return true;
    ::Sleep(10);
  }
  return false;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
  std::vector<HWND> own;
  for (const logic::TopWindowFacts& w : platform::RealTopWindowsApi().EnumerateTopLevel())
    if (w.processId == pid) own.push_back(reinterpret_cast<HWND>(static_cast<uintptr_t>(w.handle)));
  return own;
}

// Visible and of some size: an application window kept at zero size for the taskbar is not it.
bool Shown(HWND window) {
  RECT r{};
  return ::IsWindowVisible(window) && ::GetWindowRect(window, &r) && r.right > r.left && r.bottom > r.top;
}

BOOL CALLBACK NoteListItems(HWND child, LPARAM param) {
  wchar_t name[32];
  if (::GetClassNameW(child, name, 32) && std::wcscmp(name, WC_LISTVIEWW) == 0) {
    DWORD_PTR items = 0;
    int& most = *reinterpret_cast<int*>(param);
    if (::SendMessageTimeoutW(child, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &items) &&
        static_cast<int>(items) > most)
      most = static_cast<int>(items);
  }
  return TRUE;
}

// The most items any list view inside the program's top-level windows holds; -1 when it has
// no list view yet. Asks with a timeout so a busy program delays the poll, never hangs it.
int MostListItems(DWORD pid) {
  int most = -1;
  for (HWND top : TopLevelWindows(pid)) ::EnumChildWindows(top, NoteListItems, reinterpret_cast<LPARAM>(&most));
  return most;
}

// A started program, ended (and waited for) when it goes out of scope.
class RunningProgram {
 public:
  explicit RunningProgram(PROCESS_INFORMATION pi) : process_(pi.hProcess), thread_(pi.hThread), pid_(pi.dwProcessId) {}
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram() {
    ::TerminateProcess(process_.get(), 0);
    ::WaitForSingleObject(process_.get(), 30000);
  }
  DWORD Pid() const { return pid_; }
  bool Exited() const { return ::WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }

 private:
  UniqueHandle process_;
  UniqueHandle thread_;
  DWORD pid_;
};

struct Sample {
  std::optional<double> window;  // microseconds from CreateProcess
  std::optional<double> filled;
  int rows = -1;  // list items when filled, or the most seen before giving up
};

Sample Run(const Program& program, int wantRows) {
  Sample sample;
  if (!WaitNoneRunning(program.imageName)) {
    std::printf("  %s: an earlier copy is still running; run skipped\n", program.label);
    return sample;
  }
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring commandLine = program.commandLine;
  const double start = Now();
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::printf("  %s: could not start (error %lu)\n", program.label, ::GetLastError());
    return sample;
  }
  RunningProgram running(pi);
  for (double now = Now(); now - start < kGiveUpUs && !running.Exited(); now = Now()) {
    bool shown = false;
    for (HWND top : TopLevelWindows(running.Pid())) shown |= Shown(top);
    if (shown) {
      sample.window = now - start;
      break;
    }
    ::Sleep(kPollMs);
  }
  if (!sample.window) {
    std::printf("  %s: no window%s\n", program.label, running.Exited() ? " (it exited)" : "");
    return sample;
  }
  // A busy program answers the count late; the time is taken when the answer arrives.
  const bool trace = _wgetenv(L"BENCH_TRACE") != nullptr;
  for (int last = -2; Now() - start < kGiveUpUs && !running.Exited(); ::Sleep(kPollMs)) {
    const int rows = MostListItems(running.Pid());
    const double now = Now();
    if (trace && rows != last) std::printf("    %8.1f ms: %d rows\n", (now - start) / 1000, rows);
    last = rows;
    if (rows > sample.rows) sample.rows = rows;
    if (rows >= wantRows) {
      sample.filled = now - start;
      break;
    }
  }
  return sample;
}

void PrintRun(int run, const Program& program, const Sample& s) {
  std::printf("  run %d %-12s window %8.1f ms   list %d rows at %8.1f ms\n", run, program.label,
              s.window ? *s.window / 1000 : -1.0, s.rows, s.filled ? *s.filled / 1000 : -1.0);
  std::fflush(stdout);
}

std::optional<double> MedianMs(const std::vector<Sample>& samples, std::optional<double> Sample::*field) {
  std::vector<double> values;
  for (const Sample& s : samples)
    if (s.*field) values.push_back(*(s.*field) / 1000);
  if (values.size() != samples.size() || values.empty()) return std::nullopt;
  return bench::Median(values);
}

void PrintFigure(const char* what, std::optional<double> v, std::optional<double> t) {
  if (v && t)
    std::printf("%s: vantorel %.1f ms, task manager %.1f ms, ratio %.2f\n", what, *v, *t, *v / *t);
  else
    std::printf("%s: not measured (a run failed)\n", what);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int count = argc > 1 ? _wtoi(argv[1]) : 200;
  const int runs = argc > 2 ? _wtoi(argv[2]) : 3;
  const int extra = argc > 3 ? _wtoi(argv[3]) : 5;
  if (count < 0 || runs < 1 || extra < 0) {
    std::printf("usage: bench_startup.exe [children (200)] [runs each (3)] [extra rows (5)]\n");
    return 2;
  }
  const Program programs[] = {
      {"vantorel", L"\"" + bench::OwnFolder() + L"vantorel.exe\"", L"vantorel.exe"},
      {"task manager", L"taskmgr.exe", L"taskmgr.exe"},
  };

  bench::Children children;
  while (static_cast<int>(children.Count()) < count) {
    if (!children.Start()) {
      std::printf("could not start %ls (error %lu)\n", children.Exe().c_str(), ::GetLastError());
      return 1;
    }
  }
  if (count > 0) bench::WaitUntilListed(children.LastPid());
  const int wantRows = count + extra;
  std::printf("children %d, list counted full at %d rows, %d runs each, alternating\n", count, wantRows, runs);
  std::fflush(stdout);

  std::vector<Sample> samples[2];
  for (int run = 1; run <= runs; ++run) {
    for (int p = 0; p < 2; ++p) {
      samples[p].push_back(Run(programs[p], wantRows));
      PrintRun(run, programs[p], samples[p].back());
    }
  }
  PrintFigure("first window (median)", MedianMs(samples[0], &Sample::window), MedianMs(samples[1], &Sample::window));
  PrintFigure("list filled  (median)", MedianMs(samples[0], &Sample::filled), MedianMs(samples[1], &Sample::filled));
  return 0;
}
