// The shell's facts about files: type names, icons, the system image list, special folders,
// and the version resources of files.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/unique_handle.h"
#include "platform/version_resource.h"

namespace platform {

class ShellApi {
 public:
  virtual ~ShellApi() = default;

  // SHGetFileInfo with SHGFI_TYPENAME (attributes 0); nullopt when the call returns 0.
  virtual std::optional<std::wstring> FileTypeName(const std::wstring& path) = 0;
  // SHGetFileInfo with SHGFI_EXETYPE: 0 for a file that is not a program.
  virtual uintptr_t ExeType(const std::wstring& path) = 0;
  // Index in the system image list of the path's file type; the file is not opened.
  virtual int SysIconIndex(const std::wstring& path) = 0;
  // The file's own icon (SHGFI_ICON, small adds SHGFI_SMALLICON); empty on failure.
  virtual UniqueIcon FileIcon(const std::wstring& path, bool small) = 0;
  // The shell's system image list (borrowed: it belongs to the shell and is never destroyed).
  virtual HIMAGELIST SystemImageList(bool small) = 0;
  // SHGetFolderPath for a CSIDL value; nullopt when it fails.
  virtual std::optional<std::wstring> SpecialFolderPath(int csidl) = 0;

  // The file's version resource; nullptr when the file has none (size not greater than 0).
  // A resource that could not be read gives an object on which every query finds nothing.
  virtual std::unique_ptr<VersionResource> LoadVersionResource(const std::wstring& path) = 0;
};

ShellApi& RealShellApi();

}  // namespace platform
