// The process list's source over the running system: snapshots and the facts of new processes.
#pragma once
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/process_api.h"
#include "process/process_facts.h"
#include "logic/process_file_facts.h"
#include "logic/process_list.h"

namespace process {

class SystemProcessSource final : public ProcessSource {
 public:
  explicit SystemProcessSource(platform::ProcessApi& api) : api_(api) {}
  ~SystemProcessSource() override;
  std::optional<std::vector<platform::ProcessEntry>> Snapshot() override;
  std::optional<ProcessRecord> Gather(const platform::ProcessEntry& entry) override;
  void BeginPass() override {
    privilegeEnabled_ = false;
    accounts_.Clear();  // an account renamed between passes shows its new name
    readAhead_.clear();
  }
  // Many new processes at once (the first fill, a burst of starts): what each process tells of
  // itself is read on several threads while the rows are added in order on this one. Each
  // process costs a few round trips to the system, which run side by side.
  void Prepare(const std::vector<platform::ProcessEntry>& pending) override;
  // Starts reading the processes running now on other threads while the window is still being
  // built; the first pass takes what was read for the processes of its own snapshot.
  void ReadAheadInBackground();

 private:
  struct Slot {
    bool read = false;  // false: left to Gather
    std::optional<ProcessRecord> record;
  };
  struct EarlyRead {
    std::vector<platform::ProcessEntry> entries;
    std::vector<Slot> slots;
    std::thread thread;
  };
  static std::vector<Slot> ReadSideBySide(const std::vector<platform::ProcessEntry>& entries,
                                          platform::ProcessApi& api);
  // Waits for the background read, keeps what it read of the pending processes, and returns
  // the pending processes it did not read.
  std::vector<platform::ProcessEntry> TakeEarlyRead(const std::vector<platform::ProcessEntry>& pending);
  void EnablePrivilegeOnce();

  platform::ProcessApi& api_;
  bool privilegeEnabled_ = false;  // in this pass
  ProcessFileFactsCache fileFacts_;
  AccountMemo accounts_;  // in this pass
  // Own facts read ahead in this pass, by PID (nullopt: the owner query failed).
  std::unordered_map<uint32_t, std::optional<ProcessRecord>> readAhead_;
  std::unique_ptr<EarlyRead> early_;
};

}  // namespace process
