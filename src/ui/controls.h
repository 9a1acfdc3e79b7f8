// Small helpers for creating and reading the standard controls.
#pragma once
#include <windows.h>

#include <string>

namespace ui {

// Creates a child control with the shared user-interface font.
HWND CreateControl(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y, int width, int height,
                   HWND parent, int id, DWORD exStyle = 0);

// The user-interface font with the GB2312 character set, shared by every window.
HFONT UiFont();
// A font made once per face and height (negative height: character height in pixels).
HFONT NamedFont(const std::wstring& face, int height);

std::wstring GetText(HWND hwnd);
void SetText(HWND hwnd, const std::wstring& text);

// Size of the text in the control's font, in pixels.
SIZE MeasureText(HWND hwnd, const std::wstring& text);

}  // namespace ui

namespace ui {

// The name a control is known by (ProcessListView, lsmain, OkBtn...): kept as a window
// property so the error report can name the focused control chain.
void SetControlName(HWND hwnd, const wchar_t* name);
std::wstring ControlName(HWND hwnd);

}  // namespace ui
