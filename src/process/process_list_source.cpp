#include "process/process_list_source.h"

#include "process/process_facts.h"

namespace process {

std::optional<std::vector<platform::ProcessEntry>> SystemProcessSource::Snapshot() { return api_.SnapshotProcesses(); }

std::optional<ProcessRecord> SystemProcessSource::Gather(const platform::ProcessEntry& entry) {
  // Once per pass: a termination between passes drops the privilege, so each pass takes it again.
  if (!privilegeEnabled_) {
    api_.SetPrivilege(platform::kDebugPrivilege, true);
    privilegeEnabled_ = true;
  }
  return GatherProcessRecordWithPrivilege(entry, api_, {&fileFacts_, &accounts_});
}

}  // namespace process
