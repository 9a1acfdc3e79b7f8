// Name tables and number texts of the memory map.
#include "logic/memory_names.h"

#include <gtest/gtest.h>

namespace {

// Only the ten single flags 0x01 to 0x200 have names; a combination such as 0x104 (Guard with
// ReadWrite), the unlisted 0x400 and zero all give an empty text.
TEST(MemoryNames, ProtectionNamesOnlyForSingleFlags) {
  const std::pair<uint32_t, const wchar_t*> cases[] = {
      {0x01, L"NoAccess"},
      {0x02, L"ReadOnly"},
      {0x04, L"ReadWrite"},
      {0x08, L"WriteCopy"},
      {0x10, L"Exec"},
      {0x20, L"ExecRead"},
      {0x40, L"ExecReadWrite"},
      {0x80, L"ExecWriteCopy"},
      {0x100, L"Guard"},
      {0x200, L"NoCache"},
      {0, L""},
      {0x104, L""},
      {0x400, L""},
      {0xFFFFFFFF, L""},
  };
  for (const auto& [value, name] : cases) EXPECT_EQ(logic::ProtectionName(value), name) << std::hex << value;
}

// Unknown state or type values fall back to upper-case hex without padding or prefix: 0x3000 gives
// "3000", and 0 gives "0".
TEST(MemoryNames, StateAndTypeNamesFallBackToHex) {
  EXPECT_EQ(logic::StateName(0x1000), L"Commit");
  EXPECT_EQ(logic::StateName(0x2000), L"Reserve");
  EXPECT_EQ(logic::StateName(0x10000), L"Free");
  EXPECT_EQ(logic::StateName(0x3000), L"3000");
  EXPECT_EQ(logic::StateName(0), L"0");
  EXPECT_EQ(logic::TypeName(0x20000), L"Private");
  EXPECT_EQ(logic::TypeName(0x40000), L"Mapped");
  EXPECT_EQ(logic::TypeName(0x1000000), L"Image");
  EXPECT_EQ(logic::TypeName(0xABC0), L"ABC0");
}

TEST(MemoryNames, AddressesAndGroupedNumbers) {
  EXPECT_EQ(logic::HexAddress(0x7C800000), L"7C800000");
  // Addresses are always padded to eight hex digits.
  EXPECT_EQ(logic::HexAddress(0x10), L"00000010");
  EXPECT_EQ(logic::HexAddress(0xFFFFFFFF), L"FFFFFFFF");
  // The separator goes between every group of three digits counted from the right; it may be any
  // string, and an empty one gives plain digits.
  EXPECT_EQ(logic::GroupThousands(0, L","), L"0");
  EXPECT_EQ(logic::GroupThousands(999, L","), L"999");
  EXPECT_EQ(logic::GroupThousands(1000, L","), L"1,000");
  EXPECT_EQ(logic::GroupThousands(1048576, L","), L"1,048,576");
  EXPECT_EQ(logic::GroupThousands(4294967295u, L"."), L"4.294.967.295");
  EXPECT_EQ(logic::GroupThousands(123456, L""), L"123456");
}

}  // namespace
