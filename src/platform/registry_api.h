// The registry: a key's values read with read access only, and one value deleted with the
// write access that deletion needs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct RegistryValue {
  std::wstring name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
  bool read = true;  // false when the value's data could not be read (data then empty)
};

struct RegistryDeleteOutcome {
  enum class Result { Deleted, KeyNotOpened, Failed };
  Result result = Result::KeyNotOpened;
  uint32_t error = 0;  // the registry's error code when not deleted
};

class RegistryApi {
 public:
  virtual ~RegistryApi() = default;

  // The values of a key, in the registry's enumeration order. root is a predefined key's value
  // (0x80000001 for HKEY_CURRENT_USER), path has no leading backslash. The key is opened for
  // reading only and never created; nullopt when it cannot be opened.
  virtual std::optional<std::vector<RegistryValue>> ReadValues(uint32_t root, const std::wstring& path) = 0;

  // Opens the key with the right to set values only (never created) and deletes one value.
  virtual RegistryDeleteOutcome DeleteValue(uint32_t root, const std::wstring& path, const std::wstring& name) = 0;
};

RegistryApi& RealRegistryApi();

}  // namespace platform
