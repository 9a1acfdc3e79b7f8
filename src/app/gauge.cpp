/*
 * A percentage bar window: SetProgress clamps and stores the value and invalidates only when it
 * changes, and WM_PAINT calls Paint, which draws the filled part, the remainder and the centred
 * text over the whole client area.
 */
#include "app/gauge.h"

#include <cstdint>

#include "logic/meters_usage.h"
#include "platform/unique_handle.h"
#include "ui/controls.h"

namespace app {

void TGauge::Create(HWND parent, const wchar_t* name, int x, int y, int width, int height) {
  CreateWindowOf(L"Vantorel.TGauge", L"", WS_CHILD | WS_VISIBLE, 0, x, y, width, height, parent);
  if (hwnd()) ui::SetControlName(hwnd(), name);
}

void TGauge::SetProgress(int64_t value) {
  const int clamped = logic::ClampPercent(value);
  // The timers set the value on every tick; an unchanged value causes no repaint.
  if (clamped == progress_) return;
  progress_ = clamped;
  if (hwnd()) ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void TGauge::Paint(HDC dc, const RECT& rect) const {
  const int width = rect.right - rect.left;
  RECT filled = rect;
  // Multiplying before dividing keeps the fraction: width 100 and progress 37 give left + 37;
  // integer division rounds down.
  filled.right = rect.left + width * progress_ / 100;
  RECT rest = rect;
  rest.left = filled.right;
  platform::UniqueBrush fill(::CreateSolidBrush(kFill));
  ::FillRect(dc, &filled, fill.get());
  ::FillRect(dc, &rest, ::GetSysColorBrush(COLOR_MENUBAR));
  const std::wstring text = logic::GaugeText(progress_);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  // Mode and colour are saved and restored afterwards, so a device context passed in from outside
  // is left as it was found.
  const COLORREF oldColor = ::SetTextColor(dc, ::GetSysColor(COLOR_MENUTEXT));
  {
    platform::SelectObjectScope font(dc, ui::UiFont());
    RECT r = rect;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
}

LRESULT TGauge::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      // Not erased because Paint covers every pixel of the client area; erasing first would only
      // flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd(), &ps);
      RECT client;
      ::GetClientRect(hwnd(), &client);
      Paint(dc, client);
      ::EndPaint(hwnd(), &ps);
      return 0;
    }
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace app
