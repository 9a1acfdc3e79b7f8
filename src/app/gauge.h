// A small horizontal gauge: a green bar over the menu-bar colour with its value as "37%" in
// the middle; the status bar's processor and memory meters.
#pragma once
#include <windows.h>

#include "ui/window.h"

namespace app {

class TGauge : public ui::Window<TGauge> {
 public:
  static constexpr COLORREF kFill = RGB(0x00, 0xFF, 0x00);

  // Creates the gauge as a child of parent (client coordinates), named for the error report.
  void Create(HWND parent, const wchar_t* name, int x, int y, int width, int height);
  // Range 0 to 100; values outside are clamped.
  void SetProgress(int64_t value);
  int Progress() const { return progress_; }

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  // Draws the gauge into dc over rect (also used by tests and pictures).
  void Paint(HDC dc, const RECT& rect) const;

 private:
  int progress_ = 0;
};

}  // namespace app
