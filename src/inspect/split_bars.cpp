/*
 * Splitter geometry for three panes: an upper left pane, an upper right pane and a lower pane. All
 * three are derived from the area stored by Place, leftWidth_ and bottomHeight_. HitTest finds the
 * bar under a point. OnMouse captures the mouse on a bar and changes the width or height while
 * dragging, and OnSetCursor shows the matching sizing cursor.
 */
#include "inspect/split_bars.h"

#include <windowsx.h>

#include <algorithm>

namespace inspect {
namespace {

// Smallest width or height a drag can give a pane.
constexpr int kMinPane = 20;

}  // namespace

void SplitBars::Place(const RECT& area) { area_ = area; }

RECT SplitBars::Left() const {
  // The upper panes end kBar pixels above the lower pane and never rise above the area's top. With
  // top 0, bottom 300 and bottomHeight_ 100, they end at 196.
  const int bottom = std::max<int>(area_.top, area_.bottom - bottomHeight_ - kBar);
  return RECT{area_.left, area_.top, std::min<int>(area_.right, area_.left + leftWidth_), bottom};
}

RECT SplitBars::Right() const {
  RECT r = Left();
  // The right pane starts just after the vertical bar, clamped to the area's right edge.
  r.left = std::min<int>(area_.right, r.right + kBar);
  r.right = area_.right;
  return r;
}

RECT SplitBars::Bottom() const {
  return RECT{area_.left, std::max<int>(area_.top, area_.bottom - bottomHeight_), area_.right, area_.bottom};
}

void SplitBars::Arrange(HWND left, HWND right, HWND bottom) const {
  auto place = [](HWND control, const RECT& r) {
    if (control) ::MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  };
  place(left, Left());
  place(right, Right());
  place(bottom, Bottom());
}

SplitBars::Bar SplitBars::HitTest(POINT p) const {
  const RECT left = Left();
  // The vertical bar is the kBar-wide strip right of the left pane, over that pane's height.
  if (p.x >= left.right && p.x < left.right + kBar && p.y >= left.top && p.y < left.bottom) return Bar::Vertical;
  // The horizontal bar is the strip between the upper panes and the lower pane, across the whole
  // width.
  if (p.y >= left.bottom && p.y < left.bottom + kBar && p.x >= area_.left && p.x < area_.right) return Bar::Horizontal;
  return Bar::None;
}

bool SplitBars::OnMouse(HWND window, UINT msg, LPARAM lp) {
  const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_LBUTTONDOWN:
      dragging_ = HitTest(p);
      if (dragging_ == Bar::None) return false;
      ::SetCapture(window);
      return true;
    case WM_MOUSEMOVE:
      if (dragging_ == Bar::Vertical) {
        // The width stays between kMinPane and the area's width minus kMinPane. For an area 500
        // wide, that is 20 to 480, and a pointer 10 pixels in gives 20.
        leftWidth_ =
            std::clamp<int>(p.x - area_.left, kMinPane, std::max<int>(kMinPane, area_.right - area_.left - kMinPane));
        return true;
      }
      if (dragging_ == Bar::Horizontal) {
        // Subtracting half a bar keeps the bar centred on the pointer. With bottom 300 and the
        // pointer at y 200, the height becomes 98.
        bottomHeight_ = std::clamp<int>(area_.bottom - p.y - kBar / 2, kMinPane,
                                        std::max<int>(kMinPane, area_.bottom - area_.top - kMinPane));
        return true;
      }
      return false;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_ == Bar::None) return false;
      dragging_ = Bar::None;
      // After WM_CAPTURECHANGED the capture is already gone, so it is released only on button up.
      if (msg == WM_LBUTTONUP) ::ReleaseCapture();
      return true;
    default:
      return false;
  }
}

bool SplitBars::OnSetCursor(HWND window) {
  POINT p{};
  ::GetCursorPos(&p);
  ::ScreenToClient(window, &p);
  // While dragging, the drag's cursor stays even when the pointer leaves the bar.
  const Bar bar = dragging_ != Bar::None ? dragging_ : HitTest(p);
  if (bar == Bar::None) return false;
  ::SetCursor(::LoadCursorW(nullptr, bar == Bar::Vertical ? IDC_SIZEWE : IDC_SIZENS));
  return true;
}

}  // namespace inspect
