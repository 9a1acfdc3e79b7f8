// In-memory source, rows and host for driving the process list controller; every call that
// matters to the order of a pass is written to one shared log.
#pragma once
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "logic/process_list.h"

namespace plist_test {

using Log = std::vector<std::string>;

// One process as both a snapshot entry and a shown row: only the PID and name matter.
struct Proc {
  uint32_t pid;
  std::wstring name;
};

class FakeSource : public process::ProcessSource {
 public:
  // Set fills this list. Leaving it empty makes Snapshot report failure.
  std::optional<std::vector<platform::ProcessEntry>> running;  // nullopt: snapshot fails
  // Gather returns no record for these PIDs, as when a process's owner cannot be read.
  std::set<uint32_t> ownerFails;
  // PIDs in the order Gather saw them. A failing PID is recorded too, because the push comes
  // before the failure check.
  std::vector<uint32_t> gathered;
  // Runs before the failure check, so a test can throw from inside any Gather.
  std::function<void()> onGather;
  // snapshots counts Snapshot calls and passes counts BeginPass calls, so tests can bound system
  // queries per tick and preparations per pass.
  int snapshots = 0;
  int passes = 0;

  void Set(const std::vector<Proc>& procs, uint32_t threads = 1) {
    // emplace starts from an empty list, so Set({}) is a successful snapshot with no process
    // rather than a failure.
    running.emplace();
    for (const Proc& p : procs) running->push_back({p.pid, 0, threads, 8, p.name});
  }

  std::optional<std::vector<platform::ProcessEntry>> Snapshot() override {
    ++snapshots;
    return running;
  }
  void BeginPass() override { ++passes; }

  // The entry's thread count becomes ThreadCountText, which lets a test see whether a row was
  // gathered again.
  std::optional<process::ProcessRecord> Gather(const platform::ProcessEntry& entry) override {
    gathered.push_back(entry.pid);
    if (onGather) onGather();
    if (ownerFails.count(entry.pid)) return std::nullopt;
    process::ProcessRecord r;
    r.ImageName = entry.exeFile;
    r.ProcessIdText = std::to_wstring(entry.pid);
    r.ThreadCountText = std::to_wstring(entry.threadCount);
    r.IconIndex = 3;
    return r;
  }
};

class FakeRows : public process::ProcessRows {
 public:
  explicit FakeRows(Log& log) : log_(log) {}
  std::vector<process::ProcessRecord> rows;

  // Seeds rows directly without logging, so the log holds only the controller's own calls.
  void Fill(const std::vector<Proc>& procs) {
    for (const Proc& p : procs) {
      process::ProcessRecord r;
      r.ImageName = p.name;
      r.ProcessId = p.pid;
      rows.push_back(r);
    }
  }
  std::vector<uint32_t> Pids() const {
    std::vector<uint32_t> out;
    for (const auto& r : rows) out.push_back(r.ProcessId);
    return out;
  }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> out;
    for (const auto& r : rows) out.push_back(r.ImageName);
    return out;
  }

  int RowCount() const override { return static_cast<int>(rows.size()); }
  // at() throws for an out-of-range row rather than reading past the rows.
  uint32_t RowPid(int row) const override { return rows.at(row).ProcessId; }
  void AppendRow(const process::ProcessRecord& r) override {
    log_.push_back("append " + std::to_string(r.ProcessId));
    rows.push_back(r);
  }
  void DeleteRow(int row) override {
    // The PID is logged before the erase, while the row still exists.
    log_.push_back("delete " + std::to_string(rows.at(row).ProcessId));
    rows.erase(rows.begin() + row);
  }
  void DeleteAll() override {
    log_.push_back("delete all");
    rows.clear();
  }
  void BeginUpdate() override { log_.push_back("begin update"); }
  void EndUpdate() override { log_.push_back("end update"); }
  void SetRedraw(bool on) override { log_.push_back(on ? "redraw on" : "redraw off"); }
  void ScrollToEnd() override { log_.push_back("scroll"); }

 private:
  Log& log_;
};

// sound is what SoundOption answers. onBeep runs inside Beep, so a test can call the controller
// again in the middle of a pass.
class FakeHost : public process::ProcessListHost {
 public:
  explicit FakeHost(Log& log) : log_(log) {}
  bool sound = false;
  std::function<void()> onBeep;

  bool SoundOption() override { return sound; }
  void Beep() override {
    log_.push_back("beep");
    if (onBeep) onBeep();
  }
  void EnableScrollTimer() override { log_.push_back("timer2"); }
  void ShowHourglass() override { log_.push_back("hourglass"); }
  void RestoreCursor() override { log_.push_back("cursor"); }

 private:
  Log& log_;
};

// A controller over the three fakes.
struct Fixture {
  Log log;
  FakeSource source;
  FakeRows rows{log};
  FakeHost host{log};
  // The busy mark shared with the controller. Tests set it directly to hold passes out and read it
  // back to check it was cleared.
  bool busy = false;
  // Declared last, so the fakes and the mark it is given are built before it.
  process::ProcessListController list{source, rows, host, busy};
};

}  // namespace plist_test
