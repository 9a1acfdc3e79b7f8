// A fresh folder under the temp folder for one test, removed with its files afterwards.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace testing_support {

class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    // The static counter together with the process id gives each folder its own name, within one
    // test process and across several.
    static int counter = 0;
    path_ = std::wstring(base) + L"vantorel-report-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    ::CreateDirectoryW(path_.c_str(), nullptr);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::wstring from = path_;
    // SHFileOperationW takes a list that ends in two nulls; c_str supplies one and this pushed
    // character is the other.
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // Runs with no prompts, error boxes or progress window, and the folder is removed together
    // with all its contents.
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    ::SHFileOperationW(&op);
  }
  const std::wstring& path() const { return path_; }
  // Joins with a backslash, because path_ does not end in one.
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::wstring& path) {
  HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes(::GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  ::CloseHandle(file);
  // The buffer is sized from the file's length, then cut to the bytes actually read, so a short
  // read leaves no trailing zeros.
  bytes.resize(got);
  return bytes;
}

inline bool FileExists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void WriteBytes(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS replaces any existing file with these bytes.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
}

}  // namespace testing_support
