/*
 * Builds and drives the process properties window. Create makes a popup whose tab control carries
 * two sets of child controls: the icon, labels, text boxes and buttons of tab 0, and the module
 * list of tab 1. ShowTabControls shows one set and hides the other whenever the selection changes.
 * Open fills every control from one ProcessRecord, creating the window on first use with the owner
 * stored by CreateOnFirstOpen. Closing only hides the window, so each later opening refills the
 * same controls; the three buttons either hide it or call the onTerminate and onScanFile
 * callbacks.
 */
#include "process/properties_form.h"

#include <commctrl.h>

#include "launch/shell_handoffs.h"
#include "logic/process_action_texts.h"
#include "process/module_list.h"
#include "process/process_facts.h"
#include "report/global_module.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace process {
namespace {

// Label text and vertical offset from the sheet's top for one text box, in the order of the texts
// array in Open.
struct Field {
  const wchar_t* label;
  int top;
};
// Row i belongs to Edit(i + 1). The array size ties the table to kEditCount, so a new text box
// needs a row here and a matching entry in Open's texts.
constexpr Field kFields[TForm1::kEditCount] = {
    {L"进程：", 11},      {L"公司名称：", 51}, {L"说明：", 91},  {L"PID：", 131}, {L"线程：", 171},
    {L"内存使用：", 211}, {L"用户：", 251},    {L"创建：", 288}, {L"域：", 327},  {L"路径：", 368},
};

// One push button: its command id, control name, caption, offset from the sheet's left edge and
// the index of its picture in the toolbar image list.
struct ButtonPlace {
  int id;
  const wchar_t* name;
  const wchar_t* caption;
  int left;
  int image;
};
// The buttons sit on one row, 111 pixels apart (138, 249, 360), each 100 pixels wide.
constexpr ButtonPlace kButtons[3] = {
    {TForm1::kBitBtn3, L"BitBtn3", L"扫描文件", 138, report::images::kFind},
    {TForm1::kBitBtn2, L"BitBtn2", L"结束进程", 249, report::images::kTerminate},
    {TForm1::kBitBtn1, L"BitBtn1", L"确定", 360, report::images::kCheckImageBase},
};

}  // namespace

TForm1::TForm1(platform::ProcessApi& api) : api_(api) {}

TForm1::~TForm1() {
  if (hwnd()) ui::UnregisterModeless(hwnd());  // the detached window's WM_DESTROY no longer reaches us
  DestroyDetached();
}

// RegisterModeless comes last, after every child exists; the WM_DESTROY handler and the destructor
// undo it.
void TForm1::Create(HWND owner) {
  // Fixed single border with only the close box; the caption is replaced at each opening.
  CreateWindowOf(L"Vantorel.TForm1", L"Form1", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                 WS_EX_CONTROLPARENT, CW_USEDEFAULT, CW_USEDEFAULT, kClientWidth, kClientHeight, owner, nullptr);
  ui::SetControlName(hwnd(), L"Form1");
  // kClientWidth and kClientHeight are client sizes, and the tab control is made to exactly that
  // size; this makes the client area match them whatever the caption and border add.
  ui::SetClientSize(hwnd(), kClientWidth, kClientHeight);
  CreateControls();
  ui::RegisterModeless(hwnd());
}

void TForm1::CreateControls() {
  const HFONT font = ui::NamedFont(L"Tahoma", -11);
  // The tab control fills the whole client area; its id 100 stays apart from the button ids 101 to
  // 103.
  pageControl_ = ui::CreateControl(WC_TABCONTROLW, L"", WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, kClientWidth,
                                   kClientHeight, hwnd(), 100);
  ui::SetControlName(pageControl_, L"PageControl1");
  const wchar_t* tabs[] = {L"文件属性", L"模块"};
  for (int i = 0; i < 2; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(tabs[i]);
    ::SendMessageW(pageControl_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  // With FALSE, TabCtrl_AdjustRect turns the window rectangle into the display area below the
  // tabs. x0 and y0 are the origin every child is placed from, and the module list takes the whole
  // area.
  RECT sheet{0, 0, kClientWidth, kClientHeight};
  TabCtrl_AdjustRect(pageControl_, FALSE, &sheet);
  const int x0 = sheet.left, y0 = sheet.top;

  // The icon cell; Open sets its picture with STM_SETICON.
  image1_ = ui::CreateControl(L"STATIC", L"", WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, x0 + 73, y0, 48, 37, hwnd(), 0);
  ui::SetControlName(image1_, L"Image1");

  // One bold font for all ten labels. It is kept in labelFont_ because a control does not own a
  // font it receives with WM_SETFONT, so the font has to outlive the labels.
  labelFont_.reset(::CreateFontW(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
  for (int i = 0; i < kEditCount; ++i) {
    // Labels are right-aligned in a 65-pixel column at the sheet's left, 3 pixels below the top of
    // their box, and SS_NOPREFIX keeps an ampersand literal. The boxes start at x0 + 120.
    labels_[i] = ui::CreateControl(L"STATIC", kFields[i].label, WS_VISIBLE | SS_RIGHT | SS_NOPREFIX, x0,
                                   y0 + kFields[i].top + 3, 65, 16, hwnd(), 0);
    ::SendMessageW(labels_[i], WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_.get()), FALSE);
    edits_[i] = ui::CreateControl(L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, x0 + 120, y0 + kFields[i].top,
                                  345, 21, hwnd(), 0, WS_EX_CLIENTEDGE);
    ::SendMessageW(edits_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The names run Edit1 to Edit10, matching the 1-based number that Edit(int) takes.
    ui::SetControlName(edits_[i], (L"Edit" + std::to_wstring(i + 1)).c_str());
  }

  // Each button gets a 16x16 glyph copied from the shared toolbar list. A button keeps only its
  // text when there is no toolbar list, the icon cannot be extracted or its own list cannot be
  // made.
  for (int i = 0; i < 3; ++i) {
    const ButtonPlace& b = kButtons[i];
    buttons_[i] = ui::CreateControl(L"BUTTON", b.caption, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x0 + b.left,
                                    y0 + 415, 100, 25, hwnd(), b.id);
    ui::SetControlName(buttons_[i], b.name);
    ::SendMessageW(buttons_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The glyph: the tool bar's picture of the same deed, in a one-picture list of its own.
    HIMAGELIST shared = report::GlobalModule().ToolbarImagesList();
    // ImageList_GetIcon makes a new icon. UniqueIcon releases it at the end of the iteration,
    // after ImageList_ReplaceIcon with -1 has appended a copy to the button's list.
    platform::UniqueIcon picture(shared ? ImageList_GetIcon(shared, b.image, ILD_NORMAL) : nullptr);
    if (!picture) continue;
    // The one-picture list stays in glyphs_[i] for the window's lifetime, because the button does
    // not take ownership of a list given with BCM_SETIMAGELIST.
    glyphs_[i].reset(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0));
    if (!glyphs_[i]) continue;
    ImageList_ReplaceIcon(glyphs_[i].get(), -1, picture.get());
    BUTTON_IMAGELIST list{};
    list.himl = glyphs_[i].get();
    list.margin = {4, 0, 0, 0};
    list.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    ::SendMessageW(buttons_[i], BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
  }

  // The module list covers the same display area as tab 0's controls and is created hidden (no
  // WS_VISIBLE); ShowTabControls decides which set appears.
  modulesListView_ = ui::CreateControl(WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, x0, y0,
                                       sheet.right - sheet.left, sheet.bottom - sheet.top, hwnd(), 0, WS_EX_CLIENTEDGE);
  ui::SetControlName(modulesListView_, L"ModulesListView");
  SetUpModuleListView(modulesListView_, kPropertiesModuleColumns);

  // The page control lies under the controls of its tabs.
  ::SetWindowPos(pageControl_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // At creation the selection is tab 0, so tab 0's controls show and the module list stays hidden.
  ShowTabControls();
}

// TabCtrl_SetCurSel sends no TCN_SELCHANGE, so the controls are swapped here explicitly.
void TForm1::SelectTab(int index) {
  TabCtrl_SetCurSel(pageControl_, index);
  ShowTabControls();
}

void TForm1::ShowTabControls() {
  // Any selection other than 1, including -1 when no tab is selected, counts as tab 0.
  const bool first = TabCtrl_GetCurSel(pageControl_) != 1;
  const int firstShow = first ? SW_SHOW : SW_HIDE;
  ::ShowWindow(image1_, firstShow);
  for (HWND h : labels_) ::ShowWindow(h, firstShow);
  for (HWND h : edits_) ::ShowWindow(h, firstShow);
  for (HWND h : buttons_) ::ShowWindow(h, firstShow);
  ::ShowWindow(modulesListView_, first ? SW_HIDE : SW_SHOW);
}

// If creation fails, hwnd() stays null and this opening does nothing.
void TForm1::Open(const ProcessRecord& row) {
  if (!hwnd()) Create(owner_);
  if (!hwnd()) return;
  // icon_ keeps the icon alive while Image1 shows it.
  icon_ = LoadFileIcon(row.ImagePath, false, api_.Shell());
  ::SendMessageW(image1_, STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
  // An unset checkImageBase counts as the option being off. ReadImageBase is the reader
  // FillModuleList gets for each module's preferred base.
  FillModuleList(modulesListView_, row.ProcessId, api_, checkImageBase && checkImageBase(),
                 &report::TGlobalModule::ReadImageBase);
  AttachSystemImageList(modulesListView_, api_);
  ::SetWindowTextW(hwnd(), logic::PropertiesCaption(row.ImageName, row.ProcessIdText).c_str());
  const std::wstring texts[kEditCount] = {
      row.ImageName,  row.CompanyName, row.FileDescription, row.ProcessIdText, row.ThreadCountText,
      row.MemoryText, row.UserName,    row.CreationText,    row.DomainName,    launch::DirectoryPart(row.ImagePath)};
  for (int i = 0; i < kEditCount; ++i) ::SetWindowTextW(edits_[i], texts[i].c_str());
  // The window is centred and shown only when it is hidden (the first opening, or after OK or
  // close). When it is already visible it keeps its place and is only refilled and raised.
  if (!::IsWindowVisible(hwnd())) {
    ui::CenterOnScreen(hwnd());
    ::ShowWindow(hwnd(), SW_SHOW);
  }
  ::SetForegroundWindow(hwnd());
  ::BringWindowToTop(hwnd());
}

// Called on every WM_SHOWWINDOW that shows the window: it becomes topmost without moving, resizing
// or being activated.
void TForm1::FormShow() { ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

// OK only hides the window, so Open can reuse it and its controls.
void TForm1::BitBtn1Click() { ::ShowWindow(hwnd(), SW_HIDE); }

// With no callback set, the button does nothing.
void TForm1::BitBtn2Click() {
  if (onTerminate) onTerminate();
}

void TForm1::BitBtn3Click() {
  if (onScanFile) onScanFile();
}

LRESULT TForm1::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Hiding instead of destroying keeps hwnd() valid for the next Open.
    case WM_CLOSE:
      ::ShowWindow(hwnd(), SW_HIDE);
      return 0;
    case WM_DESTROY:
      // Pairs with RegisterModeless in Create.
      ui::UnregisterModeless(hwnd());
      break;
    case WM_CTLCOLORSTATIC: {
      // Labels and the icon sit on the tab's body, which is drawn in the window colour.
      ::SetBkColor(reinterpret_cast<HDC>(wp), ::GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_SHOWWINDOW:
      if (wp) FormShow();
      break;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kBitBtn1:
          BitBtn1Click();
          return 0;
        case kBitBtn2:
          BitBtn2Click();
          return 0;
        case kBitBtn3:
          BitBtn3Click();
          return 0;
        // IDCANCEL hides the window like OK.
        case IDCANCEL:
          BitBtn1Click();
          return 0;
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      if (header->hwndFrom == pageControl_ && header->code == TCN_SELCHANGE) {
        ShowTabControls();
        return 0;
      }
      // A header control's parent is the list view, so this catches width changes on the module
      // list's columns. A TRUE return from RefuseModuleColumnWidth cancels the change.
      if ((header->code == HDN_ITEMCHANGINGW) && ::GetParent(header->hwndFrom) == modulesListView_)
        return RefuseModuleColumnWidth(*reinterpret_cast<const NMHEADERW*>(lp), kPropertiesModuleColumns) ? TRUE
                                                                                                          : FALSE;
      break;
    }
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace process
