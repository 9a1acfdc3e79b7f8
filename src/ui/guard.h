// The one guard every event handler runs inside: an escaping error goes to the error report
// and the program goes on.
#pragma once
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace ui {

// Shows an error that escaped a handler. The exception report dialog installs itself here;
// until then a plain message box is used.
using ErrorReporter = std::function<void(std::exception_ptr)>;
void SetErrorReporter(ErrorReporter reporter);
void ResetErrorReporter();
void ReportError(std::exception_ptr error) noexcept;

// Runs f; whatever it throws is reported and swallowed. Returns fallback in that case.
template <class F, class R = std::invoke_result_t<F>>
R Guarded(F&& f, R fallback = R()) noexcept requires(!std::is_void_v<R>) {
  try {
    return std::forward<F>(f)();
  } catch (...) {
    ReportError(std::current_exception());
    return fallback;
  }
}

template <class F>
void Guarded(F&& f) noexcept requires std::is_void_v<std::invoke_result_t<F>> {
  try {
    std::forward<F>(f)();
  } catch (...) {
    ReportError(std::current_exception());
  }
}

// Message text of any exception, for the plain message box and the report.
std::wstring ErrorMessage(const std::exception_ptr& error);

// Reads the message of the program's own error types (their module registers it, so the
// toolkit needs none of their headers); nullopt for an exception it does not know.
using ErrorMessageReader = std::function<std::optional<std::wstring>(const std::exception_ptr&)>;
void SetErrorMessageReader(ErrorMessageReader reader);

}  // namespace ui
