#include "process/process_list_source.h"

#include <algorithm>
#include <thread>
#include <unordered_map>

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

// What each process tells of itself, read on several threads. A slot left unread (its worker
// stopped on an error, or no thread could be had) is read again on the window's thread, where
// an error is reported.
std::vector<SystemProcessSource::Slot> SystemProcessSource::ReadSideBySide(
    const std::vector<platform::ProcessEntry>& entries, platform::ProcessApi& api) {
  std::vector<Slot> slots(entries.size());
  const size_t threadCount = std::max<size_t>(1, std::min(kReadAheadThreads, entries.size() / (kReadAheadFrom / 2)));
  std::vector<std::thread> workers;
  workers.reserve(threadCount);
  auto readEvery = [&](size_t first) {
    AccountMemo accounts;
    try {
      for (size_t i = first; i < entries.size(); i += threadCount) {
        slots[i].record = GatherOwnFacts(entries[i], api, &accounts);
        slots[i].read = true;
      }
    } catch (...) {
      // The rest of this worker's slots stay unread.
    }
  };
  try {
    for (size_t first = 0; first < threadCount; ++first) workers.emplace_back(readEvery, first);
  } catch (...) {
    // No thread to be had: the slots of the workers that did not start stay unread.
  }
  for (std::thread& worker : workers) worker.join();
  return slots;
}

SystemProcessSource::~SystemProcessSource() {
  if (early_ && early_->thread.joinable()) early_->thread.join();
}

void SystemProcessSource::ReadAheadInBackground() {
  if (early_ || !api_.ConcurrentQueries()) return;
  auto snapshot = api_.SnapshotProcesses();
  if (!snapshot || snapshot->size() < kReadAheadFrom) return;
  api_.SetPrivilege(platform::kDebugPrivilege, true);
  auto early = std::make_unique<EarlyRead>();
  early->entries = std::move(*snapshot);
  EarlyRead& read = *early;
  try {
    read.thread = std::thread([&read, &api = api_] { read.slots = ReadSideBySide(read.entries, api); });
  } catch (...) {
    return;  // no thread to be had: the first pass reads as usual
  }
  early_ = std::move(early);
}

std::vector<platform::ProcessEntry> SystemProcessSource::TakeEarlyRead(
    const std::vector<platform::ProcessEntry>& pending) {
  if (!early_) return pending;
  const std::unique_ptr<EarlyRead> early = std::move(early_);
  if (early->thread.joinable()) early->thread.join();
  std::unordered_map<uint32_t, size_t> byPid;
  for (size_t i = 0; i < early->entries.size(); ++i) byPid.emplace(early->entries[i].pid, i);
  std::vector<platform::ProcessEntry> rest;
  for (const platform::ProcessEntry& entry : pending) {
    const auto found = byPid.find(entry.pid);
    // Read for the same process only: a PID taken again by another program is read afresh.
    const bool same = found != byPid.end() && found->second < early->slots.size() && early->slots[found->second].read &&
                      early->entries[found->second].parentPid == entry.parentPid &&
                      early->entries[found->second].exeFile == entry.exeFile;
    if (same) {
      std::optional<ProcessRecord>& record = early->slots[found->second].record;
      if (record) record->ThreadCountText = std::to_wstring(entry.threadCount);  // as this pass saw it
      readAhead_.emplace(entry.pid, std::move(record));
    } else
      rest.push_back(entry);
  }
  return rest;
}

void SystemProcessSource::Prepare(const std::vector<platform::ProcessEntry>& allPending) {
  const std::vector<platform::ProcessEntry> pending = TakeEarlyRead(allPending);
  if (pending.size() < kReadAheadFrom || !api_.ConcurrentQueries()) return;
  EnablePrivilegeOnce();
  std::vector<Slot> slots = ReadSideBySide(pending, api_);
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
