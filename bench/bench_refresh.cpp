// Times the process list's change check and an incremental pass against a bare walk of a
// process snapshot, with a real list view holding every running process, at two loads of
// waiting child processes. Prints medians in microseconds. Its "hold" and "churn" modes give the
// side-by-side script a steady or a changing set of child processes.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "bench_children.h"
#include "bench_timing.h"
#include "platform/process_api.h"
#include "platform/unique_handle.h"
#include "logic/process_list.h"
#include "process/process_list_source.h"
#include "process/process_list_view.h"

namespace {

using platform::UniqueHandle;

using bench::Children;
using bench::Median;
using bench::Now;
using bench::WaitUntilListed;

// What the change check cannot be cheaper than: take a snapshot and walk it.
int BareWalk() {
  UniqueHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snap) return -1;
  PROCESSENTRY32W pe{};
  pe.dwSize = sizeof pe;
  int count = 0;
  for (BOOL more = ::Process32FirstW(snap.get(), &pe); more; more = ::Process32NextW(snap.get(), &pe)) ++count;
  return count;
}

class QuietHost final : public process::ProcessListHost {
 public:
  bool SoundOption() override { return false; }
  void Beep() override {}
  void EnableScrollTimer() override {}
  void ShowHourglass() override {}
  void RestoreCursor() override {}
};

void Measure(size_t load, Children& children, process::ProcessListController& list, process::ProcessRows& rows) {
  while (children.Count() < load) {
    if (!children.Start()) {
      std::printf("could not start %ls (error %lu)\n", children.Exe().c_str(), ::GetLastError());
      return;
    }
  }
  WaitUntilListed(children.LastPid());
  ::Sleep(500);
  list.RefreshProcessList(false);  // every running process gets its row
  const int listed = rows.RowCount();

  constexpr int kRuns = 101;
  std::vector<double> bare, check, idlePass, rowWalk, redraw;
  bool changed = false;
  for (int i = 0; i < kRuns; ++i) {  // interleaved, so drift in the system hits all alike
    double t0 = Now();
    BareWalk();
    double t1 = Now();
    changed |= list.ProcessListChanged();
    double t2 = Now();
    list.RefreshProcessList(false);
    double t3 = Now();
    volatile int sum = 0;
    for (int row = rows.RowCount() - 1; row >= 0; --row) sum = sum + (rows.RowPid(row) != 0);
    double t4 = Now();
    rows.SetRedraw(false);
    rows.SetRedraw(true);
    double t5 = Now();
    rowWalk.push_back(t4 - t3);
    redraw.push_back(t5 - t4);
    bare.push_back(t1 - t0);
    check.push_back(t2 - t1);
    idlePass.push_back(t3 - t2);
  }

  constexpr int kNewRuns = 21;
  std::vector<double> newPass, newCheck, newFilePass;
  int added = 0, addedNewFile = 0;
  // One new process of a file never seen before: a fresh copy of the child program each time.
  wchar_t temp[MAX_PATH];
  const std::wstring folder(temp, ::GetTempPathW(MAX_PATH, temp));
  for (int i = 0; i < kNewRuns; ++i) {
    const std::wstring copy = folder + L"bench_child_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
                              std::to_wstring(load) + L"_" + std::to_wstring(i) + L".exe";
    if (!::CopyFileW(children.Exe().c_str(), copy.c_str(), FALSE) || !children.Start(copy)) break;
    WaitUntilListed(children.LastPid());
    ::Sleep(300);
    const int before = rows.RowCount();
    double t0 = Now();
    list.RefreshProcessList(false);
    double t1 = Now();
    if (rows.RowCount() == before + 1) ++addedNewFile;
    newFilePass.push_back(t1 - t0);
    children.EndLast();
    ::DeleteFileW(copy.c_str());
    list.RefreshProcessList(false);
  }
  // One new process whose file was seen before (the child program every child runs).
  for (int i = 0; i < kNewRuns; ++i) {
    if (!children.Start()) break;
    WaitUntilListed(children.LastPid());
    ::Sleep(300);  // let the child finish starting, which keeps the system busy meanwhile
    const int before = rows.RowCount();
    double t0 = Now();
    const bool sawNew = list.ProcessListChanged();
    double t1 = Now();
    list.RefreshProcessList(false);
    double t2 = Now();
    if (sawNew && rows.RowCount() == before + 1) ++added;
    newCheck.push_back(t1 - t0);
    newPass.push_back(t2 - t1);
    children.EndLast();
    list.RefreshProcessList(false);  // its row goes again
  }

  const double b = Median(bare), c = Median(check);
  const double bMin = *std::min_element(bare.begin(), bare.end());
  const double cMin = *std::min_element(check.begin(), check.end());
  std::printf("children %3zu, rows %3d\n", load, listed);
  std::printf("  bare snapshot walk                    %9.1f us   (fastest %.1f)\n", b, bMin);
  std::printf("  ProcessListChanged (no change)        %9.1f us   (fastest %.1f)   %.2fx the bare walk%s\n", c, cMin,
              c / b, changed ? "   (reported a change!)" : "");
  std::printf("  incremental pass, nothing new         %9.1f us\n", Median(idlePass));
  std::printf("    of which reading every row's PID    %9.1f us\n", Median(rowWalk));
  std::printf("    of which redraw off and on          %9.1f us\n", Median(redraw));
  std::printf("  ProcessListChanged (one new process)  %9.1f us\n", Median(newCheck));
  std::printf("  pass adding one process, file seen    %9.1f us   (%d of %d runs added exactly one row)\n",
              Median(newPass), added, static_cast<int>(newPass.size()));
  if (!newFilePass.empty())
    std::printf("  pass adding one process, new file     %9.1f us   (%d of %d runs added exactly one row)\n",
                Median(newFilePass), addedNewFile, static_cast<int>(newFilePass.size()));
  std::fflush(stdout);
}

}  // namespace

// "hold N SECONDS": keeps N idle children running for that long (the side-by-side script runs
// the program and the system's task manager meanwhile).
int Hold(size_t count, DWORD seconds) {
  Children children;
  while (children.Count() < count)
    if (!children.Start()) return 1;
  WaitUntilListed(children.LastPid());
  std::printf("holding %zu children\n", children.Count());
  std::fflush(stdout);
  ::Sleep(seconds * 1000);
  return 0;
}

// "churn RATE SECONDS [LIFETIME_MS]": starts RATE children a second, each ended after its
// lifetime, so a process list sees RATE arrivals and RATE departures a second once the first
// lifetime has passed. Starts run on a fixed schedule; a late start does not shift the others.
int Churn(double rate, double seconds, double lifetimeMs) {
  if (rate <= 0 || seconds <= 0 || lifetimeMs < 0) return 2;
  const double interval = 1e6 / rate, lifetime = lifetimeMs * 1000;
  Children children;
  std::deque<double> endsAt;  // one per running child, oldest first, like the children
  const double begin = Now(), stop = begin + seconds * 1e6;
  double nextStart = begin;
  size_t started = 0, failed = 0;
  std::printf("churning %.2f starts a second, lifetime %.0f ms, for %.0f s\n", rate, lifetimeMs, seconds);
  std::fflush(stdout);
  for (double now = Now(); now < stop; now = Now()) {
    while (!endsAt.empty() && endsAt.front() <= now) {
      children.EndFirst();
      endsAt.pop_front();
    }
    if (nextStart <= now) {
      if (children.Start()) {
        endsAt.push_back(Now() + lifetime);
        ++started;
      } else {
        ++failed;
      }
      nextStart += interval;
      continue;
    }
    const double next = std::min({nextStart, stop, endsAt.empty() ? stop : endsAt.front()});
    ::Sleep(static_cast<DWORD>(std::max(0.0, (next - Now()) / 1000)) + 1);
  }
  std::printf("churned %zu children in %.1f s (%zu starts failed)\n", started, (Now() - begin) / 1e6, failed);
  return failed ? 1 : 0;
}

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && std::wstring(argv[1]) == L"hold")
    return Hold(static_cast<size_t>(_wtoi(argv[2])), static_cast<DWORD>(_wtoi(argv[3])));
  if ((argc == 4 || argc == 5) && std::wstring(argv[1]) == L"churn")
    return Churn(_wtof(argv[2]), _wtof(argv[3]), argc == 5 ? _wtof(argv[4]) : 5000);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&icc);

  HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 900, 500, nullptr, nullptr, nullptr, nullptr);
  HWND listView = ::CreateWindowExW(0, WC_LISTVIEWW, L"", process::kProcessListViewStyle, 0, 0, 900, 500, parent,
                                    nullptr, nullptr, nullptr);
  process::SetUpProcessListView(listView);

  process::ListViewProcessRows rows(listView);
  process::SystemProcessSource source(platform::RealProcessApi());
  QuietHost host;
  bool busy = false;
  process::ProcessListController list(source, rows, host, busy);

  {
    Children children;
    Measure(50, children, list, rows);
    Measure(200, children, list, rows);
  }  // every child ends here

  ::DestroyWindow(parent);
  return 0;
}
