#include "errors/app_error.h"

#include <windows.h>

#include <cwchar>
#if defined(__GNUC__)
#include <unwind.h>
#endif

#include "platform/text_codec.h"
#include "ui/guard.h"

namespace errors {
namespace {

// The guard shows the program's own errors with their wide message. Registered when this file
// is linked in, which every program that can raise these errors does.
const bool kMessageReaderRegistered = [] {
  ui::SetErrorMessageReader([](const std::exception_ptr& error) -> std::optional<std::wstring> {
    try {
      std::rethrow_exception(error);
    } catch (const AppError& e) {
      return e.Message();
    } catch (...) {
      return std::nullopt;
    }
  });
  return true;
}();

#if defined(__GNUC__)
// Walks the stack with the unwind tables the compiler emits for exceptions: it also works
// through functions built without frame pointers, where a frame-pointer walk stops early.
struct Trace {
  void** frames;
  int max;
  int skip;
  int count;
};
_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* param) {
  auto* trace = static_cast<Trace*>(param);
  if (trace->skip > 0) {
    --trace->skip;
    return _URC_NO_REASON;
  }
  const uintptr_t ip = _Unwind_GetIP(context);
  if (ip == 0 || trace->count >= trace->max) return _URC_END_OF_STACK;
  trace->frames[trace->count++] = reinterpret_cast<void*>(ip);
  return _URC_NO_REASON;
}
#endif

// Return addresses from the caller's caller onwards: neither this function nor the error's
// constructor (nor the subclass constructors above it) are part of where the error was raised.
__attribute__((noinline)) int CaptureFrames(void** frames, int max, int subclassFrames) {
  const int skip = 2 + subclassFrames;
#if defined(__GNUC__)
  Trace trace{frames, max, skip, 0};
  _Unwind_Backtrace(&CollectFrame, &trace);
  if (trace.count > 0) return trace.count;
#endif
  return ::RtlCaptureStackBackTrace(skip, max, frames, nullptr);
}

}  // namespace

// Delegates, so its own frame is one more to leave out.
__attribute__((noinline)) AppError::AppError(std::wstring message, const char* className)
    : AppError(std::move(message), className, 1) {}

// Not inlined, so the number of constructor frames to leave out is the same in every build.
__attribute__((noinline)) AppError::AppError(std::wstring message, const char* className, int subclassFrames)
    : message_(std::move(message)), narrow_(platform::ToUtf8(message_)), className_(className) {
  frameCount_ = CaptureFrames(frames_.data(), kMaxFrames, subclassFrames);
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  raisedAt_ = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

std::wstring SystemErrorText(uint32_t code) {
  wchar_t* buffer = nullptr;
  const DWORD n =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  return text;
}

std::wstring OsErrorMessage(uint32_t code) {
  if (code == 0) return L"A call to an OS function failed";
  wchar_t head[64];
  std::swprintf(head, 64, L"System Error.  Code: %d.\r\n", static_cast<int>(code));
  return head + SystemErrorText(code);
}

__attribute__((noinline)) OsError::OsError(uint32_t code) : AppError(OsErrorMessage(code), "OsError", 1), code_(code) {}

namespace {
std::wstring FileErrorMessage(FileError::Kind kind, const std::wstring& path, uint32_t code) {
  const wchar_t* verb = kind == FileError::Kind::Open ? L"Cannot open file \"" : L"Cannot create file \"";
  return verb + path + L"\". " + SystemErrorText(code);
}
}  // namespace

__attribute__((noinline)) FileError::FileError(Kind kind, const std::wstring& path, uint32_t code)
    : AppError(FileErrorMessage(kind, path, code), "FileError", 1) {}

void RaiseLastOsError() { throw OsError(::GetLastError()); }
void RaiseOsError(uint32_t code) { throw OsError(code); }

}  // namespace errors
