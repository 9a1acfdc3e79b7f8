#include "ui/bottom_panel.h"

#include <commctrl.h>

#include "ui/controls.h"

namespace ui {
namespace {

struct LabelPlace {
  const wchar_t* name;
  int x, y;
};
// Left column: name, description, company, spare; right column: version facts.
constexpr LabelPlace kLabels[8] = {
    {L"Label1", 58, 6},  {L"Label2", 58, 63},  {L"Label3", 58, 44},  {L"Label4", 58, 25},
    {L"Label5", 507, 6}, {L"Label6", 507, 25}, {L"Label7", 507, 44}, {L"Label8", 507, 63},
};

}  // namespace

void BottomPanel::Create(HWND parent, int id) {
  background_.reset(::CreateSolidBrush(kBackground));
  CreateWindowOf(L"Vantorel.BottomPanel", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_STATICEDGE, 0, 0, 100,
                 kHeight, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
  SetControlName(hwnd(), L"BottomPanel");

  image1_ = CreateControl(L"STATIC", L"", WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, 4, 6, 48, 37, hwnd(), 0);
  SetControlName(image1_, L"Image1");

  LOGFONTW lf{};
  ::GetObjectW(UiFont(), sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  boldFont_.reset(::CreateFontIndirectW(&lf));
  for (int i = 0; i < 8; ++i) {
    const int width = kLabels[i].x < 500 ? 440 : 300;
    labels_[i] = CreateControl(L"STATIC", L"", WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS,
                                   kLabels[i].x, kLabels[i].y, width, 17, hwnd(), 0);
    SetControlName(labels_[i], kLabels[i].name);
  }
  ::SendMessageW(labels_[0], WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);

  // Created hidden below the visible area and never filled; kept for its name and handlers.
  modulesListView_ =
      CreateControl(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SHOWSELALWAYS, 0, kHeight + 50, 400, 100, hwnd(), 0);
  SetControlName(modulesListView_, L"ModulesListView");
}

void BottomPanel::SetLabel(int number, const std::wstring& text) {
  if (number >= 1 && number <= static_cast<int>(labels_.size())) ::SetWindowTextW(labels_[number - 1], text.c_str());
}

void BottomPanel::ClearLabels() {
  for (HWND label : labels_) ::SetWindowTextW(label, L"");
}

void BottomPanel::SetIcon(platform::UniqueIcon icon) {
  ::SendMessageW(image1_, STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
  icon_ = std::move(icon);  // the old icon goes only after the control stopped showing it
}

void BottomPanel::ShowImage1(bool visible) { ::ShowWindow(image1_, visible ? SW_SHOW : SW_HIDE); }

void BottomPanel::ClearForProcessTab() {
  ShowImage1(false);
  ClearLabels();
}

LRESULT BottomPanel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      ::GetClientRect(hwnd(), &r);
      ::FillRect(reinterpret_cast<HDC>(wp), &r, background_.get());
      return 1;
    }
    case WM_CTLCOLORSTATIC:
      ::SetBkColor(reinterpret_cast<HDC>(wp), kBackground);
      return reinterpret_cast<LRESULT>(background_.get());
    case WM_NOTIFY:
    case WM_COMMAND:
      // Link buttons and the module list report to the main window.
      return ::SendMessageW(::GetParent(hwnd()), msg, wp, lp);
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace ui
