#include "sysconfig/hosts_file.h"

#include <windows.h>

#include "errors/app_error.h"
#include "platform/shell_api.h"
#include "platform/unique_handle.h"
#include "process/process_facts.h"

namespace sysconfig {
namespace {

constexpr int kCsidlSystem = 37;

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

[[noreturn]] void RaiseCreate(const std::wstring& path, DWORD code) {
  throw errors::FileError(errors::FileError::Kind::Create, path, code);
}

// Removes the temporary file unless it was put in place.
class TempFile {
 public:
  explicit TempFile(std::wstring path) : path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }
  const std::wstring& path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  std::wstring path_;
};

}  // namespace

std::wstring HostsFilePath(platform::ShellApi& shell) {
  return process::SpecialFolderPath(kCsidlSystem, shell) + L"\\drivers\\etc\\" + L"hosts";
}

std::wstring HostsBackupPath(platform::ShellApi& shell) {
  return process::SpecialFolderPath(kCsidlSystem, shell) + L"\\drivers\\etc\\" + L"hosts[Bakup Crete By Vantorel]";
}

std::string ReadWholeFile(const std::wstring& path) {
  platform::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw errors::FileError(errors::FileError::Kind::Open, path, ::GetLastError());
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF)
    throw errors::FileError(errors::FileError::Kind::Open, path, ::GetLastError());
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
      throw errors::FileError(errors::FileError::Kind::Open, path, ::GetLastError());
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

void ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
  // 1. May the file be written at all? A read-only file, or one another program holds open
  //    against writers, is refused here, before anything changes.
  bool exists = false;
  {
    platform::UniqueHandle probe(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = ::GetLastError();
    exists = static_cast<bool>(probe);
    if (!exists && error != ERROR_FILE_NOT_FOUND) RaiseCreate(path, error);
  }

  // 2. The new contents into a temporary file of the same folder (same volume: the replace is
  //    a rename), flushed to the disk.
  const std::wstring folder = FolderOf(path);
  wchar_t tempName[MAX_PATH] = {};
  if (!::GetTempFileNameW(folder.c_str(), L"vtl", 0, tempName)) RaiseCreate(path, ::GetLastError());
  TempFile temp(tempName);
  {
    platform::UniqueHandle file(
        ::CreateFileW(temp.path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) RaiseCreate(path, ::GetLastError());
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD wrote = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
      if (!::WriteFile(file.get(), bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
        RaiseCreate(path, ::GetLastError());
      done += wrote;
    }
    if (!::FlushFileBuffers(file.get())) RaiseCreate(path, ::GetLastError());
  }

  // 3. In place in one step. ReplaceFile keeps the old file's attributes and security; a new
  //    file is simply moved there.
  const BOOL replaced =
      exists ? ::ReplaceFileW(path.c_str(), temp.path().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                              nullptr)
             : ::MoveFileExW(temp.path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!replaced) RaiseCreate(path, ::GetLastError());
  temp.Keep();
}

}  // namespace sysconfig
