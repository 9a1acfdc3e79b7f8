// A registry held in memory, for what the test prefix cannot show: keys that refuse to open,
// values whose data cannot be read, deletions that fail.
#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry_api.h"

namespace fakes {

class FakeRegistryApi final : public platform::RegistryApi {
 public:
  using KeyId = std::pair<uint32_t, std::wstring>;  // root, path without a leading backslash
  std::map<KeyId, std::vector<platform::RegistryValue>> keys;
  std::set<KeyId> refuseWrite;                          // opening these for writing fails (access denied)
  std::set<KeyId> failDelete;                           // deleting a value of these keys fails
  std::vector<std::pair<KeyId, std::wstring>> deletes;  // every deletion asked for

  // Adds a string value (REG_SZ) to a key, creating the key.
  void AddString(uint32_t root, const std::wstring& path, const std::wstring& name, const std::wstring& text);

  std::optional<std::vector<platform::RegistryValue>> ReadValues(uint32_t root, const std::wstring& path) override;
  platform::RegistryDeleteOutcome DeleteValue(uint32_t root, const std::wstring& path,
                                              const std::wstring& name) override;
};

}  // namespace fakes
