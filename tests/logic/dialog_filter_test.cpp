/*
 * Checks that pipe-separated filters become NUL-separated lists ending in two NULs, the empty
 * filter too.
 */
#include "logic/dialog_filter.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogFilter, PipesBecomeTheDoubleNullList) {
  EXPECT_EQ(logic::DialogFilter(L"Programs|*.exe|All Files|*.*"),
            std::wstring(L"Programs\0*.exe\0All Files\0*.*\0\0", 30));
  EXPECT_EQ(logic::DialogFilter(L""), std::wstring(2, L'\0'));
}

}  // namespace
