// Keeps the process list in step with the running processes: the refresh pass, the cheap
// change check the 2-second timer runs first, and the bookkeeping that matches PIDs to rows.
#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "logic/process_entry.h"
#include "logic/process_record.h"

namespace process {

// Where the pass reads processes from.
class ProcessSource {
 public:
  virtual ~ProcessSource() = default;
  // The running processes in snapshot order; nullopt when no snapshot could be taken.
  virtual std::optional<std::vector<platform::ProcessEntry>> Snapshot() = 0;
  // The facts of a process that has no row yet; nullopt when its owner query failed, which
  // ends the pass.
  virtual std::optional<ProcessRecord> Gather(const platform::ProcessEntry& entry) = 0;
  // A pass that may gather rows begins (what a source prepares once per pass, not per row).
  virtual void BeginPass() {}
  // The entries this pass will gather, in order (after BeginPass, before the first Gather);
  // a source may read them ahead.
  virtual void Prepare(const std::vector<platform::ProcessEntry>& /*pending*/) {}
};

// The rows of the list, each keyed by the PID kept as its item data.
class ProcessRows {
 public:
  virtual ~ProcessRows() = default;
  virtual int RowCount() const = 0;
  virtual uint32_t RowPid(int row) const = 0;
  // Appends a row at the end: caption, the eleven sub-items, PID as data, the icon.
  virtual void AppendRow(const ProcessRecord& record) = 0;
  virtual void DeleteRow(int row) = 0;
  virtual void DeleteAll() = 0;
  // Batches row changes; drawing is suspended until the matching EndUpdate.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // Turns the control's drawing off or back on (on redraws it once).
  virtual void SetRedraw(bool redraw) = 0;
  // Scrolls so that the last rows are in view.
  virtual void ScrollToEnd() = 0;
};

// What belongs to the window that shows the list.
class ProcessListHost {
 public:
  virtual ~ProcessListHost() = default;
  // The sound option: is `BeepOnChange1` checked?
  virtual bool SoundOption() = 0;
  // MessageBeep(0).
  virtual void Beep() = 0;
  // Enables `Timer2`, which scrolls to the end once more a second later.
  virtual void EnableScrollTimer() = 0;
  // Shows the hourglass for a full pass.
  virtual void ShowHourglass() = 0;
  // Sets the mouse cursor back to the default; called at the end of every pass.
  virtual void RestoreCursor() = 0;
};

class ProcessListController {
 public:
  // refreshBusy is the window's busy mark, shared with the windows that must not be
  // disturbed by a pass while they are built.
  ProcessListController(ProcessSource& source, ProcessRows& rows, ProcessListHost& host, bool& refreshBusy);
  ProcessListController(const ProcessListController&) = delete;
  ProcessListController& operator=(const ProcessListController&) = delete;

  // One pass: full rebuilds the list from nothing, otherwise rows are added for new processes
  // and removed for ended ones. Returns at once while a pass (or another user of the busy
  // mark) is under way.
  void RefreshProcessList(bool full);

  // True when some running process has no row, or the row count differs from the number of
  // running processes.
  bool ProcessListChanged();

  // The refresh timer's work: a pass when the program goes on, the window is enabled and the
  // list has changed.
  void RefreshTimerTick(bool windowEnabled, bool terminating);

  bool RefreshBusy() const { return busy_; }

  // The first row from the top whose PID is pid, or -1.
  int FindRow(uint32_t pid);

  // Call after the rows were put in a new order (sorting) or changed by other code.
  void RowsReordered();

 private:
  void Pass(bool full, std::optional<std::vector<platform::ProcessEntry>> snapshot);
  // The snapshot entries the pass will gather, in order.
  std::vector<platform::ProcessEntry> Pending(const std::vector<platform::ProcessEntry>& snapshot) const;
  bool Changed(const std::optional<std::vector<platform::ProcessEntry>>& snapshot);
  bool HasRow(uint32_t pid);
  // Re-reads the rows' PIDs when the rows were changed behind our back.
  void SyncWithRows();
  void Rebuild();
  void Forget(uint32_t pid);

  ProcessSource& source_;
  ProcessRows& rows_;
  ProcessListHost& host_;
  bool& busy_;

  // How many rows carry each PID: existence does not depend on row order, so sorting
  // cannot make it wrong.
  std::unordered_map<uint32_t, int> rowsPerPid_;
  int trackedRows_ = 0;
  // First row from the top per PID, built on demand and dropped when rows move.
  std::unordered_map<uint32_t, int> firstRow_;
  bool firstRowValid_ = false;
};

}  // namespace process
