// A stand-in for the main window's frame that a page test builds its page in: a real parent
// window, the bottom panel, the status bar, timers and the busy mark, over fake services.
#pragma once
#include <windows.h>

#include <map>
#include <memory>

#include "fakes/fake_services.h"
#include "ui/action.h"
#include "ui/bottom_panel.h"
#include "ui/page.h"
#include "ui/status_bar.h"

namespace testing_support {

class PageHost final : public ui::TimerService {
 public:
  PageHost();
  ~PageHost() override;
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  HWND Frame() const { return frame_; }
  ui::PageContext& Context() { return *context_; }
  ui::BottomPanel& Panel() { return panel_; }
  ui::StatusBar& Status() { return status_; }
  ui::ActionList& Actions() { return actions_; }
  fakes::FakeServices fake;

  // Creates the page in the frame, sized 800 × 400, and shows it (its show handler runs).
  void Place(ui::Page& page);

  void SetTimerEnabled(UINT_PTR id, bool enabled) override { timers_[id] = enabled; }
  bool TimerEnabled(UINT_PTR id) const override {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second;
  }

 private:
  HWND frame_ = nullptr;
  ui::BottomPanel panel_;
  ui::StatusBar status_;
  ui::BusyMark busy_;
  ui::ActionList actions_;
  std::map<UINT_PTR, bool> timers_;
  std::unique_ptr<ui::PageContext> context_;
};

// Runs the messages waiting in this thread's queue.
void PumpMessages();

}  // namespace testing_support
