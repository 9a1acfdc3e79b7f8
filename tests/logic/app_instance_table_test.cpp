// The instance list's rules on a local copy of the shared block, including blocks other
// processes have scribbled over.
#include "logic/app_instance_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The process id registered or removed in every case.
constexpr uint32_t kOwn = 100;

// Writes the header fields exactly as given, even when they contradict the slots, so the repair
// logic can be tested; values beyond the slot array are dropped.
app::InstanceTable MakeTable(uint16_t maxCount, uint16_t count, std::vector<uint32_t> slots) {
  app::InstanceTable table;
  table.maxCount = maxCount;
  table.count = count;
  for (size_t i = 0; i < slots.size() && i < table.slots.size(); ++i) table.slots[i] = slots[i];
  return table;
}

// The whole table must be exactly this: listed slots first, zeros after.
void ExpectTable(const app::InstanceTable& table, uint16_t maxCount, const std::vector<uint32_t>& listed) {
  EXPECT_EQ(table.maxCount, maxCount);
  // ASSERT stops here when the count differs, so the slot loop never compares against the wrong
  // list.
  ASSERT_EQ(table.count, listed.size());
  for (size_t i = 0; i < table.slots.size(); ++i) {
    EXPECT_EQ(table.slots[i], i < listed.size() ? listed[i] : 0u) << "slot " << i;
  }
}

// Distinct ids spaced by 4, for example Range(4000, 3) gives 4000, 4004, 4008.
std::vector<uint32_t> Range(uint32_t first, size_t n) {
  std::vector<uint32_t> ids;
  for (size_t i = 0; i < n; ++i) ids.push_back(first + static_cast<uint32_t>(i) * 4);
  return ids;
}

// Registering drops zero ids, this process's stale entries and ids the predicate reports as not
// running, then appends kOwn. It raises the maximum to at least 1 and clamps it to the 257 slots.
// onlyInstance holds while the new count stays within the maximum: one running instance gives 2
// entries against a maximum of 1, so false, while a maximum of 3 with 3 entries gives true.
TEST(InstanceTable, RegisterRepairsTheBlockAndDecides) {
  const std::vector<uint32_t> full = Range(4000, app::kInstanceSlots);
  const struct {
    const char* name;
    app::InstanceTable before;
    std::set<uint32_t> running;
    bool registered, only;
    uint16_t maxAfter;
    std::vector<uint32_t> listedAfter;
  } cases[] = {
      {"fresh block", MakeTable(0, 0, {}), {}, true, true, 1, {kOwn}},
      {"one running instance", MakeTable(1, 1, {200}), {200}, true, false, 1, {200, kOwn}},
      {"larger maximum is honoured", MakeTable(3, 2, {200, 300}), {200, 300}, true, true, 3, {200, 300, kOwn}},
      {"stale own entry and a gone process are dropped",
       MakeTable(1, 4, {400, kOwn, 200, 300}),
       {200, 300},
       true,
       false,
       1,
       {200, 300, kOwn}},
      {"zero entries are dropped", MakeTable(1, 2, {0, 200}), {200}, true, false, 1, {200, kOwn}},
      {"count far past the slots, maximum 0, garbage",
       MakeTable(0, 60000, {0xFFFFFFFF, 7, kOwn, 0x7FFFFFF0}),
       {},
       true,
       true,
       1,
       {kOwn}},
      {"huge maximum is clamped to the slots", MakeTable(60000, 1, {200}), {200}, true, true, 257, {200, kOwn}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::InstanceTable table = c.before;
    // The predicate stands for a process-alive check; only ids in c.running survive.
    const auto result = app::RegisterInTable(table, kOwn, [&](uint32_t id) { return c.running.count(id) > 0; });
    EXPECT_EQ(result.registered, c.registered);
    EXPECT_EQ(result.onlyInstance, c.only);
    EXPECT_EQ(result.firstInstance, c.listedAfter.front());
    ExpectTable(table, c.maxAfter, c.listedAfter);
  }

  // Every slot taken by a running process: there is no room and no claim to be the only one.
  app::InstanceTable table = MakeTable(60000, 60000, full);
  const auto result = app::RegisterInTable(table, kOwn, [](uint32_t) { return true; });
  EXPECT_FALSE(result.registered);
  EXPECT_FALSE(result.onlyInstance);
  EXPECT_EQ(result.firstInstance, full.front());
  ExpectTable(table, 257, full);
}

// Removal deletes every occurrence of the id, shifts later entries up, zeroes the freed slots and
// leaves the maximum alone; the result says whether anything was removed.
TEST(InstanceTable, RemoveMovesLaterSlotsUp) {
  // 257 slots of 7 with kOwn in the last one and a count of 60000; only the last slot goes,
  // leaving 256 entries, so the count is first clamped to the slots.
  std::vector<uint32_t> crowded(app::kInstanceSlots, 7);
  crowded.back() = kOwn;
  const struct {
    const char* name;
    app::InstanceTable before;
    bool removed;
    std::vector<uint32_t> listedAfter;
  } cases[] = {
      {"middle entry", MakeTable(1, 3, {200, kOwn, 300}), true, {200, 300}},
      {"only entry", MakeTable(1, 1, {kOwn}), true, {}},
      {"not listed", MakeTable(1, 2, {200, 300}), false, {200, 300}},
      {"listed twice", MakeTable(1, 3, {kOwn, 200, kOwn}), true, {200}},
      {"count far past the slots", MakeTable(1, 60000, crowded), true, std::vector<uint32_t>(256, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::InstanceTable table = c.before;
    EXPECT_EQ(app::RemoveFromTable(table, kOwn), c.removed);
    ExpectTable(table, 1, c.listedAfter);
  }
}

// Posts are retried until one succeeds, the thread is reported gone, or 50 attempts pass. For
// example, with the thread dying after post 2, the liveness check fails once two posts have been
// made, so the loop stops at two. The pause runs at most once per post.
TEST(InstanceAnnouncement, PostRetryEndsWhenPostedThreadGoneOrAttemptsRunOut) {
  const struct {
    const char* name;
    int succeedsAt;    // attempt number whose post succeeds, 0 = never
    int threadDiesAt;  // attempt number after which the thread is gone, 0 = never
    bool posted;
    int posts;
  } cases[] = {
      {"third post succeeds", 3, 0, true, 3},
      {"thread ends while retrying", 0, 2, false, 2},
      {"queue never takes it", 0, 0, false, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int posts = 0, pauses = 0;
    const bool posted =
        app::PostWithRetry([&] { return ++posts == c.succeedsAt; },
                           [&] { return c.threadDiesAt == 0 || posts < c.threadDiesAt; }, [&] { ++pauses; }, 50);
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(posts, c.posts);
    EXPECT_LE(pauses, posts);
  }
}

}  // namespace
