/*
 * Checks the free functions that hand paths and addresses to the shell. Each call runs against a
 * FakeShellExec that records plain and extended execute calls, file dialogs, message boxes and
 * special-folder lookups. The test compares those records field by field with the expected call,
 * using SameCall and Describe. The shutdown commands run against a small real window that counts
 * WM_CLOSE, and the messages queued for it are pumped before the count is checked.
 */
#include "launch/shell_handoffs.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <functional>

#include "fakes/fake_shell_exec.h"
#include "logic/launch_addresses.h"
#include "ui/app.h"
#include "ui/window.h"

namespace {

using fakes::ExecuteCall;
using fakes::FakeShellExec;

// Never a real window; the handoffs only pass it on, so it just has to compare equal with what the
// shell records.
const HWND kOwner = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));

// The uploader path is the program-files folder plus a fixed suffix, looked up once with
// CSIDL_PROGRAM_FILES; when the lookup yields an empty folder, the path starts at the backslash.
TEST(Uploader, PathUnderProgramFilesOrRootedWhenLookUpFails) {
  FakeShellExec shell;
  EXPECT_EQ(launch::UploaderPath(shell), L"C:\\Program Files\\Vantorel\\VirusTotalUpload.exe");
  EXPECT_EQ(shell.specialFoldersAsked, std::vector<int>{CSIDL_PROGRAM_FILES});
  shell.programFiles.clear();
  EXPECT_EQ(launch::UploaderPath(shell), L"\\Vantorel\\VirusTotalUpload.exe");
}

// Compares every recorded field, while Describe renders the call for failure output.
bool SameCall(const ExecuteCall& a, const ExecuteCall& b) {
  return a.owner == b.owner && a.verb == b.verb && a.file == b.file && a.parameters == b.parameters &&
         a.directory == b.directory && a.show == b.show;
}

std::wstring Describe(const ExecuteCall& c) {
  return L"verb=" + c.verb + L" file=" + c.file + L" params=" + c.parameters + L" dir=" + c.directory + L" show=" +
         std::to_wstring(c.show);
}

// Each handoff makes exactly one plain execute call, shows no message and makes no extended call.
// A bare file name opens an empty folder, and a path with a space is quoted as the uploader's
// parameter. Feedback uses no owner and an empty verb.
TEST(ShellHandoffs, EachHandsTheShellExactlyOneCall) {
  const std::wstring uploader = L"C:\\Program Files\\Vantorel\\VirusTotalUpload.exe";
  struct Case {
    const char* name;
    std::function<void(FakeShellExec&)> run;
    ExecuteCall expected;
  } cases[] = {
      {"OpenContainingFolder",
       [](FakeShellExec& s) { launch::OpenContainingFolder(s, kOwner, L"C:\\Windows\\notepad.exe"); },
       {kOwner, L"open", L"C:\\Windows", L"", L"", SW_SHOWNORMAL}},
      {"OpenContainingFolder of a bare name",
       [](FakeShellExec& s) { launch::OpenContainingFolder(s, kOwner, L"notepad.exe"); },
       {kOwner, L"open", L"", L"", L"", SW_SHOWNORMAL}},
      {"SearchWeb",
       [](FakeShellExec& s) { launch::SearchWeb(s, kOwner, L"my app.exe"); },
       {kOwner, L"open", launch::SearchAddress(L"my app.exe"), L"", L"", SW_SHOWNORMAL}},
      {"LookUpWiki",
       [](FakeShellExec& s) { launch::LookUpWiki(s, kOwner, L"svchost.exe"); },
       {kOwner, L"open", std::wstring(launch::kWikiSite) + L"/wiki/index.php/svchost.exe", L"", L"", SW_SHOWNORMAL}},
      {"SendToUploader",
       [](FakeShellExec& s) { launch::SendToUploader(s, kOwner, L"C:\\a b\\c.exe"); },
       {kOwner, L"open", uploader, L"\"C:\\a b\\c.exe\"", L"", SW_SHOWNORMAL}},
      {"FeedBack1Click",
       [](FakeShellExec& s) { launch::FeedBack1Click(s); },
       {nullptr, L"", launch::kFeedbackPage, L"", L"", SW_SHOWNORMAL}},
  };
  // A fresh shell per case keeps each case's counts at zero; the failing result shows that the
  // return value is not acted on.
  for (auto& c : cases) {
    FakeShellExec shell;
    shell.executeResult = 2;  // a failing shell changes nothing: results are ignored
    c.run(shell);
    ASSERT_EQ(shell.executes.size(), 1u) << c.name;
    EXPECT_TRUE(SameCall(shell.executes[0], c.expected))
        << c.name << ": " << testing::PrintToString(Describe(shell.executes[0]));
    EXPECT_TRUE(shell.messages.empty()) << c.name;
    EXPECT_TRUE(shell.executeExs.empty()) << c.name;
  }
}

// Properties uses the extended record with verb "properties", show 0 and the given mask; it
// returns true on success and false when the call fails, and no message box appears either way.
TEST(ShellHandoffs, PropertiesSheetUsesTheRecordWithoutShellErrorUi) {
  FakeShellExec shell;
  EXPECT_TRUE(launch::ShowShellProperties(shell, kOwner, L"C:\\Program Files\\x y.exe"));
  ASSERT_EQ(shell.executeExs.size(), 1u);
  const auto& r = shell.executeExs[0];
  EXPECT_EQ(r.size, sizeof(SHELLEXECUTEINFOW));
  EXPECT_EQ(r.mask, 0x44Cu);
  EXPECT_EQ(r.owner, kOwner);
  EXPECT_EQ(r.verb, L"properties");
  EXPECT_EQ(r.file, L"C:\\Program Files\\x y.exe");
  EXPECT_EQ(r.parameters, L"");
  EXPECT_EQ(r.directory, L"");
  EXPECT_EQ(r.show, 0);
  EXPECT_TRUE(shell.executes.empty());

  shell.executeExOutcome = {false, ERROR_INVALID_PARAMETER};
  EXPECT_FALSE(launch::ShowShellProperties(shell, kOwner, L"C:\\missing.exe"));
  EXPECT_TRUE(shell.messages.empty());
}

// There is always one file dialog with the fixed filter, one message box titled with
// ApplicationTitle, and one uploader start, even when the dialog is cancelled, in which case the
// parameters are empty. The path is quoted only when it has a space, as "My Files" does, but the
// message shows it unquoted.
TEST(ShellHandoffs, PickAndSendToUploaderSaysWhatWasChosenAndAlwaysStartsTheUploader) {
  const std::wstring uploader = L"C:\\Program Files\\Vantorel\\VirusTotalUpload.exe";
  struct Case {
    std::optional<std::wstring> answer;
    const wchar_t* message;
    const wchar_t* parameters;
  } cases[] = {
      {L"C:\\tools\\sample.exe", L"File : C:\\tools\\sample.exe", L"C:\\tools\\sample.exe"},
      {L"C:\\My Files\\s.scr", L"File : C:\\My Files\\s.scr", L"\"C:\\My Files\\s.scr\""},
      {std::nullopt, L"打开文件被取消", L""},
  };
  for (const auto& c : cases) {
    FakeShellExec shell;
    shell.dialogAnswers.push_back(c.answer);
    launch::PickAndSendToUploader(shell, kOwner);
    ASSERT_EQ(shell.fileDialogs.size(), 1u);
    EXPECT_EQ(shell.fileDialogs[0].owner, kOwner);
    EXPECT_EQ(shell.fileDialogs[0].filter,
              L"Exe File|*.exe|Bat File|*.bat|Scr File|*.scr|Pif "
              L"File|*.pif|Com File|*.com|bin File|*.bin|"
              L"sys File|*.sys|all exstesion File|*");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, c.message);
    EXPECT_EQ(shell.messages[0].caption, ui::ApplicationTitle());
    EXPECT_EQ(shell.messages[0].flags, static_cast<unsigned>(MB_OK));
    ASSERT_EQ(shell.executes.size(), 1u);
    EXPECT_TRUE(SameCall(shell.executes[0], {kOwner, L"open", uploader, c.parameters, L"", SW_SHOWNORMAL}))
        << Describe(shell.executes[0]);
  }
}

// A stand-in main window that only records the close requests it receives.
class CloseRecorder : public ui::Window<CloseRecorder> {
 public:
  // Created hidden, since WS_VISIBLE is not in the style; WM_CLOSE is answered with 0 so the
  // window survives and each request is counted.
  CloseRecorder() {
    CreateWindowOf(L"VantorelTestCloseRecorder", L"main", WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 100, nullptr);
  }
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
      ++closeRequests;
      return 0;
    }
    return DefaultHandling(msg, wp, lp);
  }
  int closeRequests = 0;
};

// Unlike the dialog tests, no dialog is involved, so messages go straight to translate and
// dispatch.
void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// All three run "shutdown" hidden, with the capitalised verb "Open", and the main window as owner;
// shutdown and restart then ask the main window to close, while log-off does not.
TEST(ShutdownCommands, RunShutdownHiddenThenCloseTheMainWindowExceptLogOff) {
  struct Case {
    const char* name;
    void (*run)(platform::ShellExecApi&, HWND);
    const wchar_t* parameters;
    int closeRequests;
  } cases[] = {
      {"Shutdown2Click", launch::Shutdown2Click, L"-s -t 00", 1},
      {"Restart1Click", launch::Restart1Click, L"-r -t 00", 1},
      {"Logoff1Click", launch::Logoff1Click, L"-l", 0},
  };
  for (const auto& c : cases) {
    // A new window per case keeps each close count separate.
    CloseRecorder main;
    ASSERT_TRUE(main.hwnd());
    FakeShellExec shell;
    c.run(shell, main.hwnd());
    PumpMessages();
    ASSERT_EQ(shell.executes.size(), 1u) << c.name;
    EXPECT_TRUE(SameCall(shell.executes[0], {main.hwnd(), L"Open", L"shutdown", c.parameters, L"", SW_HIDE}))
        << c.name << ": " << testing::PrintToString(Describe(shell.executes[0]));
    EXPECT_EQ(main.closeRequests, c.closeRequests) << c.name;
  }
}

}  // namespace
