#include "process/process_list_source.h"

#include "process/process_facts.h"

namespace process {

std::optional<std::vector<platform::ProcessEntry>> SystemProcessSource::Snapshot() { return api_.SnapshotProcesses(); }

std::optional<ProcessRecord> SystemProcessSource::Gather(const platform::ProcessEntry& entry) {
  return GatherProcessRecord(entry, api_);
}

}  // namespace process
