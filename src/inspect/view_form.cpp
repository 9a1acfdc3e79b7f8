/*
 * The base of the inspection windows: the frame window, a rebar holding a toolbar bound to an
 * action list, an optional status bar, and a layout for the remaining children in between. Create
 * runs CreateBaseActions, CreateToolBand and the subclass's CreateControls in that order, then
 * registers the window as modeless, lays it out and updates the actions. Every live instance sits
 * on a static list walked by HandleViewShortcut and UpdateViewActions. The Views menu entry is
 * added on first show and removed on close; WM_CLOSE hands the object to onClosed, which may
 * delete it.
 */
#include "inspect/view_form.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "inspect/find_text_form.h"
#include "platform/unique_handle.h"
#include "report/global_module.h"
#include "report/list_sort.h"
#include "report/list_text.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace inspect {
namespace {

constexpr int kBandId = 1;
constexpr int kToolbarId = 2;
constexpr int kStatusId = 3;

// Every constructed TViewForm in construction order, until its destructor runs.
std::vector<TViewForm*>& LiveViews() {
  static std::vector<TViewForm*> views;
  return views;
}

}  // namespace

TViewForm::TViewForm(ViewRegistry* views, platform::ShellExecApi& dialogs) : views_(views), dialogs_(dialogs) {
  LiveViews().push_back(this);
}

TViewForm::~TViewForm() {
  auto& live = LiveViews();
  // The form leaves the live list first, so the shortcut and update loops never reach it while it
  // is being torn down.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (hwnd()) {
    if (registered_ && views_) views_->UnregisterViewWindow(hwnd());
    ui::UnregisterModeless(hwnd());
  }
  DestroyDetached();
}

bool TViewForm::Create(const std::wstring& caption) {
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  // A failed window creation returns false before any control or action is made. The size given
  // here is replaced by SetClientSize.
  if (!CreateWindowOf(L"Vantorel.TViewForm", caption, style, WS_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200,
                      nullptr))
    return false;
  ::SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(ui::UiFont()), FALSE);
  ui::SetClientSize(hwnd(), 340, 272);
  // Order matters: the toolbar binds to actions_, and subclasses add their actions, toolbar
  // buttons and images in CreateControls, which needs the band already built.
  CreateBaseActions();
  CreateToolBand();
  CreateControls();
  ui::RegisterModeless(hwnd());
  Relayout();
  UpdateActions();
  return true;
}

void TViewForm::CreateBaseActions() {
  // Text labels has no shortcut and no image; it is toggled from the toolbar's context menu.
  actions_.Add(kTextLabels1, L"TextLabels1", L"文本标签", L"").onExecute = [this] { TextLabels1Execute(); };
  ui::Action& copy = actions_.Add(kCopy1, L"Copy1", L"复制", L"复制到剪贴板", {FCONTROL, 'C'});
  copy.onExecute = [this] { Copy1Execute(); };
  copy.onUpdate = [this](ui::Action& a) { Copy1Update(a); };
  ui::Action& save = actions_.Add(kSaveToFile1, L"SaveToFile1", L"保存", L"保存到文本文件", {FCONTROL, 'S'});
  save.onExecute = [this] { SaveToFile1Execute(); };
  // Save is enabled under the same rule as Copy: a focused list.
  save.onUpdate = [this](ui::Action& a) { Copy1Update(a); };
  actions_.Add(kRefresh1, L"Refresh1", L"刷新", L"刷新列表", {0, VK_F5}).onExecute = [this] { Refresh1Execute(); };
  ui::Action& all = actions_.Add(kSelectAll1, L"SelectAll1", L"选择所有", L"选择所有列表查看项目", {FCONTROL, 'A'});
  all.onExecute = [this] { SelectAll1Execute(); };
  all.onUpdate = [this](ui::Action& a) { SelectAll1Update(a); };
  ui::Action& find = actions_.Add(kFind1, L"Find1", L"查找文本", L"查找文本", {FCONTROL, 'F'});
  find.onExecute = [this] { Find1Execute(); };
  find.onUpdate = [this](ui::Action& a) { Find1Update(a); };
  // SetToolButtons looks up each command's image here; commands with no entry get I_IMAGENONE.
  images_[kCopy1] = report::images::kCopy;
  images_[kSaveToFile1] = report::images::kSave;
  images_[kRefresh1] = report::images::kRefresh;
  images_[kSelectAll1] = report::images::kSelectAll;
  images_[kFind1] = report::images::kFind;
}

void TViewForm::CreateToolBand() {
  band_ = ui::CreateControl(
      REBARCLASSNAMEW, L"",
      WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP, 0, 0,
      0, 0, hwnd(), kBandId);
  ui::SetControlName(band_, L"CoolBar1");
  toolbar_ = ui::CreateControl(
      TOOLBARCLASSNAMEW, L"",
      WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
      0, 0, 0, 0, band_, kToolbarId);
  ui::SetControlName(toolbar_, L"ToolBar1");
  ::SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ::SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(report::GlobalModule().ToolbarImagesList()));
  // Button captions are kept but hidden until text labels are turned on.
  ::SendMessageW(toolbar_, TB_SETMAXTEXTROWS, 0, 0);
  actions_.BindToolbar(toolbar_);
  REBARBANDINFOW band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE;
  band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS;
  band.hwndChild = toolbar_;
  // 22 is the band's starting height; FitToolBand resizes it once buttons exist.
  band.cyMinChild = 22;
  ::SendMessageW(band_, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
}

void TViewForm::SetToolButtons(std::initializer_list<int> commands) {
  const int count = static_cast<int>(::SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0));
  // Buttons are deleted from the last to the first, so the remaining indexes stay valid.
  for (int i = count - 1; i >= 0; --i) ::SendMessageW(toolbar_, TB_DELETEBUTTON, i, 0);
  std::vector<TBBUTTON> buttons;
  for (int id : commands) {
    TBBUTTON tb{};
    if (id == kToolSeparator) {
      // For a separator, iBitmap is its width in pixels.
      tb.iBitmap = 6;
      tb.fsStyle = BTNS_SEP;
    } else {
      const ui::Action* action = actions_.Find(id);
      auto image = images_.find(id);
      tb.iBitmap = image != images_.end() ? image->second : I_IMAGENONE;
      tb.idCommand = id;
      tb.fsState = TBSTATE_ENABLED;
      tb.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
      // The button string is the action's caption, which shows once text labels are on.
      if (action) tb.iString = reinterpret_cast<INT_PTR>(action->Caption().c_str());
    }
    buttons.push_back(tb);
  }
  ::SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  // The band is refitted to the new buttons, then every action's state is applied to them.
  FitToolBand();
  UpdateActions();
}

// The band follows the toolbar's button height (larger with text labels).
void TViewForm::FitToolBand() {
  ::SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  SIZE size{};
  ::SendMessageW(toolbar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
  const DWORD buttonSize = static_cast<DWORD>(::SendMessageW(toolbar_, TB_GETBUTTONSIZE, 0, 0));
  REBARBANDINFOW band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_CHILDSIZE;
  band.cxMinChild = 0;
  // The band takes the larger of the button height and the toolbar's full height. For example, 22
  // without labels but taller buttons with them.
  band.cyMinChild = std::max<int>(HIWORD(buttonSize), size.cy);
  ::SendMessageW(band_, RB_SETBANDINFOW, 0, reinterpret_cast<LPARAM>(&band));
  Relayout();
}

void TViewForm::CreateStatusBar(std::initializer_list<int> widths) {
  status_.Create(hwnd(), kStatusId, widths);
  Relayout();
}

// A form without a window has an empty caption.
std::wstring TViewForm::Caption() const { return hwnd() ? ui::GetText(hwnd()) : std::wstring(); }

// The text-labels action always exists once CreateBaseActions has run.
bool TViewForm::TextLabels() { return actions_.Find(kTextLabels1)->Checked(); }

void TViewForm::Show() {
  if (!hwnd()) return;
  // FormShow runs only when the window was hidden, so showing a visible window again does not
  // register it in the Views menu twice.
  const bool wasVisible = ::IsWindowVisible(hwnd()) != FALSE;
  if (::IsIconic(hwnd())) ::ShowWindow(hwnd(), SW_RESTORE);
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
  ::BringWindowToTop(hwnd());
  if (!wasVisible) FormShow();
}

void TViewForm::FormShow() {
  if (views_) {
    views_->RegisterViewWindow(hwnd(), Caption());
    registered_ = true;
  }
}

void TViewForm::Close() {
  if (hwnd()) ::SendMessageW(hwnd(), WM_CLOSE, 0, 0);
}

void TViewForm::PostFill() {
  // Posting lets the caller finish, for example show the window, before the possibly long fill
  // runs.
  if (hwnd()) ::PostMessageW(hwnd(), WM_FILLVIEW, 0, 0);
}

void TViewForm::Relayout() {
  if (hwnd()) OnSize();
}

LRESULT TViewForm::OnSize() {
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  RECT area = client;
  // The rebar sizes itself first, then is stretched to the client width; its height becomes the
  // top of the content area.
  if (band_) {
    ::SendMessageW(band_, WM_SIZE, 0, 0);
    RECT r{};
    ::GetWindowRect(band_, &r);
    ::MoveWindow(band_, 0, 0, client.right, r.bottom - r.top, TRUE);
    area.top = r.bottom - r.top;
  }
  if (status_.hwnd()) {
    ::SendMessageW(status_.hwnd(), WM_SIZE, 0, 0);
    area.bottom -= status_.Height();
  }
  // With a very small window the area shrinks to zero height instead of inverting.
  if (area.bottom < area.top) area.bottom = area.top;
  LayoutClient(area);
  return 0;
}

// By default the window's other children share the area (one list fills it).
void TViewForm::LayoutClient(const RECT& area) {
  // Each child other than the band and status bar gets the whole area, so several children would
  // overlap.
  for (HWND child = ::GetWindow(hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (child == band_ || child == status_.hwnd()) continue;
    ::MoveWindow(child, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
  }
}

report::ReportList* TViewForm::ViewList(HWND control) {
  // Only list views that are the window itself or one of its children qualify. adapter_ is rebuilt
  // on each call, so the returned pointer is valid only until the next call.
  if (!control || !ui::IsListView(control) || (control != hwnd() && !::IsChild(hwnd(), control))) return nullptr;
  adapter_.emplace(control);
  return &*adapter_;
}

HWND TViewForm::FocusedListControl() {
  HWND focus = ::GetFocus();
  return ViewList(focus) ? focus : nullptr;
}

void TViewForm::Copy1Update(ui::Action& action) { action.SetEnabled(FocusedListControl() != nullptr); }

void TViewForm::SelectAll1Update(ui::Action& action) {
  HWND focus = FocusedListControl();
  // Select all also needs a list that allows multiple selection.
  action.SetEnabled(focus && ViewList(focus)->MultiSelect());
}

void TViewForm::Find1Update(ui::Action& action) {
  HWND focus = FocusedListControl();
  // Find is offered only for lists with the LVS_SHOWSELALWAYS style.
  action.SetEnabled(focus && (::GetWindowLongPtrW(focus, GWL_STYLE) & LVS_SHOWSELALWAYS) != 0);
}

void TViewForm::TextLabels1Execute() {
  ui::Action& labels = *actions_.Find(kTextLabels1);
  labels.SetChecked(!labels.Checked());
  ::SendMessageW(toolbar_, TB_SETMAXTEXTROWS, labels.Checked() ? 1 : 0, 0);
  // Without captions the buttons go back to their default size.
  if (!labels.Checked()) ::SendMessageW(toolbar_, TB_SETBUTTONSIZE, 0, MAKELONG(23, 22));
  ::SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  ::InvalidateRect(toolbar_, nullptr, TRUE);
  FitToolBand();
}

void TViewForm::Copy1Execute() {
  if (HWND focus = FocusedListControl()) report::CopyListToClipboard(*ViewList(focus), hwnd());
}

void TViewForm::SaveToFile1Execute() {
  if (HWND focus = FocusedListControl()) {
    const std::wstring caption = Caption();
    // The window caption goes to SaveListToFile along with the list.
    report::SaveListToFile(dialogs_, *ViewList(focus), caption, hwnd());
  }
}

void TViewForm::SelectAll1Execute() {
  if (HWND focus = FocusedListControl()) report::SelectAllItems(*ViewList(focus));
}

void TViewForm::Find1Execute() {
  if (HWND focus = FocusedListControl()) RunFindDialog(*ViewList(focus), hwnd());
}

void TViewForm::UpdateActions() {
  if (!hwnd()) return;
  actions_.UpdateAll();
}

bool TViewForm::HandleShortcut(const MSG& msg) {
  if (!hwnd()) return false;
  // Only key presses aimed at this window or its children are considered.
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  if (msg.hwnd != hwnd() && !::IsChild(hwnd(), msg.hwnd)) return false;
  BYTE modifiers = 0;
  if (::GetKeyState(VK_CONTROL) < 0) modifiers |= FCONTROL;
  if (::GetKeyState(VK_MENU) < 0) modifiers |= FALT;
  if (::GetKeyState(VK_SHIFT) < 0) modifiers |= FSHIFT;
  ui::Action* action = actions_.FindShortcut(modifiers, static_cast<WORD>(msg.wParam));
  // A missing action, or an Execute that returns false, leaves the key to normal handling.
  if (!action || !action->Execute()) return false;
  UpdateActions();
  return true;
}

void TViewForm::TrackPopup(HMENU menu, HWND from, POINT at) {
  // A position of (-1, -1) comes from the keyboard. The popup then opens 8 pixels in from the
  // source window's top-left corner.
  if (at.x == -1 && at.y == -1) {
    RECT r{};
    ::GetWindowRect(from ? from : hwnd(), &r);
    at = POINT{r.left + 8, r.top + 8};
  }
  UpdateActions();
  // The menu items take the actions' current enabled and checked state before the menu opens.
  actions_.SyncMenu(menu);
  // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND; 0 means the menu was
  // dismissed.
  const UINT id = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd(), nullptr);
  if (id == 0) return;
  if (ui::Action* action = actions_.Find(static_cast<int>(id))) action->Execute();
  UpdateActions();
}

void TViewForm::ShowToolbarMenu(POINT at) {
  // The menu is destroyed when this function returns.
  platform::UniqueMenu menu(::CreatePopupMenu());
  ::AppendMenuW(menu.get(), MF_STRING, kTextLabels1, L"文本标签");
  TrackPopup(menu.get(), toolbar_, at);
}

LRESULT TViewForm::OnNotify(NMHDR* header) {
  (void)header;
  return 0;
}

LRESULT TViewForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      return OnSize();
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      // The window cannot be resized below 300 by 200 pixels.
      info->ptMinTrackSize = POINT{300, 200};
      return 0;
    }
    case WM_FILLVIEW:
      ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      FillView();
      UpdateActions();
      return 0;
    case WM_COMMAND:
      // An lp of 0 comes from a menu or accelerator; commands from the toolbar also go through the
      // actions.
      if (lp == 0 || reinterpret_cast<HWND>(lp) == toolbar_) {
        if (ui::Action* action = actions_.Find(LOWORD(wp))) {
          action->Execute();
          UpdateActions();
          return 0;
        }
      }
      return OnMessage(msg, wp, lp);
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lp);
      // Toolbar tooltips show the hint of the action with that id.
      if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
        if (const ui::Action* action = actions_.Find(static_cast<int>(header->idFrom))) {
          info->lpszText = const_cast<wchar_t*>(action->Hint().c_str());
          return 0;
        }
      }
      // The content area moves whenever the band's height changes.
      if (header->hwndFrom == band_ && header->code == RBN_HEIGHTCHANGE) {
        Relayout();
        return 0;
      }
      if (header->hwndFrom == toolbar_ && header->code == NM_RCLICK) {
        POINT at{};
        ::GetCursorPos(&at);
        ShowToolbarMenu(at);
        return TRUE;
      }
      // Focus and selection changes move the enabling of the list commands.
      const LRESULT result = OnNotify(header);
      if (header->code == NM_SETFOCUS || header->code == NM_KILLFOCUS || header->code == LVN_ITEMCHANGED)
        UpdateActions();
      return result;
    }
    case WM_CONTEXTMENU: {
      HWND from = reinterpret_cast<HWND>(wp);
      const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (from == band_ || from == toolbar_) {
        ShowToolbarMenu(at);
        return 0;
      }
      // A context menu over the frame itself is ignored; subclasses handle their own children.
      if (from != hwnd()) OnContextMenu(from, at);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) UpdateActions();
      return OnMessage(msg, wp, lp);
    case WM_CLOSE: {
      // registered_ is cleared so the destructor does not unregister again. onClosed runs last
      // because it may destroy the form.
      if (registered_ && views_) views_->UnregisterViewWindow(hwnd());
      registered_ = false;
      FormClose();
      ui::UnregisterModeless(hwnd());
      DestroyDetached();
      if (onClosed) {
        // The callback is moved out first, since running it can delete this form along with its
        // onClosed member.
        auto closed = std::move(onClosed);
        closed(*this);  // may delete this
      }
      return 0;
    }
    default:
      return OnMessage(msg, wp, lp);
  }
}

bool HandleViewShortcut(const MSG& msg) {
  for (TViewForm* view : LiveViews())
    if (ui::Guarded([&] { return view->HandleShortcut(msg); }, false)) return true;
  return false;
}

void UpdateViewActions() {
  // An exception from one view's update does not stop the others.
  for (TViewForm* view : LiveViews()) ui::Guarded([&] { view->UpdateActions(); });
}

}  // namespace inspect
