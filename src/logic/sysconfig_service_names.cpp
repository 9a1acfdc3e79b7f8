/*
 * Turns service type bit sets and state numbers into display text, and picks a list row's state
 * picture from that text. ServiceTypeName walks kTypeParts in table order, joining the names of
 * the bits that are set. Any bits left unnamed go to a hexadecimal tail written by Hex.
 */
#include "logic/sysconfig_service_names.h"

#include <array>

namespace sysconfig {
namespace {

struct TypePart {
  uint32_t bit;
  const wchar_t* name;
};
// In the order a combined name lists them: what the entry is, then how it runs.
constexpr std::array<TypePart, 9> kTypeParts{{
    {kTypeKernelDriver, L"Kernel Driver"},
    {kTypeFileSystemDriver, L"System Driver"},
    {kTypeAdapter, L"Adapter"},
    {kTypeRecognizerDriver, L"Recognizer Driver"},
    {kTypeOwnProcess, L"Own Process"},
    {kTypeShareProcess, L"Shared Process"},
    {kTypeUserService, L"User Service"},
    {kTypeUserServiceInstance, L"User Instance"},
    {kTypeInteractiveProcess, L"Interactive"},
}};

// Unlike RegistryTypeName, there is no padding here; the do-while still yields "0x0" for 0, and
// 0x200 gives "0x200".
std::wstring Hex(uint32_t value) {
  constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return L"0x" + digits;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  // Only A to Z are folded, so other letters must match exactly.
  auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != lower(prefix[i])) return false;
  return true;
}

}  // namespace

std::wstring ServiceTypeName(uint32_t type) {
  // Without this check, 0 would fall through the loop and return an empty string.
  if (type == 0) return L"Unknown";
  std::wstring name;
  uint32_t rest = type;
  for (const TypePart& part : kTypeParts) {
    if ((type & part.bit) == 0) continue;
    if (!name.empty()) name += L", ";
    name += part.name;
    // rest loses each named bit, so 0x210 gives "Own Process, 0x200".
    rest &= ~part.bit;
  }
  if (rest != 0) {
    if (!name.empty()) name += L", ";
    name += Hex(rest);
  }
  return name;
}

std::wstring ServiceStateName(uint32_t state) {
  static constexpr const wchar_t* kNames[] = {L"Stopped",        L"Start Pending", L"Stop Pending", L"Running",
                                              L"Resume Pending", L"Pause Pending", L"Paused"};
  // Only states 1 to 7 are in range, and state - 1 indexes the names.
  if (state < kStateStopped || state > kStatePaused) return L"Unknown";
  return kNames[state - 1];
}

int ServiceStateImage(std::wstring_view stateText) {
  while (!stateText.empty() && stateText.front() <= L' ') stateText.remove_prefix(1);
  // This is a prefix match, so any text that begins with "Stopped" still gets picture 0.
  if (StartsWithNoCase(stateText, L"Stopped")) return 0;
  if (StartsWithNoCase(stateText, L"Running")) return 1;
  return -1;
}

}  // namespace sysconfig
