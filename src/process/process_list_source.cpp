#include "process/process_list_source.h"

#include <algorithm>
#include <thread>

namespace process {
namespace {

constexpr size_t kReadAheadFrom = 16;  // fewer new processes are read one by one
constexpr size_t kReadAheadThreads = 4;

}  // namespace

std::optional<std::vector<platform::ProcessEntry>> SystemProcessSource::Snapshot() { return api_.SnapshotProcesses(); }

void SystemProcessSource::EnablePrivilegeOnce() {
  // Once per pass: a termination between passes drops the privilege, so each pass takes it again.
  if (privilegeEnabled_) return;
  api_.SetPrivilege(platform::kDebugPrivilege, true);
  privilegeEnabled_ = true;
}

void SystemProcessSource::Prepare(const std::vector<platform::ProcessEntry>& pending) {
  if (pending.size() < kReadAheadFrom || !api_.ConcurrentQueries()) return;
  EnablePrivilegeOnce();
  struct Slot {
    bool read = false;  // false: left to Gather (the worker stopped on an error)
    std::optional<ProcessRecord> record;
  };
  std::vector<Slot> slots(pending.size());
  const size_t threadCount = std::min(kReadAheadThreads, pending.size() / (kReadAheadFrom / 2));
  std::vector<std::thread> workers;
  workers.reserve(threadCount);
  auto readEvery = [&](size_t first) {
    AccountMemo accounts;
    try {
      for (size_t i = first; i < pending.size(); i += threadCount) {
        slots[i].record = GatherOwnFacts(pending[i], api_, &accounts);
        slots[i].read = true;
      }
    } catch (...) {
      // What this worker had not read yet is read again on the window's thread, where an
      // error is reported.
    }
  };
  try {
    for (size_t first = 0; first < threadCount; ++first) workers.emplace_back(readEvery, first);
  } catch (...) {
    // No thread to be had: the slots of the workers that did not start are read by Gather.
  }
  for (std::thread& worker : workers) worker.join();
  for (size_t i = 0; i < pending.size(); ++i)
    if (slots[i].read) readAhead_.emplace(pending[i].pid, std::move(slots[i].record));
}

std::optional<ProcessRecord> SystemProcessSource::Gather(const platform::ProcessEntry& entry) {
  EnablePrivilegeOnce();
  if (auto ahead = readAhead_.find(entry.pid); ahead != readAhead_.end()) {
    std::optional<ProcessRecord> record = std::move(ahead->second);
    readAhead_.erase(ahead);
    if (record) AddFileFacts(*record, api_, &fileFacts_);
    return record;
  }
  return GatherProcessRecordWithPrivilege(entry, api_, {&fileFacts_, &accounts_});
}

}  // namespace process
