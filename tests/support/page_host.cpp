/*
 * Builds a hidden top-level frame with the bottom panel and status bar as its children, plus a
 * page context that refers to the host's own members, so the host must outlive any page that uses
 * it.
 */
#include "support/page_host.h"

namespace testing_support {

PageHost::PageHost() {
  frame_ = ::CreateWindowExW(0, L"STATIC", L"PageHost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 840, 600, nullptr,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
  panel_.Create(frame_, 13);
  status_.Create(frame_, 12, {85, 170, 230, 100});
  context_.reset(new ui::PageContext{fake.services, panel_, status_, *this, busy_, actions_, frame_});
}

PageHost::~PageHost() {
  if (frame_) ::DestroyWindow(frame_);
  PumpMessages();
}

void PageHost::Place(ui::Page& page) {
  page.Create(frame_, 100);
  ::MoveWindow(page.Sheet(), 0, 0, 800, 400, TRUE);
  page.Show();
  PumpMessages();
}

void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is taken off the queue but not dispatched, so a posted quit does not stop the
    // pumping.
    if (msg.message == WM_QUIT) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace testing_support
