// The status bar: panels of fixed widths, their texts, and where each panel sits (the gauges
// of the load meters are placed inside panels).
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

namespace ui {

class StatusBar {
 public:
  // Creates the bar at the bottom of parent with panels of these widths, left to right.
  void Create(HWND parent, int id, std::initializer_list<int> widths);
  HWND hwnd() const { return bar_; }

  void SetText(int panel, const std::wstring& text);
  std::wstring Text(int panel) const;
  // The panel's rectangle in the bar's client coordinates.
  RECT PanelRect(int panel) const;
  // The bar's height in pixels (for the frame's layout).
  int Height() const;

 private:
  HWND bar_ = nullptr;
};

}  // namespace ui
