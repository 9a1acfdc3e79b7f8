// Draggable gaps between the panes of an inspection window: a vertical bar that sets the left
// pane's width and a horizontal bar that sets the lower pane's height.
#pragma once
#include <windows.h>

namespace inspect {

class SplitBars {
 public:
  static constexpr int kBar = 4;  // width of a bar in pixels

  SplitBars(int leftWidth, int bottomHeight) : leftWidth_(leftWidth), bottomHeight_(bottomHeight) {}

  int LeftWidth() const { return leftWidth_; }
  int BottomHeight() const { return bottomHeight_; }

  // Where the bars are for a client area (set by the window's layout).
  void Place(const RECT& area);
  // The upper area left of the vertical bar, right of it, and the area below the horizontal bar.
  RECT Left() const;
  RECT Right() const;
  RECT Bottom() const;

  // Places the three panes (any may be null) in the areas of the last Place.
  void Arrange(HWND left, HWND right, HWND bottom) const;

  // The window's mouse and cursor messages over its own client area. True when a bar took the
  // message, with the window's answer in `result`; a drag calls `relayout` as the bar moves.
  template <class Relayout>
  bool HandleMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result, Relayout&& relayout) {
    if (msg == WM_SETCURSOR) {
      if (reinterpret_cast<HWND>(wp) != window || !OnSetCursor(window)) return false;
      result = TRUE;
      return true;
    }
    if (!OnMouse(window, msg, lp)) return false;
    if (msg == WM_MOUSEMOVE) relayout();
    result = 0;
    return true;
  }

 private:
  enum class Bar { None, Vertical, Horizontal };
  bool OnMouse(HWND window, UINT msg, LPARAM lp);
  bool OnSetCursor(HWND window);
  Bar HitTest(POINT p) const;

  int leftWidth_;
  int bottomHeight_;
  RECT area_{};
  Bar dragging_ = Bar::None;
};

}  // namespace inspect
