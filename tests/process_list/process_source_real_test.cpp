// The system source over the real system: a burst of new processes is read ahead on several
// threads and gives the same rows, in the same order, as reading them one by one.
#include "process/process_list_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "logic/process_list_fake.h"
#include "platform/sleeper_child.h"

namespace {

using plist_test::FakeHost;
using plist_test::FakeRows;
using plist_test::Log;

// One pass of a fresh controller over the real system: every running process gets its row.
std::vector<process::ProcessRecord> FirstFill(process::SystemProcessSource& source) {
  Log log;
  FakeRows rows(log);
  FakeHost host(log);
  bool busy = false;
  process::ProcessListController list(source, rows, host, busy);
  list.RefreshProcessList(false);
  return rows.rows;
}

std::vector<process::ProcessRecord> FirstFill(platform::ProcessApi& api, bool readInBackgroundFirst = false) {
  process::SystemProcessSource source(api);
  if (readInBackgroundFirst) source.ReadAheadInBackground();
  return FirstFill(source);
}

// The real system's calls over one fixed snapshot, so both passes see the same processes;
// told whether its queries may run side by side (if not, rows are read one by one).
class FixedSnapshot final : public platform::ProcessApi {
 public:
  FixedSnapshot(platform::ProcessApi& real, std::optional<std::vector<platform::ProcessEntry>> entries, bool concurrent)
      : real_(real), entries_(std::move(entries)), concurrent_(concurrent) {}
  bool ConcurrentQueries() const override { return concurrent_; }
  std::optional<std::vector<platform::ProcessEntry>> SnapshotProcesses() override { return entries_; }
  void SetSnapshot(std::vector<platform::ProcessEntry> entries) { entries_ = std::move(entries); }
  std::optional<std::vector<platform::ThreadEntry>> SnapshotThreads() override { return {}; }
  std::optional<std::vector<platform::ModuleEntry>> SnapshotModules(uint32_t) override { return {}; }
  std::unique_ptr<platform::OpenedProcess> Open(uint32_t pid, uint32_t access) override {
    return real_.Open(pid, access);
  }
  std::unique_ptr<platform::OpenedThread> OpenThread(uint32_t id, uint32_t access) override {
    return real_.OpenThread(id, access);
  }
  uint32_t CurrentThreadId() override { return real_.CurrentThreadId(); }
  bool StartProcess(const std::wstring&, uint32_t) override { return false; }
  std::optional<platform::Account> LookupAccount(const std::vector<uint8_t>& sid) override {
    return real_.LookupAccount(sid);
  }
  bool SetPrivilege(std::wstring_view name, bool enable) override { return real_.SetPrivilege(name, enable); }
  platform::ShellApi& Shell() override { return real_.Shell(); }

 private:
  platform::ProcessApi& real_;
  std::optional<std::vector<platform::ProcessEntry>> entries_;
  bool concurrent_;
};

// The rows read ahead equal those read one by one, every column but the working set, which
// moves between the passes; the children's rows carry their own facts.
void ExpectSameRows(const std::vector<process::ProcessRecord>& ahead,
                    const std::vector<process::ProcessRecord>& oneByOne, size_t children) {
  ASSERT_GE(ahead.size(), children);
  ASSERT_EQ(ahead.size(), oneByOne.size());
  auto stable = [](process::ProcessRecord row) {
    row.MemoryText.clear();
    return row.SubItems();
  };
  for (size_t i = 0; i < ahead.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ahead[i].ProcessId, oneByOne[i].ProcessId);
    EXPECT_EQ(stable(ahead[i]), stable(oneByOne[i])) << ahead[i].ImageName;
    EXPECT_EQ(ahead[i].IconIndex, oneByOne[i].IconIndex);
  }
  size_t childRows = 0;
  for (const process::ProcessRecord& row : ahead)
    if (row.ImageName == L"sleeper.exe") {
      ++childRows;
      EXPECT_FALSE(row.UserName.empty());
      EXPECT_EQ(row.MemoryText.substr(row.MemoryText.size() - 3), L" mb");
      EXPECT_NE(row.ImagePath.find(L"sleeper.exe"), std::wstring::npos) << row.ImagePath;
    }
  EXPECT_EQ(childRows, children);
}

TEST(SystemSourceReal, ABurstOfNewProcessesReadAheadGivesTheRowsOfReadingOneByOne) {
  std::vector<std::unique_ptr<testing_support::SleeperChild>> children;
  for (int i = 0; i < 24; ++i) children.push_back(std::make_unique<testing_support::SleeperChild>());
  for (const auto& child : children) ASSERT_NE(child->pid(), 0u);

  platform::ProcessApi& real = platform::RealProcessApi();
  ASSERT_TRUE(real.ConcurrentQueries());
  const auto snapshot = real.SnapshotProcesses();
  FixedSnapshot sideBySide(real, snapshot, true), oneAtATime(real, snapshot, false);
  const std::vector<process::ProcessRecord> oneByOne = FirstFill(oneAtATime);
  for (bool inBackground : {false, true}) {
    SCOPED_TRACE(inBackground ? "read in the background while the window is built" : "read ahead in the pass");
    ExpectSameRows(FirstFill(sideBySide, inBackground), oneByOne, children.size());
  }
}

// What the background read took for a PID is used only when the first pass sees the same
// process there (same parent, same name): a PID another program took in between is read again.
TEST(SystemSourceReal, TheFirstPassTakesFromTheBackgroundReadOnlyWhatItSeesAgain) {
  std::vector<std::unique_ptr<testing_support::SleeperChild>> children;
  for (int i = 0; i < 20; ++i) children.push_back(std::make_unique<testing_support::SleeperChild>());
  platform::ProcessApi& real = platform::RealProcessApi();
  const auto snapshot = real.SnapshotProcesses();
  ASSERT_TRUE(snapshot);
  std::vector<platform::ProcessEntry> before = *snapshot;
  for (platform::ProcessEntry& entry : before)
    if (entry.exeFile == L"sleeper.exe") entry.exeFile = L"other.exe";

  FixedSnapshot api(real, before, true);
  process::SystemProcessSource source(api);
  source.ReadAheadInBackground();
  api.SetSnapshot(*snapshot);
  const std::vector<process::ProcessRecord> rows = FirstFill(source);
  FixedSnapshot oneAtATime(real, snapshot, false);
  ExpectSameRows(rows, FirstFill(oneAtATime), children.size());
}

}  // namespace
