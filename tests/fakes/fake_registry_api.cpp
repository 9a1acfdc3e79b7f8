/*
 * Registry keys live in a map from root and path to value lists. AddString builds string values,
 * and DeleteValue records every request, then answers from the scripted refusal sets or removes
 * the value.
 */
#include "fakes/fake_registry_api.h"

#include <cstring>

namespace fakes {

void FakeRegistryApi::AddString(uint32_t root, const std::wstring& path, const std::wstring& name,
                                const std::wstring& text) {
  platform::RegistryValue value;
  value.name = name;
  value.type = 1;
  // The data includes the terminator: with 2-byte wchar_t, "ab" takes 6 bytes.
  value.data.resize((text.size() + 1) * sizeof(wchar_t));
  std::memcpy(value.data.data(), text.c_str(), value.data.size());
  keys[{root, path}].push_back(std::move(value));
}

std::optional<std::vector<platform::RegistryValue>> FakeRegistryApi::ReadValues(uint32_t root,
                                                                                const std::wstring& path) {
  auto it = keys.find({root, path});
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

platform::RegistryDeleteOutcome FakeRegistryApi::DeleteValue(uint32_t root, const std::wstring& path,
                                                             const std::wstring& name) {
  using Result = platform::RegistryDeleteOutcome::Result;
  // The checks run in order: a missing key, a key refusing writes, a key failing deletes, then the
  // first value with an equal name. A name not found gives Failed.
  const KeyId id{root, path};
  deletes.emplace_back(id, name);
  auto it = keys.find(id);
  if (it == keys.end()) return {Result::KeyNotOpened, 2};
  if (refuseWrite.count(id)) return {Result::KeyNotOpened, 5};
  if (failDelete.count(id)) return {Result::Failed, 5};
  auto& values = it->second;
  for (auto v = values.begin(); v != values.end(); ++v) {
    if (v->name == name) {
      values.erase(v);
      return {Result::Deleted, 0};
    }
  }
  return {Result::Failed, 2};
}

}  // namespace fakes
