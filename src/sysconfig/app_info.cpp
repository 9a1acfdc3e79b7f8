/*
 * Keeps the desktop's top-level application windows as a collection that a message-only window's
 * timer refreshes while it is active. Each UpdateList moves the old collection aside, enumerates
 * the windows that logic::IsApplicationWindow accepts and, for each window seen before with the
 * same handle and process id, copies the path already found. ProgramPath snapshots a process's
 * modules only on first request, so only new windows cost a snapshot. Events before and after each
 * refresh let a page cancel it or redraw from it.
 */
#include "sysconfig/app_info.h"

#include <map>

#include "logic/appwin_rules.h"
#include "platform/process_api.h"
#include "platform/top_windows_api.h"

namespace sysconfig {
namespace {

constexpr UINT_PTR kUpdateTimer = 1;

// Strips spaces, tabs, CR and LF at both ends: "  C:\a.exe\r\n" gives "C:\a.exe"; all blanks give
// empty.
std::wstring Trimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

}  // namespace

const std::wstring& TWindowItem::ProgramPath(platform::ProcessApi& processes) {
  if (!pathFound_) {
    // The first module of the snapshot is taken as the program; a failed or empty snapshot leaves
    // pathFound_ false, so the next call tries again.
    const auto modules = processes.SnapshotModules(processId);
    if (modules && !modules->empty()) {
      programPath_ = Trimmed(modules->front().exePath);
      pathFound_ = true;
    }
  }
  return programPath_;
}

void TWindowItem::KeepPathOf(const TWindowItem& earlier) {
  // The process id must match too, because a handle can come back for another process's window.
  if (earlier.pathFound_ && earlier.handle == handle && earlier.processId == processId) {
    programPath_ = earlier.programPath_;
    pathFound_ = true;
  }
}

TAppInfo::TAppInfo(platform::TopWindowsApi& windows, platform::ProcessApi& processes)
    : windowsApi_(windows), processes_(processes) {
  // A message-only window carries the timer.
  CreateWindowOf(L"Vantorel.TAppInfo", L"", 0, 0, 0, 0, 0, 0, HWND_MESSAGE);
}

TAppInfo::~TAppInfo() {
  // The timer is killed before the window is detached, so no tick can reach a half-destroyed
  // object.
  if (hwnd()) ::KillTimer(hwnd(), kUpdateTimer);
  DestroyDetached();
}

void TAppInfo::StartTimer() {
  // SetTimer with the same id replaces the running timer, so a new interval takes effect at once.
  if (hwnd()) ::SetTimer(hwnd(), kUpdateTimer, updateInterval_, nullptr);
}

void TAppInfo::SetActive(bool active) {
  active_ = active;
  if (active) {
    StartTimer();
    // The refresh runs at once rather than one interval later.
    UpdateList();
  } else if (hwnd()) {
    ::KillTimer(hwnd(), kUpdateTimer);
  }
}

void TAppInfo::SetUpdateInterval(UINT milliseconds) {
  updateInterval_ = milliseconds;
  // While inactive only the value is stored; it takes effect on the next SetActive(true).
  if (active_) StartTimer();
}

void TAppInfo::UpdateList() {
  bool cancel = false;
  if (OnBeforeUpdateList) OnBeforeUpdateList(*this, cancel);
  if (cancel) return;
  std::map<uint64_t, const TWindowItem*> earlier;
  // previous must live until the loop ends because earlier holds pointers into its items; a
  // cancelled refresh leaves the collection untouched.
  TAppWindowCollection previous = std::move(windows_);
  windows_ = TAppWindowCollection();
  for (int i = 0; i < previous.Count(); ++i) earlier.emplace(previous[i].handle, &previous[i]);
  for (const logic::TopWindowFacts& w : windowsApi_.EnumerateTopLevel()) {
    if (!logic::IsApplicationWindow(w)) continue;
    TWindowItem& item = windows_.Add();
    item.title = w.title;
    item.handle = w.handle;
    item.className = w.className;
    item.processId = w.processId;
    if (const auto it = earlier.find(w.handle); it != earlier.end()) item.KeepPathOf(*it->second);
  }
  if (OnAfterUpdateList) OnAfterUpdateList(*this);
}

LRESULT TAppInfo::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && wp == kUpdateTimer) {
    // A tick that arrives after deactivation is ignored.
    if (active_) UpdateList();
    return 0;
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace sysconfig
