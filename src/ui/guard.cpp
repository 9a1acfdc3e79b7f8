/*
 * Routes errors that escape event handlers to a replaceable reporter, falling back to a plain
 * message box. It also turns any exception into message text, asking the registered reader first,
 * then std::exception's UTF-8 what().
 */
#include "ui/guard.h"

#include <windows.h>

#include "platform/text_codec.h"
#include "ui/app.h"

namespace ui {
namespace {

// Function-local statics are built on first use, so a setter called during start-up always finds
// them ready.
ErrorReporter& Reporter() {
  static ErrorReporter reporter;
  return reporter;
}

ErrorMessageReader& MessageReader() {
  static ErrorMessageReader reader;
  return reader;
}

void PlainMessageBox(const std::exception_ptr& error) {
  ::MessageBoxW(nullptr, ErrorMessage(error).c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

void SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }
void ResetErrorReporter() { Reporter() = nullptr; }

void ReportError(std::exception_ptr error) noexcept {
  try {
    if (Reporter())
      Reporter()(error);
    else
      PlainMessageBox(error);
  } catch (...) {
    // The reporter itself failed: fall back to the plainest form, never let it escape.
    try {
      // A second failure here is swallowed so ReportError keeps its noexcept promise.
      PlainMessageBox(error);
    } catch (...) {
    }
  }
}

void SetErrorMessageReader(ErrorMessageReader reader) { MessageReader() = std::move(reader); }

std::wstring ErrorMessage(const std::exception_ptr& error) {
  if (MessageReader())
    if (auto message = MessageReader()(error)) return *message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return platform::FromUtf8(e.what());
  } catch (...) {
    return L"未知错误";
  }
}

}  // namespace ui
