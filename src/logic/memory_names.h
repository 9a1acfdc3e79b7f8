// Texts of the memory map: protection, state and type names, addresses and grouped numbers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace logic {

// Values of the Win32 constants the names stand for.
inline constexpr uint32_t kPageNoAccess = 0x01;
inline constexpr uint32_t kMemCommit = 0x1000;
inline constexpr uint32_t kMemReserve = 0x2000;
inline constexpr uint32_t kMemFree = 0x10000;

// "NoAccess" … "NoCache" for exactly one protection flag; empty for anything else (0, 0x104).
std::wstring ProtectionName(uint32_t protect);
// "Commit", "Reserve", "Free"; any other value in upper-case hexadecimal without leading zeros.
std::wstring StateName(uint32_t state);
// "Private", "Mapped", "Image"; any other value in upper-case hexadecimal.
std::wstring TypeName(uint32_t type);

// An address as exactly eight upper-case hexadecimal digits ("%p", "%.8x").
std::wstring HexAddress(uint32_t address);
// A whole number with the separator between groups of three digits ("%.0n"): 1,048,576.
std::wstring GroupThousands(uint64_t value, std::wstring_view separator);

}  // namespace logic
