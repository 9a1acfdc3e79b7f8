/*
 * Checks that ui::Guarded hands an escaping exception to the installed error reporter and returns
 * the fallback instead, and that OS and file errors produce their expected texts. A last test
 * requires the test bed to run in code page 936.
 */
#include "ui/guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "errors/app_error.h"

namespace {

// Installs a reporter that counts its calls and keeps the text of the last error; the destructor
// resets it so no later test reports into a dead capture.
struct ReporterCapture {
  std::wstring lastMessage;
  int calls = 0;
  ReporterCapture() {
    ui::SetErrorReporter([this](std::exception_ptr e) {
      ++calls;
      lastMessage = ui::ErrorMessage(e);
    });
  }
  ~ReporterCapture() { ui::ResetErrorReporter(); }
};

TEST(Guard, ReportsEscapingErrorsAndReturnsFallback) {
  ReporterCapture capture;
  // The lambda throws, so the value seen is the fallback -1.
  EXPECT_EQ(ui::Guarded([]() -> int { throw std::runtime_error("boom"); }, -1), -1);
  EXPECT_EQ(capture.calls, 1);
  EXPECT_EQ(capture.lastMessage, L"boom");
  ui::Guarded([] { throw errors::OsError(5); });
  EXPECT_EQ(capture.calls, 2);
  // An rfind from position 0 returning 0 is a prefix check.
  EXPECT_EQ(capture.lastMessage.rfind(L"System Error.  Code: 5.\r\n", 0), 0u);
  // A call that returns normally yields its own value and leaves the reporter untouched, so the
  // count stays 2.
  EXPECT_EQ(ui::Guarded([] { return 7; }, -1), 7);
  EXPECT_EQ(capture.calls, 2);
}

TEST(OsErrorText, CodeZeroHasItsOwnText) {
  EXPECT_EQ(errors::OsErrorMessage(0), L"A call to an OS function failed");
  errors::FileError e(errors::FileError::Kind::Create, L"C:\\x\\y.txt", ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(e.Message().rfind(L"Cannot create file \"C:\\x\\y.txt\". ", 0), 0u);
}

}  // namespace

namespace {
// The test bed must run in the Chinese code page, or every byte-level check below is moot.
TEST(TestBed, RunsInCodePage936) { EXPECT_EQ(::GetACP(), 936u); }
}  // namespace
