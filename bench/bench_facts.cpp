// What each fact of a new process row costs: the median time of every call the row's own facts
// take, over idle children read one after the other. Prints microseconds.
// Usage: bench_facts.exe [children (20)]
#include <windows.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "bench_children.h"
#include "bench_timing.h"
#include "platform/process_api.h"
#include "process/process_facts.h"

namespace {

using bench::Median;
using bench::Now;

// One measured call: its label and one time per child it was taken for.
struct Step {
  const char* label;
  std::vector<double> samples = {};
};

// Reads the clock before and after the call, so the sample includes the std::function call itself.
double Time(const std::function<void()>& call) {
  const double start = Now();
  call();
  return Now() - start;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // _wtoi gives 0 for a non-numeric argument, which starts no children.
  const int count = argc > 1 ? _wtoi(argv[1]) : 20;
  bench::Children children;
  std::vector<DWORD> pids;
  // Starting stops at the first failure; only started children have pids to read.
  for (int i = 0; i < count && children.Start(); ++i) pids.push_back(children.LastPid());
  for (DWORD pid : pids) bench::WaitUntilListed(pid);
  platform::ProcessApi& api = platform::RealProcessApi();
  // The result is not checked; the benchmark runs with or without the privilege.
  api.SetPrivilege(platform::kDebugPrivilege, true);

  Step open{"open (query + read)"}, memory{"memory counters"}, times{"times"}, owner{"owner (token, account)"},
      path{"main module file name"}, whole{"every own fact of the row"};
  // One memo for every child and for both the owner and the whole-row steps, so account lookups
  // can be shared across children and steps.
  process::AccountMemo accounts;
  for (DWORD pid : pids) {
    std::unique_ptr<platform::OpenedProcess> opened;
    open.samples.push_back(
        Time([&] { opened = api.Open(pid, platform::kProcessQueryInformation | platform::kProcessVmRead); }));
    // A child that cannot be opened adds only an open sample, so the steps can hold different
    // numbers of samples.
    if (!opened) continue;
    memory.samples.push_back(Time([&] { process::QueryProcessMemoryText(*opened); }));
    times.samples.push_back(Time([&] { opened->QueryTimes(); }));
    owner.samples.push_back(Time([&] { process::QueryProcessOwner(*opened, api, &accounts); }));
    path.samples.push_back(Time([&] { opened->MainModuleFileName(1024); }));
    platform::ProcessEntry entry{pid, ::GetCurrentProcessId(), 1, 8, L"bench_child.exe"};
    whole.samples.push_back(Time([&] { process::GatherOwnFacts(entry, api, &accounts); }));
  }
  std::printf("%zu children\n", pids.size());
  // Steps with no samples, because no child could be opened, print nothing.
  for (const Step* step : {&open, &memory, &times, &owner, &path, &whole})
    if (!step->samples.empty()) std::printf("  %-28s %9.1f us\n", step->label, Median(step->samples));
  return 0;
}
