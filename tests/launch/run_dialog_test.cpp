/*
 * Exercises the run dialog TRunFrm with real window messages against a FakeShellExec that records
 * every shell call instead of performing it. The fixture creates the dialog once, and each test
 * reopens it with Open(mode). Tests drive it with BM_CLICK, typed WM_CHAR input, posted keys
 * pumped through IsDialogMessageW, or WM_CLOSE. They then check what the shell recorded and
 * whether the window and the mode buttons BitBtn3 and BitBtn4 are shown or enabled.
 * ReporterCapture diverts the UI error reporter into a list for each test. One test enters through
 * the modal Runas1Click with timers doing the typing, and one launches this test binary through
 * the real shell and waits for the marker file its child writes.
 */
#include "launch/run_dialog.h"

#include "launch/shell_handoffs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "errors/app_error.h"
#include "fakes/fake_process_api.h"
#include "fakes/fake_shell_exec.h"
#include "ui/controls.h"
#include "ui/guard.h"

namespace {

using Mode = launch::TRunFrm::Mode;

// Installs an error reporter that stores each reported exception's message text, and resets it on
// destruction so reports never leak into the next test; the lambda captures this, so the object
// must outlive every report it receives.
struct ReporterCapture {
  std::vector<std::wstring> messages;
  ReporterCapture() {
    ui::SetErrorReporter([this](std::exception_ptr e) { messages.push_back(ui::ErrorMessage(e)); });
  }
  ~ReporterCapture() { ui::ResetErrorReporter(); }
};

// Delivers queued messages the way the dialog's own loop does, keyboard handling included.
void Pump(HWND dialog) {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // IsDialogMessageW gets each message first so Enter and Esc reach the dialog's default and
    // cancel handling; only messages it does not consume are translated and dispatched.
    if (!::IsDialogMessageW(dialog, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

// Keys are posted, not sent, so they take effect only when a message loop or Pump runs; the key-up
// lParam sets the previous-state and transition bits a real release carries.
void PressKey(HWND target, WPARAM key) {
  ::PostMessageW(target, WM_KEYDOWN, key, 1);
  ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

// WM_CHAR is sent synchronously, so the edit's change handling runs for each character before Type
// returns; "\b" deletes one character as Backspace does.
void Type(HWND edit, const std::wstring& text) {
  for (wchar_t c : text) ::SendMessageW(edit, WM_CHAR, c, 1);
}

// Maps the child's screen rectangle into its parent's client coordinates; the RECT is treated as
// two POINTs, hence the count of 2.
RECT ClientRectOf(HWND child) {
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Members are built in order, so shell and reports exist before frm, which is given shell, and are
// destroyed after it; SetUp creates the window without an owner and each test opens it itself.
class RunDialog : public testing::Test {
 protected:
  void SetUp() override { frm.Create(nullptr); }
  bool Visible(HWND h) const { return ::IsWindowVisible(h) != FALSE; }
  bool Enabled(HWND h) const { return ::IsWindowEnabled(h) != FALSE; }

  fakes::FakeShellExec shell;
  ReporterCapture reports;
  launch::TRunFrm frm{shell};
};

TEST_F(RunDialog, EveryShowingStartsEmptyWithOnlyTheModesOkButton) {
  // Text is typed and Cancel pressed on every pass, so each pass shows that Open clears the edit
  // and restores the button states, including going back to Plain after RunAs.
  for (Mode mode : {Mode::Plain, Mode::RunAs, Mode::Plain}) {
    frm.Open(mode);
    EXPECT_TRUE(Visible(frm.hwnd()));
    EXPECT_EQ(ui::GetText(frm.Edit1), L"");
    EXPECT_EQ(Visible(frm.BitBtn3), mode == Mode::Plain);
    EXPECT_EQ(Visible(frm.BitBtn4), mode == Mode::RunAs);
    EXPECT_FALSE(Enabled(frm.BitBtn3));
    EXPECT_TRUE(Enabled(frm.BitBtn4));
    Type(frm.Edit1, L"typed earlier");
    ::SendMessageW(frm.BitBtn2, BM_CLICK, 0, 0);
    EXPECT_FALSE(Visible(frm.hwnd()));
  }
  EXPECT_TRUE(shell.executes.empty());
}

// Worked example: if Label1 ends at x=300, the window is 360 wide; the edit and BitBtn1 end at
// 340; BitBtn1 spans 265–340, BitBtn2 185–260, BitBtn3 105–180, and BitBtn4 sits on BitBtn3's
// spot.
TEST_F(RunDialog, LayoutIsRecomputedFromTheLabels) {
  frm.Open(Mode::Plain);
  const RECT label1 = ClientRectOf(frm.Label1), label3 = ClientRectOf(frm.Label3);
  RECT window;
  ::GetWindowRect(frm.hwnd(), &window);
  const int width = window.right - window.left;
  // Label1 sizes itself to its text, so the window width follows the text, not the first 339.
  EXPECT_EQ(label1.right - label1.left, ui::MeasureText(frm.Label1, ui::GetText(frm.Label1)).cx);
  EXPECT_EQ(width, label1.right + 60);
  // The window is centred horizontally on the primary screen, with both halves taken by integer
  // division.
  EXPECT_EQ(window.left, ::GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2);
  const RECT edit = ClientRectOf(frm.Edit1), b1 = ClientRectOf(frm.BitBtn1), b2 = ClientRectOf(frm.BitBtn2),
             b3 = ClientRectOf(frm.BitBtn3), b4 = ClientRectOf(frm.BitBtn4);
  EXPECT_EQ(edit.left, label3.right + 10);
  EXPECT_EQ(edit.right, width - 20);
  EXPECT_EQ(b1.right, width - 20);
  EXPECT_EQ(b2.right, b1.left - 5);
  EXPECT_EQ(b3.right, b2.left - 5);
  EXPECT_EQ(b4.left, b3.left);  // never covers "取消"
  for (const RECT& r : {b1, b2, b3, b4}) EXPECT_EQ(r.top, 120);
  for (const RECT& r : {b1, b2, b3, b4}) EXPECT_EQ(r.right - r.left, 75);
  for (const RECT& r : {b1, b2, b3, b4}) EXPECT_EQ(r.bottom - r.top, 23);
}

// BitBtn3 is enabled exactly while the edit holds text, in both modes and even while hidden;
// deleting one of two characters keeps it enabled, removing the last disables it, and BitBtn4
// never depends on the text.
TEST_F(RunDialog, OnlyTheTextDecidesWhetherPlainOkIsEnabled) {
  for (Mode mode : {Mode::Plain, Mode::RunAs}) {
    frm.Open(mode);
    Type(frm.Edit1, L"ab");
    EXPECT_TRUE(Enabled(frm.BitBtn3));
    Type(frm.Edit1, L"\b");
    EXPECT_TRUE(Enabled(frm.BitBtn3));
    Type(frm.Edit1, L"\b");
    EXPECT_EQ(ui::GetText(frm.Edit1), L"");
    EXPECT_FALSE(Enabled(frm.BitBtn3));
    EXPECT_TRUE(Enabled(frm.BitBtn4));
    ::SendMessageW(frm.hwnd(), WM_CLOSE, 0, 0);
  }
}

// Each case builds its own shell and form so the single recorded call belongs to that case; a
// plain run passes the whole text as the file with verb "open", no parameters or directory,
// SW_SHOW and the dialog as owner, then hides the dialog and both mode buttons.
TEST_F(RunDialog, PlainRunOpensTheWholeTextAndCloses) {
  enum class How { Enter, Click };
  struct Case {
    Mode mode;
    How how;
    const wchar_t* text;
  } cases[] = {
      {Mode::Plain, How::Click, L"notepad.exe C:\\a.txt"},  // not split into program and arguments
      {Mode::Plain, How::Enter, L"https://example.com/"},
      {Mode::RunAs, How::Enter, L"C:\\Program Files\\记事本.exe"},  // Enter is the plain run in run-as mode too
      {Mode::Plain, How::Enter, L""},                               // even with its button disabled
  };
  for (const auto& c : cases) {
    fakes::FakeShellExec local;
    launch::TRunFrm form(local);
    local.executeResult = 2;  // the shell's failure is not shown
    form.Create(nullptr);
    form.Open(c.mode);
    // SetText writes the text in one step; the empty case shows that Enter runs even though
    // BitBtn3 is disabled.
    ui::SetText(form.Edit1, c.text);
    if (c.how == How::Click) {
      ::SendMessageW(form.BitBtn3, BM_CLICK, 0, 0);
    } else {
      // Enter only reaches the dialog through Pump's IsDialogMessageW, which is why the key is
      // posted and then pumped.
      PressKey(form.Edit1, VK_RETURN);
      Pump(form.hwnd());
    }
    ASSERT_EQ(local.executes.size(), 1u) << c.text;
    const auto& call = local.executes[0];
    EXPECT_EQ(call.owner, form.hwnd());
    EXPECT_EQ(call.verb, L"open");
    EXPECT_EQ(call.file, c.text);
    EXPECT_EQ(call.parameters, L"");
    EXPECT_EQ(call.directory, L"");
    EXPECT_EQ(call.show, SW_SHOW);
    EXPECT_TRUE(local.executeExs.empty()) << c.text;
    EXPECT_FALSE(Visible(form.hwnd())) << c.text;
    EXPECT_FALSE(Visible(form.BitBtn3));
    EXPECT_FALSE(Visible(form.BitBtn4));
  }
  EXPECT_TRUE(reports.messages.empty());
}

// Browse opens one file dialog owned by the form, using the fixed program filter and the shell's
// Windows directory; the edit is typed into and emptied first so cancelling is seen to leave an
// empty text and a disabled BitBtn3.
TEST_F(RunDialog, BrowseFillsTheTextAndCancelChangesNothing) {
  shell.windowsDirectory = L"C:\\windows";
  frm.Open(Mode::Plain);
  Type(frm.Edit1, L"abc");
  Type(frm.Edit1, L"\b\b\b");
  ::SendMessageW(frm.BitBtn1, BM_CLICK, 0, 0);  // the fake's user cancels
  ASSERT_EQ(shell.fileDialogs.size(), 1u);
  EXPECT_EQ(shell.fileDialogs[0].owner, frm.hwnd());
  EXPECT_EQ(shell.fileDialogs[0].filter, L"Programs|*.exe|All Files|*.*");
  EXPECT_EQ(shell.fileDialogs[0].initialDirectory, L"C:\\windows");
  EXPECT_EQ(ui::GetText(frm.Edit1), L"");
  EXPECT_FALSE(Enabled(frm.BitBtn3));

  // The queued answer is what the next file dialog returns; the chosen path enables BitBtn3, but
  // the dialog stays open and nothing runs.
  shell.dialogAnswers.push_back(L"C:\\windows\\regedit.exe");
  ::SendMessageW(frm.BitBtn1, BM_CLICK, 0, 0);
  EXPECT_EQ(ui::GetText(frm.Edit1), L"C:\\windows\\regedit.exe");
  EXPECT_TRUE(Enabled(frm.BitBtn3));
  EXPECT_TRUE(Visible(frm.hwnd()));
  EXPECT_TRUE(shell.executes.empty());
}

// Run as uses only the extended call record: verb "runas", the whole text as file, SW_SHOWNORMAL,
// the record's own size and the given mask; on success the dialog hides and nothing is reported.
TEST_F(RunDialog, RunAsHandsTheTextToTheElevatedVerbAndCloses) {
  frm.Open(Mode::RunAs);
  ui::SetText(frm.Edit1, L"C:\\tools\\setup.exe");
  ::SendMessageW(frm.BitBtn4, BM_CLICK, 0, 0);
  ASSERT_EQ(shell.executeExs.size(), 1u);
  const auto& r = shell.executeExs[0];
  EXPECT_EQ(r.size, sizeof(SHELLEXECUTEINFOW));
  EXPECT_EQ(r.mask, 0x500u);
  EXPECT_EQ(r.owner, frm.hwnd());
  EXPECT_EQ(r.verb, L"runas");
  EXPECT_EQ(r.file, L"C:\\tools\\setup.exe");
  EXPECT_EQ(r.parameters, L"");
  EXPECT_EQ(r.directory, L"");
  EXPECT_EQ(r.show, SW_SHOWNORMAL);
  EXPECT_TRUE(shell.executes.empty());
  EXPECT_FALSE(Visible(frm.hwnd()));
  EXPECT_TRUE(reports.messages.empty());
}

// A failing extended call with a given error code yields exactly one report per click, whose text
// is OsErrorMessage of that code, including code 0; the dialog stays open with its text and its
// RunAs button.
TEST_F(RunDialog, RefusedRunAsIsReportedAndTheDialogKeepsItsText) {
  struct Case {
    const wchar_t* text;
    uint32_t error;
  } cases[] = {
      {L"", ERROR_FILE_NOT_FOUND},
      {L"C:\\tools\\setup.exe", ERROR_CANCELLED},
      {L"x", 0},
  };
  for (const auto& c : cases) {
    // The capture list outlives the loop, so each case clears it before counting its own report.
    reports.messages.clear();
    shell.executeExOutcome = {false, c.error};
    frm.Open(Mode::RunAs);
    ui::SetText(frm.Edit1, c.text);
    ::SendMessageW(frm.BitBtn4, BM_CLICK, 0, 0);
    ASSERT_EQ(reports.messages.size(), 1u) << c.text;
    EXPECT_EQ(reports.messages[0], errors::OsErrorMessage(c.error));
    EXPECT_TRUE(Visible(frm.hwnd()));
    EXPECT_TRUE(Visible(frm.BitBtn4));
    EXPECT_EQ(ui::GetText(frm.Edit1), c.text);
    ::SendMessageW(frm.hwnd(), WM_CLOSE, 0, 0);
  }
  // Pins the message format: for ERROR_FILE_NOT_FOUND, which is 2, the text starts with this line;
  // rfind from position 0 is a prefix test.
  EXPECT_EQ(errors::OsErrorMessage(ERROR_FILE_NOT_FOUND).rfind(L"System Error.  Code: 2.\r\n", 0), 0u);
}

// All three ways out hide the dialog and both mode buttons without any shell call, even with text
// typed in RunAs mode.
TEST_F(RunDialog, CancelCloseBoxAndEscCloseWithoutRunning) {
  enum class How { Cancel, CloseBox, Esc };
  for (How how : {How::Cancel, How::CloseBox, How::Esc}) {
    frm.Open(Mode::RunAs);
    Type(frm.Edit1, L"notepad");
    if (how == How::Cancel) ::SendMessageW(frm.BitBtn2, BM_CLICK, 0, 0);
    // SC_CLOSE through WM_SYSCOMMAND is what the caption's close box sends.
    if (how == How::CloseBox) ::SendMessageW(frm.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    if (how == How::Esc) {
      PressKey(frm.Edit1, VK_ESCAPE);
      Pump(frm.hwnd());
    }
    EXPECT_FALSE(Visible(frm.hwnd())) << static_cast<int>(how);
    EXPECT_FALSE(Visible(frm.BitBtn3));
    EXPECT_FALSE(Visible(frm.BitBtn4));
  }
  EXPECT_TRUE(shell.executes.empty());
  EXPECT_TRUE(shell.executeExs.empty());
}

// The modal entry, driven from a timer that fires inside the dialog's own loop.
struct ModalDriver {
  // Timer callbacks receive no user data, so the form, owner, text and the observation are kept in
  // statics.
  static inline launch::TRunFrm* form = nullptr;
  static inline HWND owner = nullptr;
  static inline bool ownerDisabledWhileShown = false;
  static inline const wchar_t* text = L"";
  // Fires once, about 50 ms in, inside Runas1Click's modal loop; it records whether the owner was
  // disabled while the dialog was visible, then enters text and posts Enter for that loop to
  // deliver.
  static void CALLBACK Act(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ownerDisabledWhileShown = !::IsWindowEnabled(owner) && ::IsWindowVisible(form->hwnd());
    ui::SetText(form->Edit1, text);
    PressKey(form->Edit1, VK_RETURN);
  }
  // Closes the dialog after 10 s if it is still open, so a broken test fails instead of hanging in
  // the modal loop.
  static void CALLBACK Rescue(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (form->IsOpen()) ::PostMessageW(form->hwnd(), WM_CLOSE, 0, 0);
  }
};

// Runas1Click returns only after the dialog closes, keeps the owner disabled while the dialog is
// shown and enables it again afterwards; despite the run-as entry, Enter performs the plain open.
TEST(RunDialogModal, RunAsEntryWaitsForTheDialogAndEnterDoesThePlainOpen) {
  HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
  ASSERT_TRUE(owner);
  fakes::FakeShellExec shell;
  launch::TRunFrm frm(shell);
  frm.Create(owner);
  ModalDriver::form = &frm;
  ModalDriver::owner = owner;
  ModalDriver::text = L"notepad.exe";
  ::SetTimer(nullptr, 0, 50, &ModalDriver::Act);
  const UINT_PTR rescue = ::SetTimer(nullptr, 0, 10000, &ModalDriver::Rescue);
  frm.Runas1Click(owner);
  ::KillTimer(nullptr, rescue);

  EXPECT_TRUE(ModalDriver::ownerDisabledWhileShown);
  EXPECT_TRUE(::IsWindowEnabled(owner));
  EXPECT_FALSE(frm.IsOpen());
  ASSERT_EQ(shell.executes.size(), 1u);
  EXPECT_EQ(shell.executes[0].verb, L"open");
  EXPECT_EQ(shell.executes[0].file, L"notepad.exe");
  EXPECT_TRUE(shell.executeExs.empty());
  ::DestroyWindow(owner);
}

// Started by the test below through the real shell, with the test filter in its environment.
TEST(RunDialogChild, DISABLED_LeavesMarker) {
  wchar_t marker[MAX_PATH] = {};
  // Skipped in normal runs; it fails unless the marker path is in its environment and otherwise
  // creates that file.
  ASSERT_GT(::GetEnvironmentVariableW(L"VANTOREL_RUN_MARKER", marker, MAX_PATH), 0u);
  std::ofstream(std::filesystem::path(marker)) << "started";
}

// Sets the variable for this process until the scope ends, then deletes it rather than restoring
// any earlier value; name_ keeps the caller's pointer, so the name must outlive the object, as
// string literals do.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const wchar_t* name, const wchar_t* value) : name_(name) { ::SetEnvironmentVariableW(name, value); }
  ~ScopedEnvironment() { ::SetEnvironmentVariableW(name_, nullptr); }

 private:
  const wchar_t* name_;
};

// Runs this test binary itself through the real shell; the PID in the marker name keeps parallel
// runs apart, and the stale marker is removed first so an old file cannot pass the test.
TEST(RunDialogReal, PlainRunStartsTheProgram) {
  wchar_t self[MAX_PATH] = {};
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  const auto marker = std::filesystem::temp_directory_path() /
                      (L"vantorel-run-" + std::to_wstring(::GetCurrentProcessId()) + L".marker");
  std::filesystem::remove(marker);

  fakes::FakeShellApi shellInfo;  // special folders play no part in a plain run
  platform::Win32ShellExec shell(shellInfo);
  launch::TRunFrm frm(shell);
  frm.Create(nullptr);
  frm.Open(Mode::Plain);
  ui::SetText(frm.Edit1, self);
  {
    // The program is started without arguments, so the child learns what to run from its environment.
    ScopedEnvironment filter(L"GTEST_FILTER", L"RunDialogChild.*");
    ScopedEnvironment disabled(L"GTEST_ALSO_RUN_DISABLED_TESTS", L"1");
    // The variables need to be set only around the click, since the child receives the environment
    // as it is at launch.
    ScopedEnvironment where(L"VANTOREL_RUN_MARKER", marker.c_str());
    ::SendMessageW(frm.BitBtn3, BM_CLICK, 0, 0);
  }
  EXPECT_FALSE(frm.IsOpen());
  // The launch is asynchronous, so the marker is polled every 100 ms for up to 30 s and then
  // removed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(std::filesystem::exists(marker));
  std::filesystem::remove(marker);
}

}  // namespace
