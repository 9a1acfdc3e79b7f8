/*
 * Turns C++ errors and operating-system faults into ErrorInfo, shows them in a resizable report
 * dialog with foldable details, and installs the process-wide handlers that feed it.
 * InstallExceptionHandler hooks the UI error reporter, the unhandled-exception filter and the
 * terminate handler. Each route describes the error, passes it through ShowOnce so only one report
 * is on screen at a time, and builds a TExceptionDialog. The dialog creates its controls, folds
 * the details away, and on first showing appends the slow detail sections and may log them. The
 * globals hold the main thread id, the on-screen flag, the fault-dialog switch and the handlers to
 * restore.
 */
#include "errors/exception_dialog.h"

#include <commctrl.h>
#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <typeinfo>

#include "errors/app_error.h"
#include "errors/system_facts.h"
#include "platform/clipboard.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/guard.h"

namespace errors {
namespace {

// IDOK serves as the OK button's id, so Enter and WM_COMMAND both close through it.
enum ControlId : int { kTextLabelId = 102, kDetailsBtnId = 101, kBevelId = 103, kMemoId = 104 };

// Places at full size; the right-anchored controls keep their distance from the right edge.
constexpr int kClientWidth = 432, kClientHeight = 255;
// The gap is 432 - 56 - 281 = 95, so at full size the label is 281 pixels wide.
constexpr int kLabelLeft = 56, kLabelTop = 8, kLabelHeight = 75, kLabelRightGap = kClientWidth - 56 - 281;
// The gap is 432 - 352 = 80, so both buttons sit at x = 352 at full width.
constexpr int kButtonRightGap = kClientWidth - 352, kButtonWidth = 75, kButtonHeight = 25;
// The gap is 1, so at full width the bevel spans 428 pixels from x = 3.
constexpr int kBevelLeft = 3, kBevelTop = 91, kBevelRightGap = kClientWidth - 3 - 428;
// The gap is 4, giving a memo 424 pixels wide from x = 4.
constexpr int kMemoLeft = 4, kMemoTop = 101, kMemoRightGap = kClientWidth - 4 - 424, kMemoHeight = 150;
constexpr int kMemoBottomGap = 3;
// This is the minimum tracking width handed to WM_GETMINMAXINFO.
constexpr int kMinWidth = 200;

std::atomic<bool> g_showing{false};  // a report is on screen
// Set by InstallExceptionHandler and cleared by RemoveExceptionHandler; while it is zero,
// MainThreadId falls back to the main window's thread.
std::atomic<DWORD> g_mainThread{0};
bool g_installed = false;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
std::terminate_handler g_previousTerminate = nullptr;
// When false, faults and uncaught errors only write their text to the debugger and stderr.
std::atomic<bool> g_faultDialogShown{true};

// The details font: "Courier New" at 11 pixels; where that face is missing the fallback
// is still a fixed-pitch font, so the report's columns line up.
HFONT DetailsFont() {
  // A function-local static, so the font is made on the first call and then shared by every
  // dialog. The negative height asks for character height rather than cell height.
  static platform::UniqueFont font = [] {
    LOGFONTW lf{};
    lf.lfHeight = -11;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(lf.lfFaceName, L"Courier New", LF_FACESIZE);
    return platform::UniqueFont(::CreateFontIndirectW(&lf));
  }();
  return font.get();
}

// A function-local static, so it exists before any caller sets it.
PlainErrorBox& PlainBox() {
  static PlainErrorBox box;
  return box;
}

std::wstring Demangled(const char* name) {
  int status = 0;
  // The demangler returns a malloc'd buffer, or null with a nonzero status; the raw name is used
  // then. free of null does nothing.
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::wstring result = platform::FromUtf8(status == 0 && plain ? plain : name);
  std::free(plain);
  return result;
}

DWORD MainThreadId() {
  const DWORD id = g_mainThread.load();
  if (id) return id;
  HWND main = ui::MainWindow();
  return main ? ::GetWindowThreadProcessId(main, nullptr) : ::GetCurrentThreadId();
}

// The focused control of the calling thread, else of the main user-interface thread.
HWND FocusedWindow() {
  // GetFocus sees only the calling thread's focus, so from a reporting thread it gives null and
  // the main thread's focus is asked for instead.
  if (HWND focus = ::GetFocus()) return focus;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (::GetGUIThreadInfo(MainThreadId(), &info)) return info.hwndFocus;
  return nullptr;
}

// Stops at the first visible, enabled window whose owner is disabled, as an owned modal window
// looks. Returning FALSE ends the enumeration.
BOOL CALLBACK FindModalWindow(HWND hwnd, LPARAM lp) {
  HWND owner = ::GetWindow(hwnd, GW_OWNER);
  if (owner && !::IsWindowEnabled(owner) && ::IsWindowEnabled(hwnd) && ::IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The window a report raised on this thread belongs to: the modal window that runs (the active
// window, or, with the program in the background, the enabled window whose owner it disabled),
// else the main window. Owning the report by the main window under a modal dialog would
// re-enable the main window when the report ends, and the dialog would drop behind.
HWND ReportOwner() {
  HWND main = ui::MainWindow();
  // A handle to a destroyed main window is treated as none.
  if (main && !::IsWindow(main)) main = nullptr;
  HWND active = ::GetActiveWindow();
  if (active && active != main && ::IsWindowVisible(active) && ::IsWindowEnabled(active)) return active;
  // An enabled main window means no modal window is disabling it.
  if (main && ::IsWindowEnabled(main)) return main;
  HWND modal = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindModalWindow, reinterpret_cast<LPARAM>(&modal));
  return modal ? modal : main;
}

// Sends the text to the debugger, and to stderr when the process has one, in the ANSI code page.
// The byte count written is not checked.
void WriteErrorOutput(const std::wstring& text) {
  ::OutputDebugStringW(text.c_str());
  HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  if (err && err != INVALID_HANDLE_VALUE) {
    const std::string bytes = platform::ToAnsi(text);
    DWORD written = 0;
    ::WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
}

struct FaultName {
  DWORD code;
  const wchar_t* className;
  const wchar_t* message;
};
// Codes not listed keep the generic "External exception" text. Several floating-point codes share
// the class name InvalidOp.
constexpr FaultName kFaultNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, L"AccessViolation", L"Access violation"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, L"DivideByZero", L"Division by zero"},
    {EXCEPTION_INT_OVERFLOW, L"IntOverflow", L"Integer overflow"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, L"RangeError", L"Range check error"},
    {EXCEPTION_STACK_OVERFLOW, L"StackOverflow", L"Stack overflow"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, L"IllegalInstruction", L"Illegal instruction"},
    {EXCEPTION_PRIV_INSTRUCTION, L"PrivilegedInstruction", L"Privileged instruction"},
    {EXCEPTION_IN_PAGE_ERROR, L"InPageError", L"In-page error"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, L"ZeroDivide", L"Floating point division by zero"},
    {EXCEPTION_FLT_OVERFLOW, L"Overflow", L"Floating point overflow"},
    {EXCEPTION_FLT_UNDERFLOW, L"Underflow", L"Floating point underflow"},
    {EXCEPTION_FLT_INVALID_OPERATION, L"InvalidOp", L"Invalid floating point operation"},
    {EXCEPTION_FLT_STACK_CHECK, L"InvalidOp", L"Floating point stack check"},
    {EXCEPTION_FLT_INEXACT_RESULT, L"InvalidOp", L"Inexact floating point result"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, L"InvalidOp", L"Denormal floating point operand"},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Describing errors

ErrorInfo DescribeError(const std::exception_ptr& error) {
  ErrorInfo info;
  // The message comes from ui::ErrorMessage for every kind of error; only the class name and stack
  // depend on the type.
  info.message = ui::ErrorMessage(error);
  // The error is rethrown to reach its dynamic type. AppError must be caught before
  // std::exception, which it derives from.
  try {
    std::rethrow_exception(error);
  } catch (const AppError& e) {
    info.className = platform::FromUtf8(e.ClassName());
    for (int i = 0; i < e.FrameCount(); ++i) info.frames.push_back(e.Frame(i));
    // The first recorded frame becomes the address, and only then is the raise time kept. An
    // AppError with no frames has no stack section.
    if (!info.frames.empty()) {
      info.address = reinterpret_cast<uintptr_t>(info.frames.front());
      info.recordedAt = e.RaisedAt();
    }
  } catch (const std::exception& e) {
    info.className = Demangled(typeid(e).name());
  } catch (...) {
    // For objects not derived from std::exception, the type comes from the C++ ABI; a null type
    // gives "Unknown exception".
    const std::type_info* type = abi::__cxa_current_exception_type();
    info.className = type ? Demangled(type->name()) : L"Unknown exception";
  }
  return info;
}

ErrorInfo DescribeFault(const EXCEPTION_RECORD& record, const CONTEXT& context, HANDLE thread) {
  ErrorInfo info;
  info.address = reinterpret_cast<uintptr_t>(record.ExceptionAddress);
  info.className = L"ExternalException";
  wchar_t code[16];
  // The code is printed as eight upper-case hex digits, so 0x1234 becomes "00001234".
  std::swprintf(code, 16, L"%.8lX", static_cast<unsigned long>(record.ExceptionCode));
  info.message = std::wstring(L"External exception ") + code;
  for (const auto& f : kFaultNames) {
    if (f.code != record.ExceptionCode) continue;
    info.className = f.className;
    info.message = std::wstring(f.message) + L" at address " + AddressText(info.address);
    // The first parameter gives the access kind: 0 reads, 8 executes, and any other value is
    // reported as a write. The second parameter is the address touched.
    if (f.code == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
      const ULONG_PTR kind = record.ExceptionInformation[0];
      const wchar_t* verb = kind == 0 ? L"Read" : kind == 8 ? L"Execution" : L"Write";
      info.message += std::wstring(L". ") + verb + L" of address " + AddressText(record.ExceptionInformation[1]);
    }
    break;
  }
  // The stack is walked from the fault's own context and thread, and stamped with the present
  // time.
  info.frames = WalkStack(context, thread);
  info.recordedAt = NowFileTime();
  return info;
}

// ---------------------------------------------------------------------------------------------
// The dialog

TExceptionDialog::TExceptionDialog(ErrorInfo error) : error_(std::move(error)) {
  dialogName_ = L"ExceptionDialog";
  // WS_THICKFRAME lets the user resize, within the limits given in WM_GETMINMAXINFO.
  dialogStyle_ = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
  dialogExStyle_ = WS_EX_DLGMODALFRAME;
}

TExceptionDialog::~TExceptionDialog() {
  // The tooltip is owned by the dialog, so it may already be gone; IsWindow guards against
  // destroying a stale handle.
  if (tooltip_ && ::IsWindow(tooltip_)) ::DestroyWindow(tooltip_);
}

INT_PTR TExceptionDialog::Execute(HWND owner) {
  // modal_ tells Close whether to end the dialog or only hide it.
  modal_ = true;
  const INT_PTR result = ShowModal(owner);
  modal_ = false;
  return result;
}

HWND TExceptionDialog::MakeTextLabel(bool scrollBar) {
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  // Before the window has a size its client width reads 0, so the full width is used: 432 - 56 -
  // 95 = 281.
  const int width = (client.right ? client.right : kClientWidth) - kLabelLeft - kLabelRightGap;
  HWND label = ui::CreateControl(L"EDIT", L"",
                                 WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | (scrollBar ? WS_VSCROLL : 0),
                                 kLabelLeft, kLabelTop, width, kLabelHeight, hwnd(), kTextLabelId);
  ui::SetControlName(label, L"TextLabel");
  return label;
}

void TExceptionDialog::CreateControls() {
  TextLabel = MakeTextLabel(false);
  // The two buttons share x. The details button starts disabled, and BuildDetails enables it once
  // the report is built.
  OkBtn = ui::CreateControl(L"BUTTON", L"确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                            kClientWidth - kButtonRightGap, 4, kButtonWidth, kButtonHeight, hwnd(), IDOK);
  ui::SetControlName(OkBtn, L"OkBtn");
  DetailsBtn =
      ui::CreateControl(L"BUTTON", L"详情", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON,
                        kClientWidth - kButtonRightGap, 60, kButtonWidth, kButtonHeight, hwnd(), kDetailsBtnId);
  ui::SetControlName(DetailsBtn, L"DetailsBtn");
  Bevel1 = ui::CreateControl(L"STATIC", L"", WS_VISIBLE | SS_ETCHEDHORZ, kBevelLeft, kBevelTop,
                             kClientWidth - kBevelLeft - kBevelRightGap, 2, hwnd(), kBevelId);
  ui::SetControlName(Bevel1, L"Bevel1");
  DetailsMemo = ui::CreateControl(
      L"EDIT", L"",
      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
      kMemoLeft, kMemoTop, kClientWidth - kMemoLeft - kMemoRightGap, kMemoHeight, hwnd(), kMemoId, WS_EX_CLIENTEDGE);
  ui::SetControlName(DetailsMemo, L"DetailsMemo");
  ::SendMessageW(DetailsMemo, WM_SETFONT, reinterpret_cast<WPARAM>(DetailsFont()), FALSE);
  ::SendMessageW(DetailsMemo, EM_SETLIMITTEXT, 0, 0);
}

void TExceptionDialog::SetMessage(const std::wstring& message) {
  // The same formatted text is reused if the label must be made again.
  const std::wstring text = MessageText(message);
  ui::SetText(TextLabel, text);
  // A scroll bar only when the lines do not fit; the edit control takes its scroll bar
  // style at creation, so the label is made again with one.
  const int lineHeight = ui::MeasureText(TextLabel, L"Wg").cy;
  // "Wg" measures a line with both ascender and descender. With 13-pixel lines, 6 lines need 78
  // pixels, which exceeds the label's 75.
  const int lines = static_cast<int>(::SendMessageW(TextLabel, EM_GETLINECOUNT, 0, 0));
  RECT client{};
  ::GetClientRect(TextLabel, &client);
  if (lineHeight > 0 && lines * lineHeight > client.bottom) {
    ::DestroyWindow(TextLabel);
    // The label gets a new handle. This is why SetMessage runs in OnInitDialog before the tooltips
    // and key hooks are attached to TextLabel.
    TextLabel = MakeTextLabel(true);
    ui::SetText(TextLabel, text);
  }
}

bool TExceptionDialog::OnInitDialog() {
  CreateControls();
  // Creation: the full size is remembered, then the details are folded away.
  ui::SetClientSize(hwnd(), kClientWidth, kClientHeight);
  Layout();
  ShowDetails(false);
  wchar_t caption[512];
  // The caption is cut to fit 512 characters.
  std::swprintf(caption, 512, L"%ls - application error", ui::ApplicationTitle().c_str());
  ::SetWindowTextW(hwnd(), caption);

  SetMessage(error_.message);
  // The header goes into the memo at once; BuildDetails appends the remaining sections later.
  AppendDetails(JoinLines(HeaderLines(error_.className, error_.address, error_.thread)));

  tooltip_ =
      ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  auto addTip = [&](HWND control, const wchar_t* text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes the control's handle the tool id; TTF_SUBCLASS lets the tooltip watch
    // that control's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text);
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  };
  if (tooltip_) {
    addTip(TextLabel, L"使用Ctrl+C将报告复制到剪贴板");
    addTip(DetailsBtn, L"显示或隐藏附加信息");
  }
  // Every control gets KeyPreview with this dialog as its data, so Ctrl+C copies the report
  // whichever control has focus.
  for (HWND control : {TextLabel, OkBtn, DetailsBtn, DetailsMemo})
    ::SetWindowSubclass(control, &TExceptionDialog::KeyPreview, 1, reinterpret_cast<DWORD_PTR>(this));

  ui::CenterOnScreen(hwnd());
  ::SetFocus(OkBtn);
  return false;
}

void TExceptionDialog::Layout() {
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  const int w = client.right, h = client.bottom;
  auto place = [](HWND control, int x, int y, int cx, int cy) {
    if (control) ::SetWindowPos(control, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  // The widths clamp at zero. At the 200-pixel minimum width the label is 200 - 56 - 95 = 49
  // pixels wide.
  place(TextLabel, kLabelLeft, kLabelTop, std::max(0, w - kLabelLeft - kLabelRightGap), kLabelHeight);
  place(OkBtn, w - kButtonRightGap, 4, kButtonWidth, kButtonHeight);
  place(DetailsBtn, w - kButtonRightGap, 60, kButtonWidth, kButtonHeight);
  place(Bevel1, kBevelLeft, kBevelTop, std::max(0, w - kBevelLeft - kBevelRightGap), 2);
  RECT memo{};
  ::GetWindowRect(DetailsMemo, &memo);
  // While folded, the memo keeps its present height. When shown, it fills to 3 pixels above the
  // bottom: a 255-pixel client gives 255 - 101 - 3 = 151.
  const int memoHeight = detailsShown_ ? std::max(0, h - kMemoTop - kMemoBottomGap) : memo.bottom - memo.top;
  place(DetailsMemo, kMemoLeft, kMemoTop, std::max(0, w - kMemoLeft - kMemoRightGap), memoHeight);
  ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void TExceptionDialog::ShowDetails(bool show) {
  // The caption's base text is whatever it says without the markers.
  std::wstring base;
  // Stripping the markers and surrounding spaces turns both "<< X" and "X >>" into "X", so
  // toggling never stacks markers.
  for (wchar_t c : ui::GetText(DetailsBtn))
    if (c != L'<' && c != L'>') base += c;
  while (!base.empty() && std::iswspace(base.back())) base.pop_back();
  while (!base.empty() && std::iswspace(base.front())) base.erase(base.begin());

  RECT client{}, window{};
  ::GetClientRect(hwnd(), &client);
  ::GetWindowRect(hwnd(), &window);
  if (show) {
    // When unfolded, the minimum height is the folded height plus 100 and the maximum is the
    // screen height. The client height returns to what it was at the last fold.
    minTrackHeight_ = collapsedHeight_ + 100;
    maxTrackHeight_ = ::GetSystemMetrics(SM_CYSCREEN);
    ui::SetText(DetailsBtn, L"<< " + base);
    detailsShown_ = true;
    ui::SetClientSize(hwnd(), client.right, fullClientHeight_);
    ::GetClientRect(hwnd(), &client);
    RECT memo{};
    ::GetWindowRect(DetailsMemo, &memo);
    ::SetWindowPos(DetailsMemo, nullptr, 0, 0, memo.right - memo.left,
                   std::max(0L, client.bottom - kMemoTop - kMemoBottomGap), SWP_NOMOVE | SWP_NOZORDER);
    ::EnableWindow(DetailsMemo, TRUE);
  } else {
    // Keeps the client height the user left, so the next unfold returns to it.
    fullClientHeight_ = client.bottom;
    ui::SetText(DetailsBtn, base + L" >>");
    detailsShown_ = false;
    // On the first fold the folded window height is unknown. The limits are zeroed so
    // WM_GETMINMAXINFO does not clamp the resize, then the height is measured. Equal minimum and
    // maximum lock the height while the details are folded.
    if (collapsedHeight_) {
      minTrackHeight_ = maxTrackHeight_ = collapsedHeight_;
      ::SetWindowPos(hwnd(), nullptr, 0, 0, window.right - window.left, collapsedHeight_,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      minTrackHeight_ = maxTrackHeight_ = 0;
      ui::SetClientSize(hwnd(), client.right, kBevelTop);
      ::GetWindowRect(hwnd(), &window);
      collapsedHeight_ = window.bottom - window.top;
      minTrackHeight_ = maxTrackHeight_ = collapsedHeight_;
    }
    ::EnableWindow(DetailsMemo, FALSE);
  }
}

void TExceptionDialog::DetailsBtnClick() { ShowDetails(!detailsShown_); }

void TExceptionDialog::AppendDetails(const std::wstring& text) {
  // Moving the caret to the end and replacing the empty selection appends without resetting the
  // existing text.
  const int end = ::GetWindowTextLengthW(DetailsMemo);
  ::SendMessageW(DetailsMemo, EM_SETSEL, end, end);
  ::SendMessageW(DetailsMemo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

namespace {

// The four detail sections of an error's report, read from the system now: the one assembly the
// dialog and the fault report share.
std::wstring DetailSectionsText(const ErrorInfo& error, HWND focused) {
  ReportInputs in;
  // The stack section appears only when there is both a time stamp and at least one frame.
  if (error.recordedAt && !error.frames.empty()) {
    in.stackTime = DateTimeText(*error.recordedAt);
    in.stack = ResolveStack(error.frames);
  }
  in.system = ReadSystemFacts();
  in.modules = ReadLoadedModules();
  in.focusChain = ControlChain(focused);
  return JoinLines(ReportLines(in));
}

}  // namespace

// FocusedControl was captured before the dialog took focus, so the chain names the control active
// when the error arose.
void TExceptionDialog::CreateReport() { AppendDetails(DetailSectionsText(error_, FocusedControl)); }

void TExceptionDialog::BuildDetails() {
  // The wait cursor lasts until this method returns.
  ui::WaitCursor wait;
  ::SendMessageW(DetailsMemo, WM_SETREDRAW, FALSE, 0);
  // The buttons come back and the memo redraws also when building the report fails.
  struct Finish {
    TExceptionDialog* self;
    // The destructor also moves focus back to the OK button.
    ~Finish() {
      ::SendMessageW(self->DetailsMemo, WM_SETREDRAW, TRUE, 0);
      ::InvalidateRect(self->DetailsMemo, nullptr, TRUE);
      ::EnableWindow(self->OkBtn, TRUE);
      ::EnableWindow(self->DetailsBtn, TRUE);
      ::SetFocus(self->OkBtn);
    }
  } finish{this};
  CreateReport();
  // Only when bit 0 of tag_ is set does the report go to the log.
  if (tag_ & 1) log_.Append(ReportText());
  ::SendMessageW(DetailsMemo, EM_SETSEL, 0, 0);
  ::SendMessageW(DetailsMemo, EM_SCROLLCARET, 0, 0);
  // This is reached only when CreateReport did not throw.
  detailsBuilt_ = true;
}

std::wstring TExceptionDialog::ReportText() const {
  // The same text goes to the clipboard and to the log.
  return ClipboardText(ui::GetText(TextLabel), ui::GetText(DetailsMemo));
}

void TExceptionDialog::CopyReportToClipboard() {
  const std::wstring text = ReportText();
  // Nothing to tell when the clipboard is not available: the report stays on screen.
  platform::PutTextOnClipboard(hwnd(), text);
}

void TExceptionDialog::Close(INT_PTR result) {
  modalResult_ = result;
  // In modal use, EndDialog makes ShowModal return result; otherwise the window is only hidden.
  if (modal_)
    ::EndDialog(hwnd(), result);
  else
    ::ShowWindow(hwnd(), SW_HIDE);
}

void TExceptionDialog::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd(), &ps);
  // The icon is drawn left of the label, 15 pixels clear and aligned to its top: with 32-pixel
  // icons and the label at 56, x = 56 - 32 - 15 = 9.
  RECT label{};
  ::GetWindowRect(TextLabel, &label);
  ::MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&label), 2);
  // A shared system icon: not ours to destroy.
  ::DrawIcon(dc, label.left - ::GetSystemMetrics(SM_CXICON) - 15, label.top, ::LoadIconW(nullptr, IDI_HAND));
  ::EndPaint(hwnd(), &ps);
}

LRESULT CALLBACK TExceptionDialog::KeyPreview(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TExceptionDialog*>(data);
  // A negative state means the Ctrl key's high bit is set, so the key is held down.
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  if (msg == WM_KEYDOWN && ctrl && wp == 'C') {
    // Guarded keeps an error while copying from leaving the window procedure; the beep confirms
    // the copy.
    ui::Guarded([&] {
      self->CopyReportToClipboard();
      ::MessageBeep(0);
    });
    return 0;
  }
  // Ctrl+C also arrives as character 3. It is dropped so an edit control does not copy only its
  // selection over the report.
  if (msg == WM_CHAR && wp == 3) return 0;  // the edit's own copy of the selection
  // The hook is removed on the control's last message.
  if (msg == WM_NCDESTROY) ::RemoveWindowSubclass(hwnd, &TExceptionDialog::KeyPreview, 1);
  return ::DefSubclassProc(hwnd, msg, wp, lp);
}

INT_PTR TExceptionDialog::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SHOWWINDOW:
      // Only the first showing beeps and builds the details. On the main thread this is deferred
      // through a posted message; on other threads it runs at once.
      if (wp && !shownOnce_) {
        shownOnce_ = true;
        ::MessageBeep(MB_ICONHAND);
        // In the main thread the window is painted first, then the (slow) details are built.
        if (ShowingInMainThread)
          ::PostMessageW(hwnd(), kBuildDetailsMessage, 0, 0);
        else
          BuildDetails();
      }
      return FALSE;
    case kBuildDetailsMessage:
      ::UpdateWindow(hwnd());
      BuildDetails();
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
          Close(IDOK);
          return TRUE;
        // This also comes from Esc and the close box.
        case IDCANCEL:
          Close(IDCANCEL);
          return TRUE;
        case kDetailsBtnId:
          // Other notifications from the button are ignored but still count as handled.
          if (HIWORD(wp) == BN_CLICKED) DetailsBtnClick();
          return TRUE;
      }
      return FALSE;
    case WM_SIZE:
      Layout();
      return TRUE;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      info->ptMinTrackSize.x = kMinWidth;
      // A zero limit leaves the system's default, as during the first fold.
      if (minTrackHeight_) info->ptMinTrackSize.y = minTrackHeight_;
      if (maxTrackHeight_) info->ptMaxTrackSize.y = maxTrackHeight_;
      return TRUE;
    }
    case WM_PAINT:
      Paint();
      return TRUE;
  }
  // Unhandled messages go to the default dialog processing.
  return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Showing reports

void ShowExceptionReport(const ErrorInfo& error) {
  TExceptionDialog dialog(error);
  // Only the main thread's report is owned and builds its details deferred; elsewhere the dialog
  // has no owner.
  dialog.ShowingInMainThread = ::GetCurrentThreadId() == MainThreadId();
  // The focus is read before the dialog exists, while it still points at the control where the
  // error arose.
  dialog.FocusedControl = FocusedWindow();
  dialog.Execute(dialog.ShowingInMainThread ? ReportOwner() : nullptr);
}

void ShowExceptionReport(const std::exception_ptr& error, const ThreadError* thread) {
  ErrorInfo info = DescribeError(error);
  if (thread) info.thread = thread->description;
  ShowExceptionReport(info);
}

void SetPlainErrorBox(PlainErrorBox box) { PlainBox() = std::move(box); }

void ShowPlainError(const std::wstring& message) {
  const std::wstring text = MessageText(message);
  // A function installed with SetPlainErrorBox replaces the system message box; an empty one falls
  // back to it.
  if (PlainBox()) {
    PlainBox()(text);
    return;
  }
  ::MessageBoxW(nullptr, text.c_str(), ui::ApplicationTitle().c_str(), MB_OK | MB_ICONERROR);
}

namespace {
// Runs show() unless a report is already on screen, in which case the plain box gets the message.
template <class F>
void ShowOnce(const std::wstring& message, F&& show) {
  // exchange returns the previous value, so a report raised while another is showing, nested or
  // from another thread, becomes a plain box. Clear resets the flag even if show throws.
  if (g_showing.exchange(true)) {
    ShowPlainError(message);
    return;
  }
  struct Clear {
    ~Clear() { g_showing = false; }
  } clear;
  show();
}
}  // namespace

void HandleApplicationError(HWND, const std::exception_ptr& error) {
  ShowOnce(ui::ErrorMessage(error), [&] { ShowExceptionReport(error); });
}

void HandleThreadError(const ThreadError& thread) {
  ShowOnce(ui::ErrorMessage(thread.error), [&] { ShowExceptionReport(thread.error, &thread); });
}

// ---------------------------------------------------------------------------------------------
// Faults and uncaught errors

std::wstring FaultReportText(const ErrorInfo& fault, HWND focused) {
  // This is the dialog's full report in one piece: message, header and detail sections, as copied
  // to the clipboard.
  return ClipboardText(
      MessageText(fault.message),
      JoinLines(HeaderLines(fault.className, fault.address, fault.thread)) + DetailSectionsText(fault, focused));
}

void SetFaultDialogShown(bool shown) { g_faultDialogShown = shown; }

namespace {

struct FaultJob {
  EXCEPTION_POINTERS* pointers;
  HANDLE thread;
  HWND focused;
  // A manual-reset event, created by UnhandledFault.
  HANDLE started;  // set by the worker as soon as it runs
};

// How long the faulting thread waits for the reporting thread to begin. A thread cannot begin
// while the faulting thread holds the loader lock (a fault in a library's start-up code); the
// program then ends unreported instead of hanging.
constexpr DWORD kReporterStartMs = 5000;

// Runs on a fresh thread: the faulting thread may have no stack left (a stack overflow) and
// its windows cannot be used while it waits, so the dialog has no owner here.
DWORD WINAPI ReportFaultThread(void* param) {
  // The job lives on the faulting thread's stack and stays valid because that thread waits for
  // this one.
  auto* job = static_cast<FaultJob*>(param);
  // The event is signalled before any work, so the faulting thread's bounded wait ends as soon as
  // reporting begins.
  if (job->started) ::SetEvent(job->started);
  try {
    const ErrorInfo info = DescribeFault(*job->pointers->ExceptionRecord, *job->pointers->ContextRecord, job->thread);
    WriteErrorOutput(FaultReportText(info, job->focused));
    if (g_faultDialogShown) ShowOnce(info.message, [&] { ShowExceptionReport(info); });
  } catch (...) {
    // Any error while reporting is swallowed, leaving only this line.
    WriteErrorOutput(L"The fault could not be reported.\r\n");
  }
  return 0;
}

LONG WINAPI UnhandledFault(EXCEPTION_POINTERS* pointers) {
  static std::atomic<bool> reporting{false};
  // The flag is never reset, so only the first fault in the process is reported. Later ones,
  // including faults in the reporter, end the program at once.
  if (reporting.exchange(true)) return EXCEPTION_EXECUTE_HANDLER;  // a fault while reporting one
  platform::UniqueHandle started(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // The focus is read here because GetFocus on the reporting thread would give null.
  FaultJob job{pointers, nullptr, ::GetFocus(), started.get()};
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &job.thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  // GetCurrentThread gives a pseudo-handle that means "the calling thread", so a real duplicate is
  // needed for the reporter to walk this thread's stack. If duplication fails, the handle stays
  // null.
  platform::UniqueHandle threadHandle(job.thread);
  // If no worker starts, or the event exists but is not signalled within kReporterStartMs, the
  // fault returns unreported. Without an event, the wait has no bound.
  platform::UniqueHandle worker(::CreateThread(nullptr, 0, &ReportFaultThread, &job, 0, nullptr));
  // Once the report is under way it may wait for the user, so only its start is bounded.
  if (worker && (!started || ::WaitForSingleObject(started.get(), kReporterStartMs) == WAIT_OBJECT_0))
    ::WaitForSingleObject(worker.get(), INFINITE);
  return EXCEPTION_EXECUTE_HANDLER;  // the program ends with the fault's code
}

[[noreturn]] void UncaughtError() {
  // A terminate with no active exception skips straight to abort.
  if (std::exception_ptr error = std::current_exception()) {
    const ErrorInfo info = DescribeError(error);
    WriteErrorOutput(FaultReportText(info, FocusedWindow()));
    if (g_faultDialogShown) ShowOnce(info.message, [&] { ShowExceptionReport(info); });
  }
  std::abort();
}

// 32-bit programs on 64-bit Windows otherwise lose faults raised in window procedures.
void KeepCallbackFaults() {
  // The policy functions are looked up at run time; where either is missing, nothing changes.
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  using GetPolicy = BOOL(WINAPI*)(DWORD*);
  using SetPolicy = BOOL(WINAPI*)(DWORD);
  auto get = reinterpret_cast<GetPolicy>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "GetProcessUserModeExceptionPolicy")));
  auto set = reinterpret_cast<SetPolicy>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "SetProcessUserModeExceptionPolicy")));
  DWORD flags = 0;
  constexpr DWORD kCallbackFilterEnabled = 0x1;
  // Only bit 0x1 is cleared; the other policy flags are written back as read.
  if (get && set && get(&flags)) set(flags & ~kCallbackFilterEnabled);
}

}  // namespace

void InstallExceptionHandler() {
  // A second install does nothing, so the saved previous handlers are not overwritten with this
  // file's own.
  if (g_installed) return;
  g_installed = true;
  // Whichever thread installs the handlers is treated as the main thread from then on.
  g_mainThread = ::GetCurrentThreadId();
  ui::SetErrorReporter([](std::exception_ptr error) { HandleApplicationError(nullptr, error); });
  g_previousFilter = ::SetUnhandledExceptionFilter(&UnhandledFault);
  // The previous filter and terminate handler are kept so RemoveExceptionHandler can restore them.
  g_previousTerminate = std::set_terminate(&UncaughtError);
  KeepCallbackFaults();
}

void RemoveExceptionHandler() {
  if (!g_installed) return;
  g_installed = false;
  ui::ResetErrorReporter();
  ::SetUnhandledExceptionFilter(g_previousFilter);
  std::set_terminate(g_previousTerminate);
  g_previousFilter = nullptr;
  g_previousTerminate = nullptr;
  // With the id cleared, MainThreadId falls back to the main window's thread.
  g_mainThread = 0;
}

}  // namespace errors
