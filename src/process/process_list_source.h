// The process list's source over the running system: snapshots and the facts of new processes.
#pragma once
#include "platform/process_api.h"
#include "logic/process_file_facts.h"
#include "logic/process_list.h"

namespace process {

class SystemProcessSource final : public ProcessSource {
 public:
  explicit SystemProcessSource(platform::ProcessApi& api) : api_(api) {}
  std::optional<std::vector<platform::ProcessEntry>> Snapshot() override;
  std::optional<ProcessRecord> Gather(const platform::ProcessEntry& entry) override;
  void BeginPass() override { privilegeEnabled_ = false; }

 private:
  platform::ProcessApi& api_;
  bool privilegeEnabled_ = false;  // in this pass
  ProcessFileFactsCache fileFacts_;
};

}  // namespace process
