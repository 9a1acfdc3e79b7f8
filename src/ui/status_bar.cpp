/*
 * Wraps a common-control status bar. Create turns the list of panel widths into the cumulative
 * right edges that SB_SETPARTS expects. The accessors then read texts, panel rectangles and the
 * bar's height back from the control by message.
 */
#include "ui/status_bar.h"

#include <commctrl.h>

#include <vector>

#include "ui/controls.h"

namespace ui {

void StatusBar::Create(HWND parent, int id, std::initializer_list<int> widths) {
  bar_ = CreateControl(STATUSCLASSNAMEW, L"", WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, parent, id);
  std::vector<int> edges;
  int right = 0;
  // Widths {85, 170, 230, 100} give the right edges 85, 255, 485 and 585.
  for (int width : widths) edges.push_back(right += width);
  ::SendMessageW(bar_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void StatusBar::SetText(int panel, const std::wstring& text) {
  // The meters set their panels every second, mostly to the same text: an unchanged text
  // costs no repaint.
  if (Text(panel) == text) return;
  ::SendMessageW(bar_, SB_SETTEXTW, panel, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring StatusBar::Text(int panel) const {
  // The low word of the SB_GETTEXTLENGTH result is the length; the high word carries the drawing
  // type.
  const LRESULT length = LOWORD(::SendMessageW(bar_, SB_GETTEXTLENGTHW, panel, 0));
  // One extra element holds the terminator that SB_GETTEXT writes; the resize below drops it.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  ::SendMessageW(bar_, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

RECT StatusBar::PanelRect(int panel) const {
  RECT r{};
  ::SendMessageW(bar_, SB_GETRECT, panel, reinterpret_cast<LPARAM>(&r));
  return r;
}

int StatusBar::Height() const {
  RECT r{};
  ::GetWindowRect(bar_, &r);
  return r.bottom - r.top;
}

}  // namespace ui
