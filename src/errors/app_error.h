// The errors the program raises itself; each carries its message and where it was raised.
#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <string>

namespace errors {

// Base of the program's own errors. Records the return addresses at the point it was raised,
// so the error report can list where it came from.
class AppError : public std::exception {
 public:
  static constexpr int kMaxFrames = 32;

  explicit AppError(std::wstring message, const char* className = "AppError");
  const char* what() const noexcept override { return narrow_.c_str(); }
  const std::wstring& Message() const { return message_; }
  const char* ClassName() const { return className_; }
  int FrameCount() const { return frameCount_; }
  void* Frame(int i) const { return frames_[i]; }
  // When it was raised, as UTC FILETIME ticks: the time stamp of its stack list.
  uint64_t RaisedAt() const { return raisedAt_; }

 protected:
  // For the subclasses: their own constructor frames are left out as well, so the list starts
  // where the error was raised.
  AppError(std::wstring message, const char* className, int subclassFrames);

 private:
  std::wstring message_;
  std::string narrow_;
  const char* className_;
  std::array<void*, kMaxFrames> frames_{};
  int frameCount_ = 0;
  uint64_t raisedAt_ = 0;
};

// An operating-system call failed: "System Error.  Code: %d.\r\n%s".
class OsError : public AppError {
 public:
  explicit OsError(uint32_t code);
  uint32_t Code() const { return code_; }

 private:
  uint32_t code_;
};

// A file could not be opened or created: "Cannot open file "%s". %s".
class FileError : public AppError {
 public:
  enum class Kind { Open, Create };
  FileError(Kind kind, const std::wstring& path, uint32_t code);
};

// Text of an operating-system error code, without the trailing line break.
std::wstring SystemErrorText(uint32_t code);
std::wstring OsErrorMessage(uint32_t code);

[[noreturn]] void RaiseLastOsError();
[[noreturn]] void RaiseOsError(uint32_t code);

}  // namespace errors
