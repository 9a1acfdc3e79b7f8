/*
 * Tests ExtractInteger, which keeps only the digits and minus signs of a cell's text and reads
 * them as a 32-bit integer, yielding 0 for a misplaced minus or a value outside the int32 range.
 */
#include "logic/report_list_sort.h"

#include <gtest/gtest.h>

#include <climits>

namespace report {
namespace {

TEST(ExtractInteger, KeepsDigitsAndMinusOnly) {
  struct Case {
    const wchar_t* text;
    int32_t expected;
  } cases[] = {
      {L"1,234 K", 1234},
      {L"12.5", 125},
      {L"-", 0},
      {L"", 0},
      {L"7FFDF000", 7000},
      {L"-42", -42},
      {L"4-2", 0},
      {L"--5", 0},
      {L"2147483647", INT32_MAX},
      {L"2147483648", 0},
      {L"-2147483648", INT32_MIN},
      {L"-2147483649", 0},
      {L"99999999999999999999", 0},
      {L"进程 12 个", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractInteger(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace report
