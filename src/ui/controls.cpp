/*
 * Helpers shared by every page. UiFont is built once from the system message font with a GB2312
 * character set, and each control made by CreateControl gets it. NamedFont keeps one font per face
 * and height for the rest of the process. The other helpers read and set window text, measure text
 * in a control's own font and attach a name to a control as a window property.
 */
#include "ui/controls.h"

#include <map>
#include <utility>

#include "platform/unique_handle.h"

namespace ui {

HFONT UiFont() {
  // The lambda runs on the first call only, and the font lives until the process exits.
  static platform::UniqueFont font = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW lf = metrics.lfMessageFont;
    lf.lfCharSet = GB2312_CHARSET;
    return platform::UniqueFont(::CreateFontIndirectW(&lf));
  }();
  return font.get();
}

HFONT NamedFont(const std::wstring& face, int height) {
  static std::map<std::pair<std::wstring, int>, platform::UniqueFont> fonts;
  // operator[] inserts an empty slot on the first request. If CreateFontIndirectW fails, the slot
  // stays null and the next call tries again.
  auto& slot = fonts[{face, height}];
  if (!slot) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Faces longer than LF_FACESIZE - 1 characters are cut off, and the name always ends with a
    // terminator.
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    slot.reset(::CreateFontIndirectW(&lf));
  }
  return slot.get();
}

HWND CreateControl(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y, int width, int height,
                   HWND parent, int id, DWORD exStyle) {
  // WS_CHILD is always added, so a caller's style never needs it.
  HWND hwnd =
      ::CreateWindowExW(exStyle, className, text.c_str(), style | WS_CHILD, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  if (hwnd) ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
  return hwnd;
}

std::wstring GetText(HWND hwnd) {
  const int n = ::GetWindowTextLengthW(hwnd);
  // One extra character holds the terminator. Resizing to the count actually copied keeps the
  // string short if the text shrank, and empty on failure.
  std::wstring text(n + 1, L'\0');
  const int got = ::GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(got > 0 ? got : 0);
  return text;
}

void SetText(HWND hwnd, const std::wstring& text) { ::SetWindowTextW(hwnd, text.c_str()); }

SIZE MeasureText(HWND hwnd, const std::wstring& text) {
  platform::WindowDC dc(hwnd);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
  // A control that returns no font from WM_GETFONT is measured with UiFont instead.
  platform::SelectObjectScope select(dc.get(), font ? font : UiFont());
  SIZE size{};
  ::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

}  // namespace ui

namespace ui {
namespace {
constexpr wchar_t kNameProperty[] = L"Vantorel.ControlName";
}

// The name literal lives for the whole run, so the property can point at it.
void SetControlName(HWND hwnd, const wchar_t* name) { ::SetPropW(hwnd, kNameProperty, const_cast<wchar_t*>(name)); }

std::wstring ControlName(HWND hwnd) {
  const auto* name = static_cast<const wchar_t*>(::GetPropW(hwnd, kNameProperty));
  // A window that was never named gives an empty string.
  return name ? name : L"";
}

}  // namespace ui
