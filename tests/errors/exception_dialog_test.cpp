/*
 * Tests the error report dialog and the process-wide exception handler. Dialog tests build a
 * modeless report on the test thread and pump its messages until the details are filled in, then
 * check its texts, heights, tracking limits and Ctrl+C copy. The handler tests trigger an error on
 * the test thread, where the modal report blocks, so a second thread finds the report by caption,
 * reads it and presses OK. The fault tests run in a gtest death-test child with the dialog
 * switched off, so the report ends the process and its text is matched against the child's stderr.
 */
#include "errors/exception_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>

#include "errors/app_error.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/guard.h"
#include "ui/window.h"

namespace errors {
namespace {

// Serves the thread's messages until done() or the time-out.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  // The elapsed time is an unsigned DWORD difference, so it stays correct when the tick count
  // wraps past 2^32.
  const DWORD start = ::GetTickCount();
  // Only the creating thread can serve a window, so dialogs made on the test thread progress only
  // while this loop runs.
  while (!done()) {
    if (::GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return false;
    MSG msg;
    // Drains every queued message before the next check, then yields 5 ms.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(5);
  }
  return true;
}

// Unlike PumpUntil this serves no messages, so it belongs on helper threads whose windows are
// pumped elsewhere.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return false;
    ::Sleep(10);
  }
  return true;
}

// Includes the frame and caption, unlike ClientHeight.
int WindowHeight(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  return r.bottom - r.top;
}
// A client rect always starts at 0,0, so its bottom is the client height.
int ClientHeight(HWND hwnd) {
  RECT r;
  ::GetClientRect(hwnd, &r);
  return r.bottom;
}

// Returns an empty string when the clipboard cannot be opened or holds no Unicode text, so after
// an EmptyClipboard an empty result means nothing was copied.
std::wstring ClipboardUnicode() {
  std::wstring text;
  if (!::OpenClipboard(nullptr)) return text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = p;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

// The details render this address as eight hex digits, 0040ABCD.
ErrorInfo SampleError(std::wstring message) {
  ErrorInfo info;
  info.message = std::move(message);
  info.className = L"OsError";
  info.address = 0x0040ABCD;
  return info;
}

// A modeless instance, shown and served until its details are built.
struct OpenDialog {
  // The dialog member is constructed first, so CreateModeless runs on a complete object; built
  // stays false if the 10-second pump times out.
  explicit OpenDialog(ErrorInfo info) : dialog(std::move(info)) {
    dialog.CreateModeless(nullptr);
    ::ShowWindow(dialog.hwnd(), SW_SHOW);
    built = PumpUntil([&] { return dialog.DetailsBuilt(); });
  }
  TExceptionDialog dialog;
  bool built = false;
};

TEST(ExceptionDialog, MessageCaptionButtonsAndDetails) {
  ui::SetApplicationTitle(L"Vantorel");
  OpenDialog open(SampleError(L"拒绝访问"));
  ASSERT_TRUE(open.built);
  auto& d = open.dialog;
  // The caption is the title set by SetApplicationTitle followed by " - application error".
  EXPECT_EQ(ui::GetText(d.hwnd()), L"Vantorel - application error");
  // A full stop is appended to the message.
  EXPECT_EQ(ui::GetText(d.TextLabel), L"拒绝访问.");
  EXPECT_EQ(ui::GetText(d.OkBtn), L"确定");
  EXPECT_EQ(ui::GetText(d.DetailsBtn), L"详情 >>");
  EXPECT_TRUE(::IsWindowEnabled(d.DetailsBtn));
  EXPECT_TRUE(::IsWindowEnabled(d.OkBtn));
  EXPECT_FALSE(d.DetailsShown());
  EXPECT_EQ(ClientHeight(d.hwnd()),
            91);  // folded to the top of the separating line
  EXPECT_EQ(ui::ControlName(d.DetailsMemo), L"DetailsMemo");

  const std::wstring details = ui::GetText(d.DetailsMemo);
  // The details use a rule of 100 dashes between the fault lines and the system facts.
  const std::wstring sep(100, L'-');
  EXPECT_EQ(details.rfind(L"Exception class: OsError\r\nException address: 0040ABCD\r\n" + sep + L"\r\nSystem   : ", 0),
            0u);
  for (const wchar_t* part : {L"\r\nProcessor: ", L"\r\nDisplay  : ", L"\r\nList of loaded modules:\r\n",
                              L"test_errors.exe\r\n           (no version info)\r\n"})
    EXPECT_NE(details.find(part), std::wstring::npos) << part;
  // No stack list was recorded for this error, and the caret waits at the
  // start.
  EXPECT_EQ(details.find(L"Stack list"), std::wstring::npos);
  // Preset to 1 so that reading 0 proves EM_GETSEL actually wrote the caret start.
  DWORD selStart = 1, selEnd = 1;
  ::SendMessageW(d.DetailsMemo, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
  EXPECT_EQ(selStart, 0u);
  // The log is switched off: no file appears beside the program.
  EXPECT_EQ(::GetFileAttributesW(ErrorLog::DefaultPath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ExceptionDialog, ScrollBarOnlyWhenTheMessageDoesNotFit) {
  const struct {
    std::wstring message;
    bool scrolls;
  } cases[] = {
      {L"Cannot open file \"C:\\hosts\".", false},
      {L"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", true},
      {std::wstring(2000, L'W'), true},
  };
  for (const auto& c : cases) {
    OpenDialog open(SampleError(c.message));
    const LONG_PTR style = ::GetWindowLongPtrW(open.dialog.TextLabel, GWL_STYLE);
    // Streaming the size names the failing case in the failure message.
    EXPECT_EQ((style & WS_VSCROLL) != 0, c.scrolls) << c.message.size();
    // The label shows the message after MessageText, the same formatting the dialog applies.
    EXPECT_EQ(ui::GetText(open.dialog.TextLabel), MessageText(c.message));
  }
}

TEST(ExceptionDialog, DetailsToggleRestoresTheSameHeights) {
  OpenDialog open(SampleError(L"x"));
  auto& d = open.dialog;
  const int collapsed = WindowHeight(d.hwnd());
  EXPECT_EQ(collapsed, d.CollapsedHeight());

  d.DetailsBtnClick();
  EXPECT_TRUE(d.DetailsShown());
  EXPECT_EQ(ui::GetText(d.DetailsBtn), L"<< 详情");
  // Unfolded, the client area is 255 high.
  EXPECT_EQ(ClientHeight(d.hwnd()), 255);
  EXPECT_TRUE(::IsWindowEnabled(d.DetailsMemo));
  RECT memo;
  ::GetWindowRect(d.DetailsMemo, &memo);
  // The memo starts at y 101 and leaves 3 pixels below it: 255 - 101 - 3 = 151.
  EXPECT_EQ(memo.bottom - memo.top, 255 - 101 - 3);
  const int open1 = WindowHeight(d.hwnd());

  d.DetailsBtnClick();
  EXPECT_EQ(WindowHeight(d.hwnd()), collapsed);
  EXPECT_EQ(ui::GetText(d.DetailsBtn), L"详情 >>");
  EXPECT_FALSE(::IsWindowEnabled(d.DetailsMemo));
  d.DetailsBtnClick();
  EXPECT_EQ(WindowHeight(d.hwnd()), open1);
  d.DetailsBtnClick();
  EXPECT_EQ(WindowHeight(d.hwnd()), collapsed);

  // A height the user gave the open details is the one they come back with.
  d.DetailsBtnClick();
  RECT r;
  ::GetWindowRect(d.hwnd(), &r);
  ::SetWindowPos(d.hwnd(), nullptr, 0, 0, r.right - r.left, open1 + 60, SWP_NOMOVE | SWP_NOZORDER);
  // Closing records the height the user gave the open dialog, so the next unfold comes back 60
  // pixels taller: client 315.
  d.DetailsBtnClick();
  EXPECT_EQ(d.FullClientHeight(), 255 + 60);
  d.DetailsBtnClick();
  EXPECT_EQ(WindowHeight(d.hwnd()), open1 + 60);
}

TEST(ExceptionDialog, TrackingLimitsFollowTheDetails) {
  OpenDialog open(SampleError(L"x"));
  auto& d = open.dialog;
  MINMAXINFO info{};
  ::SendMessageW(d.hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // Collapsed, the minimum and maximum heights are equal, so the dialog cannot be resized
  // vertically.
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, d.CollapsedHeight());
  EXPECT_EQ(info.ptMaxTrackSize.y, d.CollapsedHeight());
  d.DetailsBtnClick();
  info = {};
  ::SendMessageW(d.hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // Open, it may shrink to 100 above the collapsed height and grow up to the screen height.
  EXPECT_EQ(info.ptMinTrackSize.y, d.CollapsedHeight() + 100);
  EXPECT_EQ(info.ptMaxTrackSize.y, ::GetSystemMetrics(SM_CYSCREEN));
}

TEST(ExceptionDialog, CtrlCCopiesMessageEmptyLineAndDetails) {
  OpenDialog open(SampleError(L"磁盘已满"));
  auto& d = open.dialog;
  ::OpenClipboard(nullptr);
  ::EmptyClipboard();
  ::CloseClipboard();

  // Messages sent straight to a control do not update key state, so Ctrl is marked pressed in this
  // thread's keyboard state, which GetKeyState reads, and restored afterwards.
  BYTE keys[256];
  ::GetKeyboardState(keys);
  BYTE pressed[256];
  std::copy(keys, keys + 256, pressed);
  // The high bit marks the key as down.
  pressed[VK_CONTROL] = 0x80;
  ::SetKeyboardState(pressed);
  // From any control of the dialog, also from the read-only edits that would
  // copy their selection.
  for (HWND control : {d.OkBtn, d.DetailsMemo}) {
    ::SendMessageW(control, WM_KEYDOWN, 'C', 1);
    ::SendMessageW(control, WM_CHAR, 3, 1);
    // The copied text is the message, an empty line, then the whole details text.
    EXPECT_EQ(ClipboardUnicode(), L"磁盘已满.\r\n\r\n" + ui::GetText(d.DetailsMemo));
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
  }
  ::SetKeyboardState(keys);
  // Without Ctrl the key is just a key.
  ::SendMessageW(d.OkBtn, WM_KEYDOWN, 'C', 1);
  EXPECT_EQ(ClipboardUnicode(), L"");
}

// A window whose handler fails on WM_APP: a second error while the report is
// open.
class FailingWindow : public ui::Window<FailingWindow> {
 public:
  // A 10x10 popup made on this thread, so its messages are dispatched by whatever loop this thread
  // is running.
  FailingWindow() { CreateWindowOf(L"VantorelFailingWindow", L"", WS_POPUP, 0, 0, 0, 10, 10, nullptr); }
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The exception leaves the window procedure while the report's modal loop is dispatching.
    if (msg == WM_APP) throw std::runtime_error("second failure");
    return DefaultHandling(msg, wp, lp);
  }
};

struct NameSearch {
  const wchar_t* name;
  HWND found;
};
// Stops the enumeration at the first child whose control name matches.
BOOL CALLBACK MatchName(HWND child, LPARAM lp) {
  auto* s = reinterpret_cast<NameSearch*>(lp);
  if (ui::ControlName(child) != s->name) return TRUE;
  s->found = child;
  return FALSE;
}
HWND FindNamedChild(HWND parent, const wchar_t* name) {
  NameSearch search{name, nullptr};
  ::EnumChildWindows(parent, &MatchName, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST(ExceptionHandler, GuardedErrorShowsTheReportAndTheProgramGoesOn) {
  ui::SetApplicationTitle(L"Vantorel");
  InstallExceptionHandler();
  std::atomic<int> plainCalls{0};
  std::wstring plainMessage;
  // Counts errors shown in the plain box, the fallback for an error raised while a report is
  // already open.
  SetPlainErrorBox([&](const std::wstring& message) {
    plainMessage = message;
    ++plainCalls;
  });
  FailingWindow failing;

  // The report is modal: a second thread watches it, causes a second error,
  // then presses OK.
  std::wstring label, details, firstDetailsCaption;
  bool builtInTime = false, plainInTime = false;
  // Guarded blocks in the modal report on this thread, so the user's part runs on another thread.
  std::thread user([&] {
    HWND dialog = nullptr;
    if (!WaitFor([&] { return (dialog = ::FindWindowW(L"#32770", L"Vantorel - application error")) && ::IsWindowVisible(dialog); }))
      return;
    HWND detailsBtn = FindNamedChild(dialog, L"DetailsBtn");
    // The details button is enabled only once the details are built.
    builtInTime = WaitFor([&] { return ::IsWindowEnabled(detailsBtn) != FALSE; });
    label = ui::GetText(FindNamedChild(dialog, L"TextLabel"));
    details = ui::GetText(FindNamedChild(dialog, L"DetailsMemo"));
    firstDetailsCaption = ui::GetText(detailsBtn);
    ::PostMessageW(failing.hwnd(), WM_APP, 0, 0);
    plainInTime = WaitFor([&] { return plainCalls.load() == 1; });
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  // Raises an OS error with code 2; Guarded shows the report and returns the fallback -1.
  const int result = ui::Guarded([]() -> int { RaiseOsError(ERROR_FILE_NOT_FOUND); }, -1);
  user.join();
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(builtInTime);
  EXPECT_EQ(label.rfind(L"System Error.  Code: 2.\r\n", 0), 0u);
  // A full stop ends the message, never a second one after the system text's full-width stop.
  EXPECT_TRUE(label.back() == L'.' || label.back() == L'\u3002');
  EXPECT_EQ(label.find(L"\u3002."), std::wstring::npos);
  EXPECT_EQ(details.rfind(L"Exception class: OsError\r\nException address: ", 0), 0u);
  EXPECT_NE(details.find(L"\r\nStack list, generated "), std::wstring::npos);
  EXPECT_EQ(firstDetailsCaption, L"详情 >>");
  EXPECT_TRUE(plainInTime);
  EXPECT_EQ(plainMessage, L"second failure.");

  // The report is closed and freed; the next error gets a report of its own,
  // not the plain box.
  EXPECT_EQ(::FindWindowW(L"#32770", L"Vantorel - application error"), nullptr);
  // After the first report closed, a new error gets a report again, so the plain-box count stays
  // at 1.
  std::thread again([&] {
    HWND dialog = nullptr;
    if (WaitFor([&] { return (dialog = ::FindWindowW(L"#32770", L"Vantorel - application error")) != nullptr; }))
      ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_EQ(ui::Guarded([]() -> int { throw std::logic_error("again"); }, -2), -2);
  again.join();
  EXPECT_EQ(plainCalls.load(), 1);
  // Without an error the lambda's value passes through unchanged.
  EXPECT_EQ(ui::Guarded([] { return 7; }, -1), 7);

  // The handler and the plain box are process-wide, so they are reset for the other tests.
  SetPlainErrorBox(nullptr);
  RemoveExceptionHandler();
}

// The program's main window stand-in: a form named after its class.
class TTestMain : public ui::Window<TTestMain> {
 public:
  TTestMain() {
    CreateWindowOf(L"Vantorel.TTestMain", L"Vantorel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 300, 200, nullptr);
  }
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return DefaultHandling(msg, wp, lp); }
};

// A modal dialog whose button handler fails, the way a refused "run as" does.
class TTestDlg : public ui::Dialog<TTestDlg> {
 public:
  // Caption and name are set before ShowModal, which finds the dialog by its caption "modal".
  TTestDlg() {
    dialogCaption_ = L"modal";
    dialogName_ = L"TestDlg";
  }
  // Focus is set here by hand, so false is returned.
  bool OnInitDialog() {
    ::SetWindowPos(hwnd(), nullptr, 0, 0, 200, 120, SWP_NOZORDER | SWP_NOMOVE);
    button =
        ::CreateWindowW(L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE, 10, 10, 60, 24, hwnd(), nullptr, nullptr, nullptr);
    ui::SetControlName(button, L"OkBtn");
    ::SetFocus(button);
    return false;
  }
  // WM_APP raises the error; WM_APP + 1, posted after the report's OK, samples the enabled states
  // and ends the dialog.
  INT_PTR HandleMessage(UINT msg, WPARAM, LPARAM) {
    if (msg == WM_APP) throw std::runtime_error("refused");
    if (msg == WM_APP + 1) {
      // The report has ended: the modal state must have survived it.
      mainEnabledAfter = ::IsWindowEnabled(ui::MainWindow()) != FALSE;
      selfEnabledAfter = ::IsWindowEnabled(hwnd()) != FALSE;
      ::EndDialog(hwnd(), IDOK);
      return TRUE;
    }
    return FALSE;
  }
  HWND button = nullptr;
  // Both defaults are the opposite of the expected result, so a handler that never ran fails the
  // test.
  bool mainEnabledAfter = true, selfEnabledAfter = false;
};

TEST(ExceptionHandler, AReportRaisedInAModalDialogIsOwnedByThatDialog) {
  ui::SetApplicationTitle(L"Vantorel");
  InstallExceptionHandler();
  TTestMain main;
  ui::SetMainWindow(main.hwnd());
  EXPECT_EQ(ui::ControlName(main.hwnd()), L"TestMain");
  TTestDlg modal;
  HWND owner = nullptr, modalHwnd = nullptr;
  std::wstring details;
  std::thread user([&] {
    // The user presses the button once the dialog is on screen.
    if (!WaitFor([&] { return (modalHwnd = ::FindWindowW(L"#32770", L"modal")) && ::IsWindowVisible(modalHwnd); }))
      return;
    ::PostMessageW(modalHwnd, WM_APP, 0, 0);
    HWND report = nullptr;
    if (!WaitFor([&] { return (report = ::FindWindowW(L"#32770", L"Vantorel - application error")) && ::IsWindowVisible(report); }))
      return;
    // The report must be owned by the modal dialog, not by the disabled main window.
    owner = ::GetWindow(report, GW_OWNER);
    HWND detailsBtn = FindNamedChild(report, L"DetailsBtn");
    WaitFor([&] { return ::IsWindowEnabled(detailsBtn) != FALSE; });
    details = ui::GetText(FindNamedChild(report, L"DetailsMemo"));
    ::PostMessageW(report, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ::PostMessageW(modalHwnd, WM_APP + 1, 0, 0);
  });
  // IDOK comes from the EndDialog that WM_APP + 1 triggers.
  EXPECT_EQ(modal.ShowModal(main.hwnd()), IDOK);
  user.join();
  ASSERT_NE(modalHwnd, nullptr);
  EXPECT_EQ(owner, modalHwnd);
  // The main window still disabled proves the modal state outlived the report.
  EXPECT_FALSE(modal.mainEnabledAfter);
  EXPECT_TRUE(modal.selfEnabledAfter);
  // The control chain names the dialog as well as its control.
  EXPECT_NE(details.find(L"Button \"OkBtn\"\r\n#32770 \"TestDlg\""), std::wstring::npos) << details;
  ui::SetMainWindow(nullptr);
  RemoveExceptionHandler();
}

TEST(ExceptionHandler, ThreadErrorNamesTheThread) {
  ErrorInfo seen;
  std::thread user([&] {
    HWND dialog = nullptr;
    // A null caption matches any dialog, since no application title is set in this test.
    if (!WaitFor([&] { return (dialog = ::FindWindowW(L"#32770", nullptr)) && ::IsWindowVisible(dialog); })) return;
    HWND detailsBtn = FindNamedChild(dialog, L"DetailsBtn");
    WaitFor([&] { return ::IsWindowEnabled(detailsBtn) != FALSE; });
    seen.message = ui::GetText(FindNamedChild(dialog, L"DetailsMemo"));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  // The first field is the thread's description, shown in the details' Thread line.
  HandleThreadError({L"ID=77, 刷新", std::make_exception_ptr(std::runtime_error("worker failed"))});
  user.join();
  EXPECT_EQ(seen.message.rfind(L"Exception class: std::runtime_error\r\nThread: ID=77, 刷新\r\n", 0), 0u);
}

TEST(FaultReport, FullReportTextOfAFault) {
  CONTEXT context{};
  ::RtlCaptureContext(&context);
  EXCEPTION_RECORD record{};
  record.ExceptionCode = EXCEPTION_INT_DIVIDE_BY_ZERO;
  // Eip means the test is built for 32-bit x86; the faked divide-by-zero points at the captured
  // instruction address.
  record.ExceptionAddress = reinterpret_cast<void*>(context.Eip);
  const std::wstring text = FaultReportText(DescribeFault(record, context, ::GetCurrentThread()), nullptr);
  const std::wstring sep(100, L'-');
  wchar_t address[16];
  // Eight upper-case hex digits, zero-padded: 0x401A2B becomes 00401A2B.
  swprintf(address, 16, L"%.8lX", static_cast<unsigned long>(context.Eip));
  EXPECT_EQ(text.rfind(std::wstring(L"Division by zero at address ") + address +
                           L".\r\n\r\nException class: DivideByZero\r\n" + L"Exception address: " + address + L"\r\n" +
                           sep + L"\r\nStack list, generated ",
                       0),
            0u);
  for (const wchar_t* part : {L"\r\nSystem   : ", L"\r\nList of loaded modules:\r\n"})
    EXPECT_NE(text.find(part), std::wstring::npos) << part;
}

// A real fault and a real uncaught error, each in a child process that must end
// with the report.
TEST(FaultReport, AccessViolationIsReportedBeforeTheProgramEnds) {
  // Runs in a death-test child; the report text must reach stderr before the exit code equals the
  // exception code.
  EXPECT_EXIT(
      {
        SetFaultDialogShown(false);
        InstallExceptionHandler();
        *static_cast<volatile int*>(nullptr) = 1;
      },
      testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION)), "Exception class: AccessViolation");
}

// The usual place of a fault: a handler run from the message loop.
class FaultingWindow : public ui::Window<FaultingWindow> {
 public:
  FaultingWindow() { CreateWindowOf(L"VantorelFaultingWindow", L"", WS_POPUP, 0, 0, 0, 10, 10, nullptr); }
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The fault happens inside a dispatch from PumpUntil's loop.
    if (msg == WM_APP) *static_cast<volatile int*>(nullptr) = 1;
    return DefaultHandling(msg, wp, lp);
  }
};

// The pump never finishes by itself; the child must end through the fault report within the 3
// seconds.
TEST(FaultReport, FaultInAWindowProcedureIsReported) {
  EXPECT_EXIT(
      {
        SetFaultDialogShown(false);
        InstallExceptionHandler();
        FaultingWindow window;
        ::PostMessageW(window.hwnd(), WM_APP, 0, 0);
        PumpUntil([] { return false; }, 3000);
      },
      testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION)), "Exception class: AccessViolation");
}

TEST(FaultReport, UncaughtErrorIsReportedBeforeTheProgramEnds) {
  // EXPECT_DEATH accepts any abnormal end, here the terminate of a thread whose exception escaped.
  EXPECT_DEATH(
      {
        SetFaultDialogShown(false);
        InstallExceptionHandler();
        std::thread([] { throw std::runtime_error("nobody caught this"); }).join();
      },
      "Exception class: std::runtime_error");
}

// A fault while the faulting thread holds the loader lock (a fault inside a library's start-up
// code): no new thread can start, yet the program must still end.
TEST(FaultReport, FaultWhileHoldingTheLoaderLockStillEndsTheProgram) {
  // Flags 0 makes the lock call report failure as a status; if it cannot be taken the child exits
  // 2, which fails the expected exit code, and the empty pattern matches any output.
  EXPECT_EXIT(
      {
        SetFaultDialogShown(false);
        InstallExceptionHandler();
        using LockFn = LONG(NTAPI*)(ULONG, ULONG*, ULONG_PTR*);
        auto lock = reinterpret_cast<LockFn>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "LdrLockLoaderLock")));
        ULONG_PTR cookie = 0;
        if (!lock || lock(0, nullptr, &cookie) != 0) std::exit(2);
        *static_cast<volatile int*>(nullptr) = 1;
      },
      testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION)), "");
}

}  // namespace
}  // namespace errors
