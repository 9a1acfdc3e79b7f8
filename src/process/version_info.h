// The version-resource facts of one file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "logic/process_version_strings.h"
#include "platform/version_resource.h"

namespace platform {
class ShellApi;
}

namespace process {

struct TFileVersionInfo {
  std::wstring TypeName;
  std::wstring CompanyName;
  std::wstring FileDescription;
  std::wstring FileVersion;
  std::wstring InternalName;
  std::wstring LegalCopyRight;
  std::wstring LegalTradeMarks;
  std::wstring OriginalFileName;
  std::wstring ProductName;
  std::wstring ProductVersion;
  std::wstring Comments;
  std::wstring SpecialBuild;
  std::wstring PrivateBuild;
  std::wstring FileTypeText;
  bool IsDebug = false;
  bool IsPreRelease = false;
  bool IsSpecialBuild = false;
  bool IsPrivateBuild = false;
  bool IsPatched = false;
  bool IsInfoInferred = false;
};

// Reads the shell type name and, for programs, the version strings of the first
// translation, the file flags and the file type. A DLL or driver keeps only its TypeName.
TFileVersionInfo ReadFileVersionInfo(const std::wstring& path, platform::ShellApi& shell);

// Name of the fixed info's file type (and subtype for drivers, fonts and virtual devices).
std::wstring FileTypeText(const platform::FixedFileInfo& info);

}  // namespace process
