#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include "logic/process_path_rules.h"

namespace {

// The pure code gets the system's rules through this object: the locale's lower case (beyond
// ASCII), code page 936 and its order without regard to case.
TEST(SystemEncoding, LowerCaseCodePageAndOrder) {
  const logic::TextEncoding& system = platform::SystemEncoding();
  EXPECT_EQ(process::ExtractExePath(L"C:\\ПРОГРАММА\\ΔΟΚΙΜΗ.EXE", L"\"", system), L"c:\\программа\\δοκιμη.exe");
  EXPECT_EQ(system.ToAnsi(L"名称"), "\xc3\xfb\xb3\xc6");
  EXPECT_EQ(system.AnsiLength(L"a名称"), 5u);
  EXPECT_EQ(system.CompareAnsi("abc", "ABC"), 0);
  EXPECT_LT(system.CompareAnsi("abc", "ABD"), 0);
  EXPECT_GT(system.CompareAnsi("b", "A"), 0);
}

}  // namespace
