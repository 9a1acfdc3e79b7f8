/*
 * Builds the error log's default path next to the program and appends report records to that file.
 * Each Append opens the file for writing while letting others read it, creating it when missing,
 * and moves to its end. It then writes one record in the system encoding and returns false on any
 * failed step; the handle closes when the call returns.
 */
#include "errors/error_log.h"

#include <windows.h>

#include "logic/errors_report_text.h"
#include "errors/system_facts.h"
#include "platform/module_path.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"

namespace errors {

std::wstring ErrorLog::DefaultPath() {
  std::wstring path = platform::ModuleFileName();
  const size_t slash = path.find_last_of(L"\\/");
  const size_t dot = path.find_last_of(L'.');
  // Only a dot after the last slash counts as an extension. "C:\app\prog.exe" gives
  // "C:\app\prog_Err.log", but "C:\a.b\prog" is left whole.
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.resize(dot);
  return path + L"_Err.log";
}

bool ErrorLog::Append(const std::wstring& report) const { return Append(report, DateTimeText(NowFileTime())); }

bool ErrorLog::Append(const std::wstring& report, const std::wstring& dateTime) const {
  // Readers may look at the log while the program writes to it.
  platform::UniqueHandle file(::CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  // The size is read before moving to the end, so LogRecord learns whether the file was empty, as
  // it is when just created.
  if (!::GetFileSizeEx(file.get(), &size)) return false;
  LARGE_INTEGER zero{};
  if (!::SetFilePointerEx(file.get(), zero, nullptr, FILE_END)) return false;
  const std::string bytes = LogRecord(size.QuadPart == 0, dateTime, report, platform::SystemEncoding());
  DWORD written = 0;
  // A partial write also counts as failure.
  return ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace errors
