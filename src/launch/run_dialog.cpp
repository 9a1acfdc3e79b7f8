/*
 * Builds and drives the run dialog. OnInitDialog creates it once, hidden, and every showing goes
 * through Open: Open makes visible the OK button for the mode (BitBtn3 plain, BitBtn4 run-as), and
 * FormShow clears the text and re-lays the window around Label1's width. RunModal disables the
 * owner and pumps messages until Close clears open_. Cancel, WM_CLOSE and both run buttons all end
 * in Close, which hides the window for reuse. The edit box is subclassed so that Enter always runs
 * the plain command.
 */
#include "launch/run_dialog.h"

#include <commctrl.h>

#include "errors/app_error.h"
#include "ui/controls.h"

namespace launch {
namespace {

enum ControlId : int {
  kImage1 = 100,
  kLabel1,
  kLabel2,
  kLabel3,
  kEdit1,
  kBitBtn1,
  kBitBtn3,
  kBitBtn4,
  kBitBtn2 = IDCANCEL,  // Esc and the close box act as "取消"
};

HFONT FormFont() { return ui::NamedFont(L"Tahoma", -11); }

HWND Make(const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w, int h, HWND parent, int id,
          const wchar_t* name, DWORD exStyle = 0) {
  HWND hwnd = ui::CreateControl(cls, text, style, x, y, w, h, parent, id, exStyle);
  ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont()), FALSE);
  ui::SetControlName(hwnd, name);
  return hwnd;
}

// A label that sizes itself to its text, like the form's other captions.
HWND MakeLabel(const std::wstring& text, int x, int y, HWND parent, int id, const wchar_t* name) {
  // The label is created at 10×13 and then sized to its measured text; FormShow derives the window
  // width from Label1's resulting size.
  HWND label = Make(L"STATIC", text, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x, y, 10, 13, parent, id, name);
  const SIZE size = ui::MeasureText(label, text);
  ::SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return label;
}

RECT ChildRect(HWND child) {
  // GetWindowRect gives screen coordinates; mapping both corners to the parent yields the client
  // position that SetWindowPos expects.
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int Width(const RECT& r) { return r.right - r.left; }

// Keeps the child's top and height; a width of -1 keeps its current width.
void MoveLeft(HWND child, int left, int width = -1) {
  const RECT r = ChildRect(child);
  ::SetWindowPos(child, nullptr, left, r.top, width < 0 ? Width(r) : width, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void RunElevated(platform::ShellExecApi& shell, HWND owner, const std::wstring& file, const std::wstring& parameters) {
  platform::ShellExecRecord record;
  // NO_UI suppresses the shell's own error boxes, so a failure surfaces only as the OsError thrown
  // below.
  record.mask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
  record.owner = owner;
  record.verb = L"runas";
  record.file = file;
  record.parameters = parameters;
  record.show = SW_SHOWNORMAL;
  const auto outcome = shell.ExecuteEx(record);
  if (!outcome.ok) throw errors::OsError(outcome.lastError);
}

TRunFrm::TRunFrm(platform::ShellExecApi& shell) : shell_(shell) {
  dialogStyle_ = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialogCaption_ = L"运行";
  dialogName_ = L"RunFrm";
  dialogFont_ = L"Tahoma";
  dialogFontPoints_ = 8;  // -11 pixels at 96 dpi
}

void TRunFrm::Create(HWND owner) {
  // Only the first call creates; later calls reuse the hidden window.
  if (!hwnd()) CreateModeless(owner);
  if (!hwnd()) errors::RaiseLastOsError();
}

bool TRunFrm::OnInitDialog() {
  HWND self = hwnd();
  ::SendMessageW(self, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont()), FALSE);
  ui::SetClientSize(self, 339, 151);
  ui::CenterOnScreen(self);

  Image1 = Make(L"STATIC", L"", WS_VISIBLE | SS_ICON, 8, 16, 32, 32, self, kImage1, L"Image1");
  HICON icon =
      static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, LR_SHARED));
  if (!icon) icon = ::LoadIconW(nullptr, IDI_APPLICATION);  // shared system icon
  ::SendMessageW(Image1, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);

  Label1 = MakeLabel(L"键入程序名称，文件夹，文档或", 56, 16, self, kLabel1, L"Label1");
  Label2 = MakeLabel(L"互联网资源，Windows会为你打开它。", 56, 30, self, kLabel2, L"Label2");
  Label3 = MakeLabel(L"打开：", 8, 72, self, kLabel3, L"Label3");
  // The form pointer passed as subclass data is what Edit1Proc casts back to reach the handlers.
  Edit1 = Make(L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 56, 70, 273, 21, self, kEdit1, L"Edit1",
               WS_EX_CLIENTEDGE);
  ::SetWindowSubclass(Edit1, &TRunFrm::Edit1Proc, 1, reinterpret_cast<DWORD_PTR>(this));
  // Neither OK button is created visible; Open shows the one for the mode, and the plain one
  // starts disabled until there is text.
  BitBtn3 =
      Make(L"BUTTON", L"确定", WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 96, 120, 75, 23, self, kBitBtn3, L"BitBtn3");
  BitBtn4 = Make(L"BUTTON", L"确定", WS_TABSTOP | BS_PUSHBUTTON, 95, 120, 75, 23, self, kBitBtn4, L"BitBtn4");
  BitBtn2 =
      Make(L"BUTTON", L"取消", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 176, 120, 75, 23, self, kBitBtn2, L"BitBtn2");
  BitBtn1 =
      Make(L"BUTTON", L"浏览", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 256, 120, 75, 23, self, kBitBtn1, L"BitBtn1");
  return false;
}

void TRunFrm::NewTaskRun1Click(HWND owner) { RunModal(owner, Mode::Plain); }
void TRunFrm::Runas1Click(HWND owner) { RunModal(owner, Mode::RunAs); }

void TRunFrm::Open(Mode mode) {
  // The modal owner is null when Open is called directly, so creation then has no owner.
  Create(modalOwner_);
  ::ShowWindow(mode == Mode::Plain ? BitBtn4 : BitBtn3, SW_HIDE);
  ::ShowWindow(mode == Mode::Plain ? BitBtn3 : BitBtn4, SW_SHOW);
  // FormShow runs before the window appears, so the user never sees the previous text or layout.
  FormShow();
  open_ = true;
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
  ::SetFocus(Edit1);
}

// The dialog is modal the way a reused form is: the owner is disabled while a local loop runs until the dialog is
// hidden again.
void TRunFrm::RunModal(HWND owner, Mode mode) {
  modalOwner_ = owner;
  Open(mode);
  if (owner) ::EnableWindow(owner, FALSE);
  MSG msg;
  while (open_) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // GetMessage returns 0 for WM_QUIT and -1 on error. Reposting the quit lets the outer loop end
    // too, and either way the dialog closes.
    if (got <= 0) {
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));  // the main loop must see it too
      Close();
      break;
    }
    // IsDialogMessage supplies Tab navigation, and it sends Esc to the IDCANCEL button.
    if (!::IsDialogMessageW(hwnd(), &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // Cleared only after Close has used it to re-enable and activate the owner.
  modalOwner_ = nullptr;
}

void TRunFrm::Close() {
  // The guard makes a second Close, such as WM_CLOSE after a run button, do nothing.
  if (!open_) return;
  open_ = false;
  // Hiding both OK buttons lets the next Open show only the one for its mode.
  FormClose();
  // Re-enable the owner before hiding, so activation returns to it and not to another program.
  if (modalOwner_) ::EnableWindow(modalOwner_, TRUE);
  ::ShowWindow(hwnd(), SW_HIDE);
  if (modalOwner_) ::SetActiveWindow(modalOwner_);
}

void TRunFrm::FormShow() {
  ::EnableWindow(BitBtn3, FALSE);
  ui::SetText(Edit1, L"");
  initialDirectory_ = shell_.WindowsDirectory();

  // If Label1 starts at 56 and is 200 wide, the window is 316 px wide and centred horizontally;
  // its top and height are kept.
  const RECT label1 = ChildRect(Label1), label3 = ChildRect(Label3);
  const int bitBtn1Width = Width(ChildRect(BitBtn1)), bitBtn2Width = Width(ChildRect(BitBtn2));
  const int windowWidth = label1.left + Width(label1) + 60;
  const int windowLeft = ::GetSystemMetrics(SM_CXSCREEN) / 2 - windowWidth / 2;
  RECT window;
  ::GetWindowRect(hwnd(), &window);
  ::SetWindowPos(hwnd(), nullptr, windowLeft, window.top, windowWidth, window.bottom - window.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);

  // For a 316-wide window with 75-px buttons, Browse goes to 221, Cancel to 141 and OK to 61,
  // leaving 5-px gaps. The edit runs from 10 px after the open label to 20 px short of the right
  // edge.
  const int edit1Left = label3.left + Width(label3) + 10;
  MoveLeft(Edit1, edit1Left, windowWidth - edit1Left - 20);
  MoveLeft(BitBtn1, windowWidth - bitBtn1Width - 20);
  MoveLeft(BitBtn2, windowWidth - bitBtn1Width - bitBtn2Width - 25);
  const int bitBtn3Left = windowWidth - 2 * bitBtn2Width - bitBtn1Width - 30;
  MoveLeft(BitBtn3, bitBtn3Left);
  // The run-as "确定" takes the plain one's place (only one of them is ever visible); left at its first position it
  // would cover "取消" in the narrower window.
  MoveLeft(BitBtn4, bitBtn3Left);
}

void TRunFrm::FormClose() {
  ::ShowWindow(BitBtn3, SW_HIDE);
  ::ShowWindow(BitBtn4, SW_HIDE);
}

// Only the plain OK button follows the text; the run-as one stays enabled even when the box is
// empty.
void TRunFrm::Edit1Change() { ::EnableWindow(BitBtn3, !ui::GetText(Edit1).empty()); }

void TRunFrm::Edit1KeyDown(WPARAM key) {
  // Enter always means the plain run, also in run-as mode and with its button disabled.
  if (key == VK_RETURN) BitBtn3Click();
}

void TRunFrm::BitBtn1Click() {
  // No choice (cancelled dialog) leaves the typed text as it was.
  const auto chosen = shell_.OpenFileDialog(hwnd(), kProgramsFilter, initialDirectory_);
  if (!chosen) return;
  ui::SetText(Edit1, *chosen);
  ::EnableWindow(BitBtn3, TRUE);
}

void TRunFrm::BitBtn2Click() { Close(); }

void TRunFrm::BitBtn3Click() {
  // What the shell makes of the text is its own affair: a failure closes the dialog silently.
  shell_.Execute(hwnd(), L"open", ui::GetText(Edit1), L"", L"", SW_SHOW);
  Close();
}

void TRunFrm::BitBtn4Click() {
  // RunElevated throws on failure, so Close is not reached and the dialog stays open with its
  // text.
  RunElevated(shell_, hwnd(), ui::GetText(Edit1), L"");
  Close();
}

// Handled commands return TRUE, including Edit1 notifications other than EN_CHANGE; FALSE hands
// the message back for default dialog handling.
INT_PTR TRunFrm::HandleMessage(UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kEdit1:
          if (HIWORD(wp) == EN_CHANGE) Edit1Change();
          return TRUE;
        case kBitBtn1:
          BitBtn1Click();
          return TRUE;
        case kBitBtn2:
          BitBtn2Click();
          return TRUE;
        case kBitBtn3:
          BitBtn3Click();
          return TRUE;
        case kBitBtn4:
          BitBtn4Click();
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      // WM_CLOSE hides through Close rather than destroying, so the window is kept for the next
      // opening.
      Close();
      return TRUE;
  }
  return FALSE;
}

LRESULT CALLBACK TRunFrm::Edit1Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self) {
  auto* form = reinterpret_cast<TRunFrm*>(self);
  switch (msg) {
    case WM_GETDLGCODE: {
      // Keep Enter for ourselves instead of letting the dialog turn it into a button press.
      const auto* keyMsg = reinterpret_cast<const MSG*>(lp);
      const LRESULT code = ::DefSubclassProc(hwnd, msg, wp, lp);
      if (keyMsg && keyMsg->message == WM_KEYDOWN && keyMsg->wParam == VK_RETURN) return code | DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      ui::Guarded([&] { form->Edit1KeyDown(wp); });
      // Enter is consumed after the handler, so the edit control itself never sees it.
      if (wp == VK_RETURN) return 0;
      break;
    case WM_CHAR:
      if (wp == L'\r') return 0;  // no beep for the Enter already handled
      break;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(hwnd, &TRunFrm::Edit1Proc, id);
      break;
  }
  return ::DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace launch
