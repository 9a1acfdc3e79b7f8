// The shell and version-library calls of the running system.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/shell_api.h"

namespace platform {
namespace {

// Wraps a version-info block copied whole from a file, plus whether GetFileVersionInfoW managed to
// fill it; every lookup goes through Query on that block.
class Win32VersionResource final : public VersionResource {
 public:
  Win32VersionResource(std::vector<uint8_t> block, bool read) : block_(std::move(block)), read_(read) {}

  std::optional<uint32_t> FirstTranslation() const override {
    void* value = nullptr;
    UINT length = 0;
    // The first entry of the translation table, language and code page in one 32-bit value. A
    // table shorter than four bytes gives nothing. memcpy reads it without assuming the pointer
    // into the block is aligned.
    if (!Query(L"\\VarFileInfo\\Translation", &value, &length) || length < sizeof(uint32_t)) return std::nullopt;
    uint32_t translation;
    std::memcpy(&translation, value, sizeof translation);
    return translation;
  }

  std::optional<std::wstring> StringValue(const std::wstring& subBlock) const override {
    void* value = nullptr;
    UINT length = 0;
    if (!Query(subBlock.c_str(), &value, &length)) return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(value);
    // For string values VerQueryValueW reports the length in characters. wcsnlen keeps the text
    // within that length and stops at the first zero.
    return std::wstring(text, wcsnlen(text, length));
  }

  std::optional<FixedFileInfo> Fixed() const override {
    void* value = nullptr;
    UINT length = 0;
    // The root sub-block "\\" holds the VS_FIXEDFILEINFO; a shorter value is treated as absent.
    if (!Query(L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return std::nullopt;
    const auto* f = static_cast<const VS_FIXEDFILEINFO*>(value);
    return FixedFileInfo{f->dwFileVersionMS,    f->dwFileVersionLS, f->dwProductVersionMS,
                         f->dwProductVersionLS, f->dwFileFlagsMask, f->dwFileFlags,
                         f->dwFileOS,           f->dwFileType,      f->dwFileSubtype};
  }

 private:
  bool Query(const wchar_t* subBlock, void** value, UINT* length) const {
    // A block that could not be read stays zeroed, and nothing is found in it.
    if (!read_) return false;
    // A success that hands back a null pointer also counts as not found, so callers never read
    // through null.
    return ::VerQueryValueW(block_.data(), subBlock, value, length) && *value != nullptr;
  }

  std::vector<uint8_t> block_;
  bool read_;
};

class Win32ShellApi final : public ShellApi {
 public:
  std::optional<std::wstring> FileTypeName(const std::wstring& path) override {
    SHFILEINFOW info{};
    // For SHGFI_TYPENAME, SHGetFileInfoW returns zero on failure.
    if (!::SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME)) return std::nullopt;
    return std::wstring(info.szTypeName, wcsnlen(info.szTypeName, std::size(info.szTypeName)));
  }

  uintptr_t ExeType(const std::wstring& path) override {
    // With SHGFI_EXETYPE no structure is passed, and the return value itself is the answer; it is
    // 0 for a file that is not an executable.
    return ::SHGetFileInfoW(path.c_str(), 0, nullptr, 0, SHGFI_EXETYPE);
  }

  int SysIconIndex(const std::wstring& path) override {
    SHFILEINFOW info{};
    ::SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
    return info.iIcon;
  }

  UniqueIcon FileIcon(const std::wstring& path, bool small) override {
    SHFILEINFOW info{};
    ::SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | (small ? SHGFI_SMALLICON : 0));
    // UniqueIcon takes the icon handle; it is null when the call failed, because info was zeroed.
    return UniqueIcon(info.hIcon);
  }

  HIMAGELIST SystemImageList(bool small) override {
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the return value is the system image list's handle; the fixed root
    // path only serves to ask for it.
    return reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | (small ? SHGFI_SMALLICON : 0)));
  }

  std::optional<std::wstring> SpecialFolderPath(int csidl) override {
    wchar_t path[MAX_PATH + 1] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return std::nullopt;
    return std::wstring(path, wcsnlen(path, std::size(path)));
  }

  std::unique_ptr<VersionResource> LoadVersionResource(const std::wstring& path) override {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // A size of 0 means the file has no version resource or could not be read; the caller gets
    // null.
    if (size == 0) return nullptr;
    std::vector<uint8_t> block(size, 0);
    const bool read = ::GetFileVersionInfoW(path.c_str(), 0, size, block.data()) != FALSE;
    // A block that failed to read still yields an object. All of its queries come back empty.
    return std::make_unique<Win32VersionResource>(std::move(block), read);
  }
};

}  // namespace

// One instance for the whole process, built on the first call.
ShellApi& RealShellApi() {
  static Win32ShellApi api;
  return api;
}

}  // namespace platform
