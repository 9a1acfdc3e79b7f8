#include "logic/process_list.h"

#include <unordered_set>

namespace process {

ProcessListController::ProcessListController(ProcessSource& source, ProcessRows& rows, ProcessListHost& host,
                                             bool& refreshBusy)
    : source_(source), rows_(rows), host_(host), busy_(refreshBusy) {}

void ProcessListController::RefreshProcessList(bool full) {
  if (busy_) return;
  Pass(full, source_.Snapshot());
}

void ProcessListController::Pass(bool full, std::optional<std::vector<platform::ProcessEntry>> snapshot) {
  if (busy_) return;
  busy_ = true;

  // However the pass ends (early on an owner failure, or by an error), drawing comes back,
  // the busy mark is cleared and the cursor is the default again.
  struct Finish {
    ProcessListController& self;
    bool full;
    bool drawingOff = false;
    ~Finish() {
      if (drawingOff) {
        if (full)
          self.rows_.EndUpdate();
        else
          self.rows_.SetRedraw(true);
      }
      self.busy_ = false;
      self.host_.RestoreCursor();
    }
  } finish{*this, full};

  if (full) {
    host_.ShowHourglass();
    rows_.BeginUpdate();
  } else {
    rows_.SetRedraw(false);
  }
  finish.drawingOff = true;

  if (full) {
    rows_.DeleteAll();
    rowsPerPid_.clear();
    trackedRows_ = 0;
    firstRow_.clear();
    firstRowValid_ = true;
  } else {
    SyncWithRows();
  }

  std::unordered_set<uint32_t> seen;
  int seenRows = 0;  // rows whose PID is in the seen set
  source_.BeginPass();
  if (snapshot) source_.Prepare(Pending(*snapshot));
  if (snapshot) {
    seen.reserve(snapshot->size());
    for (const platform::ProcessEntry& entry : *snapshot) {
      if (!seen.insert(entry.pid).second) continue;
      // A process can be listed before its image name is set; a row without a name would stay
      // nameless for good, so it waits for the next pass.
      if (entry.exeFile.empty()) continue;
      if (auto it = rowsPerPid_.find(entry.pid); it != rowsPerPid_.end()) {
        seenRows += it->second;
        continue;  // a listed process is never read again
      }

      std::optional<ProcessRecord> record = source_.Gather(entry);
      if (!record) return;  // owner query failed: nothing added for it, nothing removed
      record->ProcessId = entry.pid;
      rows_.AppendRow(*record);
      ++rowsPerPid_[entry.pid];
      ++trackedRows_;
      ++seenRows;
      if (firstRowValid_) firstRow_.emplace(entry.pid, trackedRows_ - 1);

      if (host_.SoundOption()) host_.Beep();
      rows_.ScrollToEnd();
      host_.EnableScrollTimer();
    }
  }

  // When every row's PID was seen, no row goes, and reading each row back can be skipped.
  if (seenRows == trackedRows_ && trackedRows_ == rows_.RowCount()) return;
  // Last to first, so deleting a row does not move the rows still to be looked at.
  for (int row = rows_.RowCount() - 1; row >= 0; --row) {
    const uint32_t pid = rows_.RowPid(row);
    if (seen.count(pid)) continue;
    rows_.DeleteRow(row);
    Forget(pid);
    --trackedRows_;
    firstRowValid_ = false;
  }
}

std::vector<platform::ProcessEntry> ProcessListController::Pending(
    const std::vector<platform::ProcessEntry>& snapshot) const {
  // The pass's own rules: the first entry of a PID, a name, no row yet.
  std::vector<platform::ProcessEntry> pending;
  std::unordered_set<uint32_t> seen;
  for (const platform::ProcessEntry& entry : snapshot)
    if (seen.insert(entry.pid).second && !entry.exeFile.empty() && !rowsPerPid_.count(entry.pid))
      pending.push_back(entry);
  return pending;
}

bool ProcessListController::ProcessListChanged() { return Changed(source_.Snapshot()); }

bool ProcessListController::Changed(const std::optional<std::vector<platform::ProcessEntry>>& snapshot) {
  SyncWithRows();
  size_t entries = 0;
  if (snapshot) {
    for (const platform::ProcessEntry& entry : *snapshot) {
      if (entry.exeFile.empty()) continue;  // gets its row once it has a name
      ++entries;
      if (!HasRow(entry.pid)) return true;
    }
  }
  return entries != static_cast<size_t>(rows_.RowCount());
}

void ProcessListController::RefreshTimerTick(bool windowEnabled, bool terminating) {
  // While busy the pass would return at once: spare the snapshot too.
  if (terminating || !windowEnabled || busy_) return;
  // One snapshot serves both the check and the pass.
  auto snapshot = source_.Snapshot();
  if (Changed(snapshot)) Pass(false, std::move(snapshot));
}

int ProcessListController::FindRow(uint32_t pid) {
  SyncWithRows();
  if (!HasRow(pid)) return -1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!firstRowValid_) {
      firstRow_.clear();
      for (int row = rows_.RowCount() - 1; row >= 0; --row) firstRow_[rows_.RowPid(row)] = row;
      firstRowValid_ = true;
    }
    auto it = firstRow_.find(pid);
    if (it != firstRow_.end() && it->second < rows_.RowCount() && rows_.RowPid(it->second) == pid) return it->second;
    firstRowValid_ = false;  // rows moved without notice: read them again
  }
  return -1;
}

void ProcessListController::RowsReordered() {
  firstRowValid_ = false;
  Rebuild();
}

bool ProcessListController::HasRow(uint32_t pid) { return rowsPerPid_.count(pid) != 0; }

void ProcessListController::SyncWithRows() {
  // Only this controller adds rows; a count that differs means rows were deleted elsewhere.
  if (rows_.RowCount() != trackedRows_) Rebuild();
}

void ProcessListController::Rebuild() {
  rowsPerPid_.clear();
  trackedRows_ = rows_.RowCount();
  for (int row = 0; row < trackedRows_; ++row) ++rowsPerPid_[rows_.RowPid(row)];
  firstRowValid_ = false;
}

void ProcessListController::Forget(uint32_t pid) {
  auto it = rowsPerPid_.find(pid);
  if (it != rowsPerPid_.end() && --it->second == 0) rowsPerPid_.erase(it);
}

}  // namespace process
