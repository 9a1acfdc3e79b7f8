// The process list's source over the running system: snapshots and the facts of new processes.
#pragma once
#include "platform/process_api.h"
#include "process/process_facts.h"
#include "logic/process_file_facts.h"
#include "logic/process_list.h"

namespace process {

class SystemProcessSource final : public ProcessSource {
 public:
  explicit SystemProcessSource(platform::ProcessApi& api) : api_(api) {}
  std::optional<std::vector<platform::ProcessEntry>> Snapshot() override;
  std::optional<ProcessRecord> Gather(const platform::ProcessEntry& entry) override;
  void BeginPass() override {
    privilegeEnabled_ = false;
    accounts_.Clear();  // an account renamed between passes shows its new name
  }

 private:
  platform::ProcessApi& api_;
  bool privilegeEnabled_ = false;  // in this pass
  ProcessFileFactsCache fileFacts_;
  AccountMemo accounts_;  // in this pass
};

}  // namespace process
