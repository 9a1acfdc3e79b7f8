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

  // Mouse messages of the window over its own client area; true when a bar took the message
  // (the window then lays its panes out again).
  bool OnMouse(HWND window, UINT msg, LPARAM lp);
  // WM_SETCURSOR over a bar: the sizing cursor; true when set.
  bool OnSetCursor(HWND window);

 private:
  enum class Bar { None, Vertical, Horizontal };
  Bar HitTest(POINT p) const;

  int leftWidth_;
  int bottomHeight_;
  RECT area_{};
  Bar dragging_ = Bar::None;
};

}  // namespace inspect
