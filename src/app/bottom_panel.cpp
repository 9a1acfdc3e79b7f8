/*
 * Builds the details panel as a child window holding an icon, eight labels placed from a fixed
 * table, and a hidden list view, each given a control name. It fills its own background and its
 * static children's backgrounds with one owned brush. WM_COMMAND and WM_NOTIFY from children are
 * passed up to the parent, so the main window handles them. The brush and the bold font are owned
 * here and last as long as the panel.
 */
#include "app/bottom_panel.h"

#include <commctrl.h>

#include "ui/controls.h"

namespace app {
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
  ui::SetControlName(hwnd(), L"BottomPanel");

  image1_ = ui::CreateControl(L"STATIC", L"", WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, 4, 6, 48, 37, hwnd(), 0);
  ui::SetControlName(image1_, L"Image1");

  LOGFONTW lf{};
  ::GetObjectW(ui::UiFont(), sizeof lf, &lf);
  // Only the weight is changed on a copy of the UI font's description, so Label1 keeps the same
  // face and size as the other labels.
  lf.lfWeight = FW_BOLD;
  boldFont_.reset(::CreateFontIndirectW(&lf));
  for (int i = 0; i < 8; ++i) {
    // Labels left of x = 500 form the left column and get 440 pixels, so Label1 at 58 ends at 498,
    // just short of the right column at 507, which gets 300.
    const int width = kLabels[i].x < 500 ? 440 : 300;
    labels_[i] = ui::CreateControl(L"STATIC", L"", WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS,
                                   kLabels[i].x, kLabels[i].y, width, 17, hwnd(), 0);
    ui::SetControlName(labels_[i], kLabels[i].name);
  }
  ::SendMessageW(labels_[0], WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);

  // Created hidden below the visible area and never filled; kept for its name and handlers.
  modulesListView_ =
      ui::CreateControl(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SHOWSELALWAYS, 0, kHeight + 50, 400, 100, hwnd(), 0);
  ui::SetControlName(modulesListView_, L"ModulesListView");
}

void BottomPanel::ClearForProcessTab() {
  ::ShowWindow(image1_, SW_HIDE);
  // The icon is only hidden, not cleared, so it keeps its last image until something sets a new
  // one.
  for (HWND label : labels_) ::SetWindowTextW(label, L"");
}

LRESULT BottomPanel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      ::GetClientRect(hwnd(), &r);
      ::FillRect(reinterpret_cast<HDC>(wp), &r, background_.get());
      // Nonzero tells the system the background is already erased, so no default erase paints over
      // the fill.
      return 1;
    }
    case WM_CTLCOLORSTATIC:
      ::SetBkColor(reinterpret_cast<HDC>(wp), kBackground);
      // Static children draw their text on kBackground and fill the rest with the panel's brush,
      // so the labels blend into the panel; the brush stays owned here.
      return reinterpret_cast<LRESULT>(background_.get());
    case WM_NOTIFY:
    case WM_COMMAND:
      // Link buttons and the module list report to the main window.
      return ::SendMessageW(::GetParent(hwnd()), msg, wp, lp);
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace app
