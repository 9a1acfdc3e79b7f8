// Times one fill of the loaded-DLL list against the bare walk of the process and module
// snapshots it needs, with 50 waiting children that load the same library, and counts the
// files opened for their image base (once per file) against the module entries seen (what a
// read per entry would cost). Prints medians in microseconds.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../tests/inspect/census_hosts.h"
#include "inspect/module_census_source.h"
#include "bench_timing.h"
#include "platform/file_api.h"
#include "platform/folder_api.h"
#include "platform/load_api.h"
#include "platform/memory_api.h"
#include "platform/process_api.h"
#include "platform/registry_api.h"
#include "platform/service_api.h"
#include "platform/services.h"
#include "platform/shell_api.h"
#include "platform/shell_exec.h"
#include "platform/system_api.h"
#include "platform/top_windows_api.h"
#include "platform/windows_api.h"
#include "platform/unique_handle.h"
#include "report/global_module.h"
#include "sysconfig/dlls_page.h"
#include "ui/action.h"
#include "ui/bottom_panel.h"
#include "ui/page.h"
#include "ui/status_bar.h"

namespace {

using bench::Median;
using bench::Now;

// What the fill cannot be cheaper than: the process snapshot and every module snapshot walked.
int BareWalk() {
  // Returns -1 only when the process snapshot itself fails; otherwise it counts every module entry
  // of every process whose module snapshot could be taken.
  platform::UniqueHandle processes(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!processes) return -1;
  PROCESSENTRY32W pe{};
  pe.dwSize = sizeof pe;
  int modules = 0;
  for (BOOL more = ::Process32FirstW(processes.get(), &pe); more; more = ::Process32NextW(processes.get(), &pe)) {
    // A module snapshot asked for process id 0 describes the calling process, so skipping that
    // entry keeps this program's own modules from being counted twice.
    if (pe.th32ProcessID == 0) continue;
    platform::UniqueHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pe.th32ProcessID));
    // Processes whose module snapshot cannot be taken, such as ones that ended or refuse access,
    // add nothing to the count.
    if (!snap) continue;
    MODULEENTRY32W me{};
    me.dwSize = sizeof me;
    for (BOOL m = ::Module32FirstW(snap.get(), &me); m; m = ::Module32NextW(snap.get(), &me)) ++modules;
  }
  return modules;
}

// A timer service that never arms a timer and always reports it off, so no timed work of the page
// runs between or during the measured fills.
class NoTimers final : public ui::TimerService {
 public:
  void SetTimerEnabled(UINT_PTR, bool) override {}
  bool TimerEnabled(UINT_PTR) const override { return false; }
};

}  // namespace

int main() {
  // The common controls must be registered before the panel, status bar and page create their
  // windows.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  // Fifty children all loading the same library make the module entries repeat one file many
  // times, which is what separates one read per file from one read per entry.
  testing_support::CensusHosts hosts;
  const std::wstring library = hosts.Folder() + L"vtcensus_atbase.dll";
  for (int i = 0; i < 50; ++i)
    if (!hosts.Start({library})) {
      std::printf("could not start census_host.exe %d\n", i);
      return 1;
    }

  // The frame is never shown; it only parents the panel, the status bar and the page, whose
  // control ids are 2, 3 and 4.
  HWND frame = ::CreateWindowExW(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 900, 600, nullptr, nullptr, nullptr,
                                 nullptr);
  ui::BottomPanel panel;
  panel.Create(frame, 2);
  ui::StatusBar status;
  status.Create(frame, 3, {100});
  NoTimers timers;
  ui::BusyMark busy;
  ui::ActionList actions;
  platform::Win32ShellExec shell(platform::RealShellApi());
  // Every service is the real one, so the fill makes the same system calls the program does.
  platform::Services services{platform::RealProcessApi(),  platform::RealShellApi(),    shell,
                              platform::RealSystemApi(),   platform::RealServiceApi(),  platform::RealTopWindowsApi(),
                              platform::RealLoadApi(),     platform::RealFileApi(),     platform::RealRegistryApi(),
                              platform::RealFolderApi(),   platform::RealWindowsApi(),
                              platform::RealMemoryApi()};
  ui::PageContext context{services, panel, status, timers, busy, actions, frame};
  sysconfig::DllsPage page(context);
  page.Create(frame, 4);
  ::MoveWindow(page.Sheet(), 0, 0, 880, 500, TRUE);

  int reads = 0;
  // The reader still does the real read; the wrapper only counts each call the page makes, summed
  // over all runs.
  page.imageBaseReader = [&](const std::wstring& path) {
    ++reads;
    return report::TGlobalModule::ReadImageBase(path);
  };

  constexpr int kRuns = 15;
  std::vector<double> bare, fill, census;
  int modules = 0, rows = 0;
  // Each run times the bare walk, then a fill, then a census alone, so the fill's median can be
  // set beside both.
  for (int i = 0; i < kRuns; ++i) {  // interleaved, so drift in the system hits all alike
    double t = Now();
    modules = BareWalk();
    bare.push_back(Now() - t);
    t = Now();
    page.Refresh2Click();
    fill.push_back(Now() - t);
    // Rows and modules keep only the last run's values, which are the ones printed.
    rows = ListView_GetItemCount(page.ListView2);
    t = Now();
    // The census result is discarded; only its time is kept.
    const auto result = inspect::TakeModuleCensus(platform::RealProcessApi());
    census.push_back(Now() - t);
  }
  // Integer division over all runs: 90 reads in 15 fills gives 6 per fill.
  const int readsPerFill = reads / kRuns;
  std::printf("50 children loading vtcensus_atbase.dll; %d module entries, %d rows\n", modules, rows);
  std::printf("  bare process + module snapshot walk   %9.1f us\n", Median(bare));
  std::printf("  census (walk + image bases)           %9.1f us\n", Median(census));
  std::printf("  DLL-list fill (census + list)         %9.1f us   %.2fx the bare walk\n", Median(fill),
              Median(fill) / Median(bare));
  // The comparison figure is the module-entry count of the last bare walk.
  std::printf("  image-base file reads per fill        %9d      (one per module entry would be %d)\n", readsPerFill,
              modules);
  // The page is destroyed while its parent frame still exists.
  page.Destroy();
  ::DestroyWindow(frame);
  return 0;
}
