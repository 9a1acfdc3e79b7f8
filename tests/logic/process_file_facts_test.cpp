#include "logic/process_file_facts.h"

#include <gtest/gtest.h>

namespace process {
namespace {

TEST(ProcessFileFactsCache, KeepsFactsByPathAndStartsOverWhenFull) {
  ProcessFileFactsCache cache(2);
  EXPECT_EQ(cache.Find(L"C:\\a.exe"), nullptr);
  EXPECT_EQ(cache.Store(L"C:\\a.exe", {L"A Corp", L"Alpha", L"1.0", L"Alpha", 3}).IconIndex, 3);
  cache.Store(L"C:\\b.exe", {L"", L"", L"", L"", 5});
  ASSERT_NE(cache.Find(L"C:\\a.exe"), nullptr);
  EXPECT_EQ(cache.Find(L"C:\\a.exe")->CompanyName, L"A Corp");
  // Storing a known path again replaces its facts without dropping the others.
  cache.Store(L"C:\\a.exe", {L"A Corp", L"Alpha", L"2.0", L"Alpha", 3});
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_EQ(cache.Find(L"C:\\a.exe")->FileVersion, L"2.0");
  // A third file while full: the cache starts over with it, never growing past its bound.
  cache.Store(L"C:\\c.exe", {});
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(cache.Find(L"C:\\a.exe"), nullptr);
  EXPECT_NE(cache.Find(L"C:\\c.exe"), nullptr);
}

}  // namespace
}  // namespace process
