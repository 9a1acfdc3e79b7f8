// A file's version resource as read from the file: translations, strings, fixed info.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The fields of VS_FIXEDFILEINFO the program reads.
struct FixedFileInfo {
  uint32_t fileVersionMS = 0;
  uint32_t fileVersionLS = 0;
  uint32_t productVersionMS = 0;
  uint32_t productVersionLS = 0;
  uint32_t fileFlagsMask = 0;
  uint32_t fileFlags = 0;
  uint32_t fileOS = 0;
  uint32_t fileType = 0;
  uint32_t fileSubtype = 0;
};

class VersionResource {
 public:
  virtual ~VersionResource() = default;
  // The first "\VarFileInfo\Translation" entry: language in the low 16 bits, code page in the high.
  virtual std::optional<uint32_t> FirstTranslation() const = 0;
  // The string value at a sub-block path, up to its first zero; nullopt when absent.
  virtual std::optional<std::wstring> StringValue(const std::wstring& subBlock) const = 0;
  // The root block; nullopt when the resource has none.
  virtual std::optional<FixedFileInfo> Fixed() const = 0;
};

}  // namespace platform
