// The registry calls of the running system.
#include <windows.h>

#include "platform/registry_api.h"
#include "platform/unique_handle.h"

namespace platform {
namespace {

// The predefined keys are sign-extended 32-bit values.
HKEY RootKey(uint32_t root) {
  // The 32-bit root is read as signed and sign-extended to pointer width. On a 64-bit build, a
  // root with the top bit set becomes a value whose upper 32 bits are all ones, as the predefined
  // keys are.
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(root))));
}

class Win32RegistryApi final : public RegistryApi {
 public:
  std::optional<std::vector<RegistryValue>> ReadValues(uint32_t root, const std::wstring& path) override {
    UniqueRegKey key;
    // nullopt means only that the key could not be opened; a key that opens but cannot be listed
    // gives an empty vector.
    if (::RegOpenKeyExW(RootKey(root), path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return std::nullopt;
    DWORD maxName = 0, maxData = 0;
    if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                           nullptr, nullptr) != ERROR_SUCCESS)
      return std::vector<RegistryValue>{};
    std::vector<RegistryValue> values;
    // Two spare elements beyond the largest sizes the key reported; the reported name length does
    // not count the terminator.
    std::vector<wchar_t> name(maxName + 2);
    std::vector<uint8_t> data(maxData + 2);
    for (DWORD index = 0;; ++index) {
      DWORD nameLength = static_cast<DWORD>(name.size());
      DWORD dataLength = static_cast<DWORD>(data.size());
      DWORD type = 0;
      LONG status =
          ::RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength);
      if (status == ERROR_MORE_DATA) {
        // A value grew since the key was asked for its sizes: ask again with room for both.
        name.resize(name.size() * 2 + 256);
        DWORD needed = 0;
        nameLength = static_cast<DWORD>(name.size());
        ::RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, nullptr, nullptr, &needed);
        data.resize(needed + 2);
        nameLength = static_cast<DWORD>(name.size());
        dataLength = static_cast<DWORD>(data.size());
        status = ::RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength);
      }
      // ERROR_NO_MORE_ITEMS ends the list, even after a retry.
      if (status == ERROR_NO_MORE_ITEMS) break;
      RegistryValue value;
      if (status == ERROR_SUCCESS) {
        // nameLength excludes the terminator, so the name has no trailing zero.
        value.name.assign(name.data(), nameLength);
        value.type = type;
        value.data.assign(data.begin(), data.begin() + dataLength);
      } else {
        // Still list the value by its name when that much can be read.
        nameLength = static_cast<DWORD>(name.size());
        if (::RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
          break;
        value.name.assign(name.data(), nameLength);
        // The entry keeps its default type and empty data, and read = false tells that they are
        // unknown.
        value.read = false;
      }
      values.push_back(std::move(value));
    }
    return values;
  }

  RegistryDeleteOutcome DeleteValue(uint32_t root, const std::wstring& path, const std::wstring& name) override {
    UniqueRegKey key;
    LONG status = ::RegOpenKeyExW(RootKey(root), path.c_str(), 0, KEY_SET_VALUE, key.put());
    // The open failure is kept apart from a delete failure, and each carries the system's status
    // code.
    if (status != ERROR_SUCCESS) return {RegistryDeleteOutcome::Result::KeyNotOpened, static_cast<uint32_t>(status)};
    status = ::RegDeleteValueW(key.get(), name.c_str());
    if (status != ERROR_SUCCESS) return {RegistryDeleteOutcome::Result::Failed, static_cast<uint32_t>(status)};
    return {RegistryDeleteOutcome::Result::Deleted, 0};
  }
};

}  // namespace

RegistryApi& RealRegistryApi() {
  static Win32RegistryApi api;
  return api;
}

}  // namespace platform
