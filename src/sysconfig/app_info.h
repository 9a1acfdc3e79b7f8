// TAppInfo: the desktop's top-level application windows as a collection, refreshed by its own
// timer while active, with events before and after each refresh.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/window.h"

namespace platform {
class ProcessApi;
class TopWindowsApi;
}  // namespace platform

namespace sysconfig {

// One top-level window.
class TWindowItem {
 public:
  std::wstring title;
  uint64_t handle = 0;
  uint32_t processId = 0;
  std::wstring className;

  // The full path of the process's main module, found on first request and then kept; empty
  // (and looked for again next time) when the module snapshot gives none.
  const std::wstring& ProgramPath(platform::ProcessApi& processes);
  // Takes the path already found for the same window of the same process in an earlier
  // refresh, so a refresh every second does not snapshot every process again.
  void KeepPathOf(const TWindowItem& earlier);

 private:
  std::wstring programPath_;
  bool pathFound_ = false;
};

// The collection of window items, owned by its TAppInfo.
class TAppWindowCollection {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TWindowItem& operator[](int i) { return *items_[static_cast<size_t>(i)]; }
  const TWindowItem& operator[](int i) const { return *items_[static_cast<size_t>(i)]; }
  TWindowItem& Add() { return *items_.emplace_back(std::make_unique<TWindowItem>()); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TWindowItem>> items_;
};

class TAppInfo;
// Raised before a refresh; setting cancel stops it.
using TOnBeforeUpdateEvent = std::function<void(TAppInfo& sender, bool& cancel)>;
using TNotifyEvent = std::function<void(TAppInfo& sender)>;

class TAppInfo : public ui::Window<TAppInfo> {
 public:
  TAppInfo(platform::TopWindowsApi& windows, platform::ProcessApi& processes);
  ~TAppInfo() override;

  bool Active() const { return active_; }
  // True starts the timer and refreshes at once; false stops the timer.
  void SetActive(bool active);
  UINT UpdateInterval() const { return updateInterval_; }
  void SetUpdateInterval(UINT milliseconds);

  TOnBeforeUpdateEvent OnBeforeUpdateList;
  TNotifyEvent OnAfterUpdateList;

  TAppWindowCollection& Windows() { return windows_; }
  platform::ProcessApi& Processes() { return processes_; }

  // One refresh: the before event, the collection rebuilt, the after event.
  void UpdateList();

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

 private:
  void StartTimer();

  platform::TopWindowsApi& windowsApi_;
  platform::ProcessApi& processes_;
  TAppWindowCollection windows_;
  bool active_ = false;
  UINT updateInterval_ = 1000;
};

}  // namespace sysconfig
