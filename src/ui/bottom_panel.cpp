/*
 * Builds and runs the details panel. Create makes the panel window, the bold and link fonts, and
 * the icon, label and link controls, placed from fixed tables in client pixels. The setters then
 * change only text, icons and visibility. HandleMessage paints the panel's background colour,
 * draws the link captions in navy with a hand cursor, and passes notifications and commands on to
 * the parent. The brush, both fonts and the shown icon are held in unique handles owned by the
 * panel, so Create must run before any other member is used.
 */
#include "ui/bottom_panel.h"

#include <commctrl.h>

#include "ui/controls.h"

namespace ui {
namespace {

// The position of one label, in panel client pixels.
struct LabelPlace {
  const wchar_t* name;
  int x, y;
};
// Left column: name, description, company, spare; right column: version facts.
constexpr LabelPlace kLabels[8] = {
    {L"Label1", 58, 6},  {L"Label2", 58, 63},  {L"Label3", 58, 44},  {L"Label4", 58, 25},
    {L"Label5", 507, 6}, {L"Label6", 507, 25}, {L"Label7", 507, 44}, {L"Label8", 507, 63},
};

struct LinkPlace {
  const wchar_t* name;
  const wchar_t* caption;
  int id, x, y, width, height;
};
// The ids set here are the ones the parent receives in WM_COMMAND when a link is clicked.
constexpr LinkPlace kLinks[3] = {
    {L"SpeedButton1", L"更多信息", BottomPanel::kSpeedButton1Id, 113, 64, 84, 17},
    {L"SpeedButton2", L"属性", BottomPanel::kSpeedButton2Id, 203, 64, 54, 17},
    {L"SpeedButton3", L"高级属性", BottomPanel::kSpeedButton3Id, 263, 64, 107, 17},
};

}  // namespace

void BottomPanel::Create(HWND parent, int id) {
  // The same brush fills the erased background and is returned for every static control, so the
  // labels blend with the panel.
  background_.reset(::CreateSolidBrush(kBackground));
  CreateWindowOf(L"Vantorel.BottomPanel", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_STATICEDGE, 0, 0, 100,
                 kHeight, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
  SetControlName(hwnd(), L"BottomPanel");

  image1_ = CreateControl(L"STATIC", L"", WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, 4, 6, 48, 37, hwnd(), 0);
  SetControlName(image1_, L"Image1");

  // A copy of the shared UI font, made bold for Label1 only.
  LOGFONTW lf{};
  ::GetObjectW(UiFont(), sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  boldFont_.reset(::CreateFontIndirectW(&lf));
  for (int i = 0; i < 8; ++i) {
    // Left-column labels (x = 58) get 440 pixels and right-column labels (x = 507) get 300. For
    // example 58 + 440 = 498 ends before the right column starts at 507.
    const int width = kLabels[i].x < 500 ? 440 : 300;
    labels_[i] = CreateControl(L"STATIC", L"", WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS,
                               kLabels[i].x, kLabels[i].y, width, 17, hwnd(), 0);
    SetControlName(labels_[i], kLabels[i].name);
  }
  ::SendMessageW(labels_[0], WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);

  // The link row, hidden until a process is shown. Image2 and Label10 only decorate.
  image2_ = CreateControl(L"STATIC", L"", SS_ICON | SS_CENTERIMAGE, 63, 66, 17, 17, hwnd(), 0);
  SetControlName(image2_, L"Image2");
  if (auto shield = static_cast<HICON>(::LoadImageW(nullptr, IDI_SHIELD, IMAGE_ICON, 16, 16, LR_SHARED)))
    ::SendMessageW(image2_, STM_SETICON, reinterpret_cast<WPARAM>(shield), 0);  // shared: never destroyed
  label10_ = CreateControl(L"STATIC", L"更安全", SS_NOPREFIX, 82, 68, 30, 15, hwnd(), 0);
  SetControlName(label10_, L"Label10");
  // lf is already bold at this point, so the weight is reset to normal before the underline is
  // added.
  LOGFONTW link = lf;
  link.lfWeight = FW_NORMAL;
  link.lfUnderline = TRUE;
  linkFont_.reset(::CreateFontIndirectW(&link));
  for (int i = 0; i < 3; ++i) {
    const LinkPlace& p = kLinks[i];
    // SS_NOTIFY makes these statics send their clicks to the panel as WM_COMMAND with id p.id.
    speedButtons_[i] = CreateControl(L"STATIC", p.caption, SS_NOTIFY | SS_NOPREFIX | SS_CENTER, p.x, p.y, p.width,
                                     p.height, hwnd(), p.id);
    SetControlName(speedButtons_[i], p.name);
    ::SendMessageW(speedButtons_[i], WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_.get()), FALSE);
  }

  // Created hidden below the visible area and never filled; kept for its name and handlers.
  modulesListView_ =
      CreateControl(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SHOWSELALWAYS, 0, kHeight + 50, 400, 100, hwnd(), 0);
  SetControlName(modulesListView_, L"ModulesListView");
}

void BottomPanel::SetLabel(int number, const std::wstring& text) {
  // Number 1 maps to labels_[0]. Numbers outside 1 to 8 change nothing.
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

void BottomPanel::ShowLinkRow(bool visible) {
  const int show = visible ? SW_SHOW : SW_HIDE;
  ::ShowWindow(image2_, show);
  ::ShowWindow(label10_, show);
  for (HWND button : speedButtons_) ::ShowWindow(button, show);
}

bool BottomPanel::LinkRowVisible() const {
  // Reads the first link button's own WS_VISIBLE style. ShowLinkRow sets all three buttons alike,
  // and the result stays true even while the panel itself is hidden.
  return (::GetWindowLongPtrW(speedButtons_[0], GWL_STYLE) & WS_VISIBLE) != 0;
}

// The link row is left as it was.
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
    case WM_CTLCOLORSTATIC: {
      const HWND control = reinterpret_cast<HWND>(lp);
      // Only the three link buttons get navy text; every static gets the panel colour behind its
      // text.
      for (HWND button : speedButtons_)
        if (control == button) ::SetTextColor(reinterpret_cast<HDC>(wp), kLinkColour);
      ::SetBkColor(reinterpret_cast<HDC>(wp), kBackground);
      return reinterpret_cast<LRESULT>(background_.get());
    }
    // For WM_SETCURSOR, wp is the window under the mouse. Returning TRUE stops the default
    // handling from replacing the hand cursor.
    case WM_SETCURSOR:
      // The link buttons show the hand while the mouse is over them.
      for (HWND button : speedButtons_)
        if (reinterpret_cast<HWND>(wp) == button) {
          ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
          return TRUE;
        }
      break;
    case WM_NOTIFY:
      // If the handler returns a value, it answers the notification. If it returns nullopt, the
      // notification goes on to the parent.
      if (onNotify_)
        if (const auto result = onNotify_(*reinterpret_cast<NMHDR*>(lp))) return *result;
      return ::SendMessageW(::GetParent(hwnd()), msg, wp, lp);
    case WM_COMMAND:
      // A link button is clicked once per click: its double-click notice is not a second click.
      if (HIWORD(wp) == STN_DBLCLK) return 0;
      // Link buttons and the module list report to the main window.
      return ::SendMessageW(::GetParent(hwnd()), msg, wp, lp);
  }
  // The other messages get the window's default handling.
  return DefaultHandling(msg, wp, lp);
}

}  // namespace ui
