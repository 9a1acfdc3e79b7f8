/*
 * Drives ProcessListController over the in-memory fakes and checks three things after each call:
 * the rows left, the order in which processes were gathered, and the shared log of row and host
 * calls. Incremental passes (false) add and remove single rows. Full passes (true) rebuild
 * everything. The busy mark keeps passes from nesting, and a timer tick runs a pass only when the
 * change check reports a difference. Row lookups must follow sorts and deletions made outside the
 * controller.
 */
#include "logic/process_list.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "process_list_fake.h"

namespace {

using plist_test::Fixture;
using plist_test::Log;
using plist_test::Proc;

struct PassCase {
  const char* name;
  std::vector<Proc> shown;
  std::optional<std::vector<Proc>> running;  // nullopt: the snapshot fails
  std::set<uint32_t> ownerFails;
  std::vector<Proc> expectRows;
  std::vector<uint32_t> expectGathered;
};

TEST(IncrementalPass, AddsNewRowsRemovesEndedOnesAndLeavesListedRowsAlone) {
  // Rows are matched by PID alone, so a reused PID keeps its old name and is not gathered. When a
  // Gather fails (PID 6), the pass stops: PID 5 stays added, PID 7 is never gathered, and the
  // ended row 9 is not removed. A failed snapshot and an empty one both clear the list.
  const PassCase cases[] = {
      {"start-up lists everything in snapshot order",
       {},
       {{{8, L"a.exe"}, {4, L"b.exe"}, {6, L"c.exe"}}},
       {},
       {{8, L"a.exe"}, {4, L"b.exe"}, {6, L"c.exe"}},
       {8, 4, 6}},
      {"appearing and ending",
       {{1, L"a.exe"}, {2, L"b.exe"}, {3, L"c.exe"}},
       {{{3, L"c.exe"}, {1, L"a.exe"}, {4, L"d.exe"}}},
       {},
       {{1, L"a.exe"}, {3, L"c.exe"}, {4, L"d.exe"}},
       {4}},
      {"a reused PID keeps its old row",
       {{1, L"a.exe"}, {2, L"old.exe"}},
       {{{1, L"a.exe"}, {2, L"new.exe"}}},
       {},
       {{1, L"a.exe"}, {2, L"old.exe"}},
       {}},
      {"owner failure ends the pass: nothing added for it or after it, nothing removed",
       {{1, L"a.exe"}, {9, L"gone.exe"}},
       {{{1, L"a.exe"}, {5, L"e.exe"}, {6, L"f.exe"}, {7, L"g.exe"}}},
       {6},
       {{1, L"a.exe"}, {9, L"gone.exe"}, {5, L"e.exe"}},
       {5, 6}},
      {"snapshot failure removes every row", {{1, L"a.exe"}, {2, L"b.exe"}}, std::nullopt, {}, {}, {}},
      {"every process ended", {{1, L"a.exe"}, {2, L"b.exe"}}, {{}}, {}, {}, {}},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.rows.Fill(c.shown);
    if (c.running) f.source.Set(*c.running);
    f.source.ownerFails = c.ownerFails;

    // false asks for an incremental pass.
    f.list.RefreshProcessList(false);

    std::vector<uint32_t> pids;
    std::vector<std::wstring> names;
    for (const Proc& p : c.expectRows) {
      pids.push_back(p.pid);
      names.push_back(p.name);
    }
    EXPECT_EQ(f.rows.Pids(), pids);
    EXPECT_EQ(f.rows.Names(), names);
    EXPECT_EQ(f.source.gathered, c.expectGathered);
    EXPECT_FALSE(f.busy);
    ASSERT_FALSE(f.log.empty());
    // Every incremental pass is bracketed by redraw off and redraw on, and restores the cursor
    // last, whatever happened in between.
    EXPECT_EQ(f.log.front(), "redraw off");
    EXPECT_EQ(f.log.back(), "cursor");
    EXPECT_EQ(f.log[f.log.size() - 2], "redraw on");
  }
}

// Each appended row is followed by a beep (only when sound is on), a scroll and arming timer 2.
// Deletions of ended rows come after all appends.
TEST(IncrementalPass, EachAddedRowBeepsWhenSoundIsOnScrollsAndArmsTimer2) {
  for (bool sound : {false, true}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    Fixture f;
    f.host.sound = sound;
    f.rows.Fill({{1, L"a.exe"}, {2, L"b.exe"}});
    f.source.Set({{1, L"a.exe"}, {3, L"c.exe"}, {4, L"d.exe"}});
    f.list.RefreshProcessList(false);
    Log expected{"redraw off", "append 3"};
    if (sound) expected.push_back("beep");
    expected.insert(expected.end(), {"scroll", "timer2", "append 4"});
    if (sound) expected.push_back("beep");
    expected.insert(expected.end(), {"scroll", "timer2", "delete 2", "redraw on", "cursor"});
    EXPECT_EQ(f.log, expected);
  }
}

// With nothing appended, there is also no beep even with sound on.
TEST(IncrementalPass, NoNewProcessMeansNoScrollNoTimer2NoHourglass) {
  Fixture f;
  f.host.sound = true;
  f.rows.Fill({{1, L"a.exe"}, {2, L"b.exe"}});
  f.source.Set({{1, L"a.exe"}, {2, L"b.exe"}});
  f.list.RefreshProcessList(false);
  EXPECT_EQ(f.log, (Log{"redraw off", "redraw on", "cursor"}));
}

// A full pass shows the hourglass, then removes every row and gathers and appends every running
// process in snapshot order, all inside one begin/end update with no redraw calls. The new thread
// count 7 on every row shows that each process was read again.
TEST(FullPass, RebuildsUnderOneUpdateWithHourglassReadingEveryProcessAgain) {
  Fixture f;
  f.host.sound = true;
  f.source.Set({{1, L"a.exe"}, {2, L"b.exe"}}, 1);
  f.list.RefreshProcessList(false);
  f.source.Set({{2, L"b.exe"}, {1, L"a.exe"}, {5, L"e.exe"}}, 7);  // thread counts changed
  f.source.gathered.clear();
  f.log.clear();

  f.list.RefreshProcessList(true);

  EXPECT_EQ(f.rows.Pids(), (std::vector<uint32_t>{2, 1, 5}));
  for (const auto& r : f.rows.rows) EXPECT_EQ(r.ThreadCountText, L"7");
  EXPECT_EQ(f.source.gathered, (std::vector<uint32_t>{2, 1, 5}));
  EXPECT_EQ(f.log, (Log{"hourglass", "begin update", "delete all", "append 2", "beep", "scroll", "timer2", "append 1",
                        "beep", "scroll", "timer2", "append 5", "beep", "scroll", "timer2", "end update", "cursor"}));
}

TEST(FullPass, OwnerFailureStillEndsTheUpdateAndSnapshotFailureLeavesTheListEmpty) {
  Fixture f;
  f.rows.Fill({{1, L"a.exe"}});
  f.source.Set({{1, L"a.exe"}, {2, L"b.exe"}, {3, L"c.exe"}});
  f.source.ownerFails = {2};
  // The pass stops at PID 2 after the delete-all and re-appending PID 1, yet still ends the update
  // and restores the cursor.
  f.list.RefreshProcessList(true);
  EXPECT_EQ(f.rows.Pids(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(f.log.back(), "cursor");
  EXPECT_EQ(f.log[f.log.size() - 2], "end update");

  f.source.running.reset();
  f.list.RefreshProcessList(true);
  EXPECT_TRUE(f.rows.rows.empty());
  EXPECT_FALSE(f.busy);
}

TEST(BusyMark, APassStartedDuringAPassOrWhileTheMarkIsHeldReturnsAtOnce) {
  Fixture f;
  f.host.sound = true;
  f.source.Set({{1, L"a.exe"}, {2, L"b.exe"}});
  bool busyInside = false;
  // Runs inside the first beep, while the outer pass holds the mark: both nested calls must do
  // nothing.
  f.host.onBeep = [&] {
    busyInside = f.list.RefreshBusy();
    f.list.RefreshProcessList(true);
    f.list.RefreshTimerTick(true, false);
  };
  f.list.RefreshProcessList(false);
  EXPECT_TRUE(busyInside);
  EXPECT_EQ(f.rows.Pids(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(f.source.gathered, (std::vector<uint32_t>{1, 2}));
  // Only the outer pass restored the cursor, so neither nested call got past the mark.
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "cursor"), 1);
  EXPECT_FALSE(f.busy);

  // Another window holding the mark (while it is built) keeps passes out too.
  f.host.onBeep = nullptr;
  f.source.Set({{1, L"a.exe"}, {2, L"b.exe"}, {3, L"c.exe"}});
  // A mark set from outside makes a pass return before touching anything, not even the log.
  f.busy = true;
  f.log.clear();
  f.list.RefreshProcessList(true);
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(f.rows.RowCount(), 2);
}

TEST(BusyMark, IsClearedAndDrawingRestoredWhenGatheringThrows) {
  Fixture f;
  f.source.Set({{1, L"a.exe"}});
  f.source.onGather = [] { throw std::runtime_error("boom"); };
  // The exception escapes, but the mark is still cleared and drawing and cursor are restored on
  // the way out.
  EXPECT_THROW(f.list.RefreshProcessList(false), std::runtime_error);
  EXPECT_FALSE(f.busy);
  EXPECT_EQ(f.log, (Log{"redraw off", "redraw on", "cursor"}));
}

struct ChangeCase {
  const char* name;
  std::vector<Proc> shown;
  std::optional<std::vector<Proc>> running;
  bool changed;
};

TEST(ChangeCheck, ReportsAProcessWithoutRowOrADifferentCount) {
  // Only PID sets are compared: order and names do not count, so a reused PID is no change. A
  // failed snapshot counts as a change only when rows are shown.
  const ChangeCase cases[] = {
      {"same processes", {{1, L"a"}, {2, L"b"}}, {{{1, L"a"}, {2, L"b"}}}, false},
      {"same processes, other order", {{1, L"a"}, {2, L"b"}}, {{{2, L"b"}, {1, L"a"}}}, false},
      {"a reused PID is no change", {{1, L"a"}, {2, L"b"}}, {{{1, L"a"}, {2, L"z"}}}, false},
      {"a new process", {{1, L"a"}}, {{{1, L"a"}, {3, L"c"}}}, true},
      {"an ended process", {{1, L"a"}, {2, L"b"}}, {{{1, L"a"}}}, true},
      {"one ended, one started", {{1, L"a"}, {2, L"b"}}, {{{1, L"a"}, {3, L"c"}}}, true},
      {"snapshot fails with rows shown", {{1, L"a"}}, std::nullopt, true},
      {"snapshot fails on an empty list", {}, std::nullopt, false},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.rows.Fill(c.shown);
    if (c.running) f.source.Set(*c.running);
    EXPECT_EQ(f.list.ProcessListChanged(), c.changed);
    EXPECT_TRUE(f.log.empty());  // the check never touches the rows
  }
}

TEST(TimerTick, RunsAPassOnlyWhenEnabledNotEndingNotBusyAndChanged) {
  struct TickCase {
    bool enabled, terminating, busy, changed, passRuns;
  };
  // Only the first case meets all four conditions. Each of the others fails exactly one of them.
  const TickCase cases[] = {
      {true, false, false, true, true}, {true, false, false, false, false}, {false, false, false, true, false},
      {true, true, false, true, false}, {true, false, true, true, false},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enabled << c.terminating << c.busy << c.changed);
    Fixture f;
    f.rows.Fill({{1, L"a"}});
    f.source.Set(c.changed ? std::vector<Proc>{{1, L"a"}, {2, L"b"}} : std::vector<Proc>{{1, L"a"}});
    f.busy = c.busy;
    f.list.RefreshTimerTick(c.enabled, c.terminating);
    EXPECT_EQ(f.rows.RowCount(), c.passRuns ? 2 : 1);
    EXPECT_EQ(!f.log.empty(), c.passRuns);
    // The snapshot taken for the check must also feed the pass.
    EXPECT_LE(f.source.snapshots, 1) << "one system query serves the check and the pass";
  }
}

TEST(TimerTick, AProcessWithoutANameYetGetsItsRowOnTheTickThatSeesItsName) {
  Fixture f;
  f.rows.Fill({{1, L"a"}});
  // An entry with an empty name neither counts as a change nor gets a row.
  f.source.Set({{1, L"a"}, {2, L""}});
  f.list.RefreshTimerTick(true, false);
  EXPECT_EQ(f.rows.Pids(), (std::vector<uint32_t>{1})) << "no nameless row";
  EXPECT_TRUE(f.log.empty()) << "a nameless entry alone is no change";
  f.source.Set({{1, L"a"}, {2, L"b.exe"}});
  f.list.RefreshTimerTick(true, false);
  EXPECT_EQ(f.rows.Names(), (std::vector<std::wstring>{L"a", L"b.exe"}));
  // BeginPass runs once for the pass that appended b.exe, not once per gathered row.
  EXPECT_EQ(f.source.passes, 1) << "the source prepares once per pass, not per row";
}

TEST(RowIndex, FollowsSortingAndRowsDeletedElsewhere) {
  Fixture f;
  f.source.Set({{10, L"a"}, {20, L"b"}, {30, L"c"}, {40, L"d"}});
  f.list.RefreshProcessList(false);
  // FindRow returns the row index holding the PID, or −1 if no row has it.
  EXPECT_EQ(f.list.FindRow(30), 2);

  // A sort rewrites the rows in a new order; lookups follow, told or not.
  std::reverse(f.rows.rows.begin(), f.rows.rows.end());
  // After the reverse, lookups are right even before RowsReordered is called.
  EXPECT_EQ(f.list.FindRow(30), 1);
  EXPECT_EQ(f.list.FindRow(10), 3);
  f.list.RowsReordered();
  EXPECT_EQ(f.list.FindRow(40), 0);
  EXPECT_EQ(f.list.FindRow(99), -1);

  // A pass after the sort appends at the bottom and deletes the right row.
  f.source.Set({{10, L"a"}, {20, L"b"}, {40, L"d"}, {50, L"e"}});
  EXPECT_TRUE(f.list.ProcessListChanged());
  f.list.RefreshProcessList(false);
  // New rows go to the bottom of the sorted order, and the row for ended PID 30 is found and
  // deleted wherever the sort put it.
  EXPECT_EQ(f.rows.Pids(), (std::vector<uint32_t>{40, 20, 10, 50}));
  EXPECT_EQ(f.list.FindRow(50), 3);
  EXPECT_EQ(f.list.FindRow(30), -1);

  // A row deleted by other code while its process still runs is a change, and comes back.
  f.rows.rows.erase(f.rows.rows.begin() + 1);
  // Removing a row from outside shifts the later rows up. PID 10 is now at index 1.
  EXPECT_EQ(f.list.FindRow(10), 1);
  EXPECT_TRUE(f.list.ProcessListChanged());
  f.list.RefreshProcessList(false);
  // PID 20 still runs without a row, so it counts as a change and the pass appends it at the end.
  // After that the list matches the snapshot again.
  EXPECT_EQ(f.rows.Pids(), (std::vector<uint32_t>{40, 10, 50, 20}));
  EXPECT_FALSE(f.list.ProcessListChanged());
}

TEST(RowIndex, TheFirstRowFromTheTopWinsForADuplicatePid) {
  Fixture f;
  f.rows.Fill({{7, L"x"}, {3, L"first"}, {3, L"second"}});
  // With a duplicate PID the lowest row index wins: row 1, not row 2.
  EXPECT_EQ(f.list.FindRow(3), 1);
  std::swap(f.rows.rows[0], f.rows.rows[2]);
  f.list.RowsReordered();
  // After the swap and RowsReordered, the topmost copy is the one named "second".
  EXPECT_EQ(f.list.FindRow(3), 0);
  EXPECT_EQ(f.rows.rows[f.list.FindRow(3)].ImageName, L"second");
}

}  // namespace
