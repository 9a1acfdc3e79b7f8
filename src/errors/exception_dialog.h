// The exception report dialog: every error that escapes a handler is shown here with its
// message and, on request, a details report that can be copied; faults that are not C++
// errors are reported the same way before the program ends.
#pragma once
#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "errors/error_log.h"
#include "logic/errors_report_text.h"
#include "ui/window.h"

namespace errors {

// What the report says about one error.
struct ErrorInfo {
  std::wstring message;
  std::wstring className;
  uintptr_t address = 0;               // where it was raised; 0 when not known
  std::optional<std::wstring> thread;  // the thread's description, for an error of a watched thread
  std::vector<void*> frames;           // return addresses recorded when it was raised
  std::optional<uint64_t> recordedAt;  // UTC FILETIME ticks; set when a stack list was recorded
};

// Describes a C++ error: the program's own errors bring their stack list; other errors have
// none, since a stack cannot be recorded at the throw of a foreign exception.
ErrorInfo DescribeError(const std::exception_ptr& error);
// Describes a processor or system fault from its exception record and the thread's context.
ErrorInfo DescribeFault(const EXCEPTION_RECORD& record, const CONTEXT& context, HANDLE thread);

// An error of a background thread, handed over with a description of the thread.
struct ThreadError {
  std::wstring description;
  std::exception_ptr error;
};

class TExceptionDialog : public ui::Dialog<TExceptionDialog> {
 public:
  static constexpr UINT kBuildDetailsMessage = ui::kDeferredWorkMessage;

  explicit TExceptionDialog(ErrorInfo error);
  ~TExceptionDialog() override;

  // Runs the dialog modally; returns IDOK or IDCANCEL.
  INT_PTR Execute(HWND owner);

  // Controls, named as the user's report names them.
  HWND TextLabel = nullptr;
  HWND OkBtn = nullptr;
  HWND DetailsBtn = nullptr;
  HWND Bevel1 = nullptr;
  HWND DetailsMemo = nullptr;

  bool ShowingInMainThread = true;
  HWND FocusedControl = nullptr;  // the control that had the focus when the error happened

  bool DetailsShown() const { return detailsShown_; }
  int FullClientHeight() const { return fullClientHeight_; }
  int CollapsedHeight() const { return collapsedHeight_; }
  bool DetailsBuilt() const { return detailsBuilt_; }
  INT_PTR ModalResult() const { return modalResult_; }

  void DetailsBtnClick();
  // Appends the stack list, system, modules and focused-control sections to DetailsMemo.
  void CreateReport();
  void CopyReportToClipboard();
  // The clipboard text: message, empty line, details.
  std::wstring ReportText() const;

  bool OnInitDialog();
  INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

 private:
  void CreateControls();
  HWND MakeTextLabel(bool scrollBar);
  void SetMessage(const std::wstring& message);
  void Layout();
  void ShowDetails(bool show);
  void BuildDetails();
  void AppendDetails(const std::wstring& text);
  void Close(INT_PTR result);
  void Paint();
  static LRESULT CALLBACK KeyPreview(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);

  ErrorInfo error_;
  ErrorLog log_;
  // Bit 0 switches the log on; it is off.
  unsigned tag_ = 0;
  bool modal_ = false;
  bool shownOnce_ = false;
  bool detailsShown_ = true;
  bool detailsBuilt_ = false;
  int fullClientHeight_ = 0;
  int collapsedHeight_ = 0;
  int minTrackHeight_ = 0;
  int maxTrackHeight_ = 0;
  INT_PTR modalResult_ = 0;
  HWND tooltip_ = nullptr;
};

// Shows the report for an error (thread: the thread whose error it is, or none), modally.
void ShowExceptionReport(const std::exception_ptr& error, const ThreadError* thread = nullptr);
void ShowExceptionReport(const ErrorInfo& error);

// The installed handlers: while a report is shown, a further error goes to the plain error box.
void HandleApplicationError(HWND sender, const std::exception_ptr& error);
void HandleThreadError(const ThreadError& thread);

// At start-up: the dialog becomes the reporter of the error guard and of faults and uncaught
// errors that would otherwise end the program silently. At exit: undone.
void InstallExceptionHandler();
void RemoveExceptionHandler();

// The plain error box used for a second error while a report is shown (caption: the
// application title). Tests replace it; nullptr restores the message box.
using PlainErrorBox = std::function<void(const std::wstring& message)>;
void SetPlainErrorBox(PlainErrorBox box);
void ShowPlainError(const std::wstring& message);

// The full report text of a fault (header and all sections), as written to the error output
// before the dialog is shown.
std::wstring FaultReportText(const ErrorInfo& fault, HWND focused);
// Whether a fault also shows the dialog (tests that fault on purpose switch it off).
void SetFaultDialogShown(bool shown);

}  // namespace errors
