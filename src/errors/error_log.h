// The error log: appends each report to a file named after the program, when switched on.
#pragma once
#include <string>

namespace errors {

class ErrorLog {
 public:
  // The program's folder, its file name without extension, then "_Err.log".
  static std::wstring DefaultPath();

  explicit ErrorLog(std::wstring path = DefaultPath()) : path_(std::move(path)) {}
  const std::wstring& Path() const { return path_; }

  // Appends one record (the report text as copied to the clipboard) stamped with the current
  // date and time; creates the file when missing. Returns false when the file cannot be written.
  bool Append(const std::wstring& report) const;
  bool Append(const std::wstring& report, const std::wstring& dateTime) const;

 private:
  std::wstring path_;
};

}  // namespace errors
