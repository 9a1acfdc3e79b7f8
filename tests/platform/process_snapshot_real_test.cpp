// The system query and the tool-help snapshot list the same processes with the same facts,
// also while children start and end between the two.
#include "platform/process_snapshot.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/sleeper_child.h"

namespace {

using platform::ProcessEntry;
using testing_support::SleeperChild;

std::map<uint32_t, ProcessEntry> ByPid(const std::vector<ProcessEntry>& entries) {
  std::map<uint32_t, ProcessEntry> map;
  for (const auto& e : entries) map.emplace(e.pid, e);
  return map;
}

// Compares only the facts both sources must report alike; thread counts are left out because they
// can change between the two snapshots. The streamed PID names the process in any failure message.
void ExpectSameFacts(const ProcessEntry& fromQuery, const ProcessEntry& fromToolHelp) {
  EXPECT_EQ(fromQuery.exeFile, fromToolHelp.exeFile) << fromQuery.pid;
  EXPECT_EQ(fromQuery.parentPid, fromToolHelp.parentPid) << fromQuery.pid;
  EXPECT_EQ(fromQuery.basePriority, fromToolHelp.basePriority) << fromQuery.pid;
}

TEST(ProcessSnapshotReal, QueryAndToolHelpAgreeWhileChildrenComeAndGo) {
  platform::SystemProcessQuery query;
  std::vector<std::unique_ptr<SleeperChild>> children;
  // Round 0 starts two children. Rounds 1 and 2 each start two more and destroy the oldest, which
  // stops it. That leaves 2, 3 and then 4 children, so the lists are taken while processes both
  // appear and disappear.
  for (int round = 0; round < 3; ++round) {
    children.push_back(std::make_unique<SleeperChild>());
    children.push_back(std::make_unique<SleeperChild>());
    ASSERT_TRUE(children.back()->ready());
    if (round > 0) children.erase(children.begin());  // one ends between rounds

    const auto fromQuery = query.Snapshot();
    const auto fromToolHelp = platform::ToolHelpProcessSnapshot();
    ASSERT_TRUE(fromQuery && fromToolHelp);
    const auto queryMap = ByPid(*fromQuery);
    const auto toolHelpMap = ByPid(*fromToolHelp);
    EXPECT_EQ(queryMap.size(), fromQuery->size()) << "each process once";
    for (const auto& child : children) {
      ASSERT_TRUE(queryMap.count(child->pid())) << "a running child is listed";
      ASSERT_TRUE(toolHelpMap.count(child->pid()));
      const ProcessEntry& entry = queryMap.at(child->pid());
      EXPECT_EQ(entry.exeFile, L"sleeper.exe");
      EXPECT_EQ(entry.parentPid, ::GetCurrentProcessId());
      EXPECT_GE(entry.threadCount, 1u);
      ExpectSameFacts(entry, toolHelpMap.at(child->pid()));
    }
    // Every process both lists name gets the same facts (thread counts may move in between).
    for (const auto& [pid, entry] : queryMap)
      if (toolHelpMap.count(pid)) ExpectSameFacts(entry, toolHelpMap.at(pid));
  }
  // The size is kept after the third round. No child starts or ends before the next `Snapshot`, so
  // that call must fit in a buffer of the same size.
  const size_t kept = query.BufferBytes();
  ASSERT_TRUE(query.Snapshot());
  EXPECT_EQ(query.BufferBytes(), kept) << "a steady list reuses the buffer";
}

}  // namespace
