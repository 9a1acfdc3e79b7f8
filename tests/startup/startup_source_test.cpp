// A full reload against the test prefix's real registry and startup folders.
#include <gtest/gtest.h>

#include "platform/folder_api.h"
#include "platform/process_api.h"
#include "platform/registry_api.h"
#include "platform/shell_api.h"
#include "startup_prefix.h"
#include "sysconfig/startup_source.h"

namespace {

using startup_test::StartupPrefix;

// Bundles the four real platform APIs in the order StartupReaders takes them, so each read goes to
// the live registry, folders, shell and processes.
sysconfig::StartupReaders RealReaders() {
  return {platform::RealRegistryApi(), platform::RealFolderApi(), platform::RealShellApi(), platform::RealProcessApi()};
}

TEST(ReadStartupEntries, ListsEveryKeyAndFolderPassInOrderWithItsFiveColumns) {
  StartupPrefix prefix;
  auto readers = RealReaders();
  const std::vector<sysconfig::StartupEntry> rows = sysconfig::ReadStartupEntries(readers);
  // A count mismatch stops the test here, before the loop could index past the end of expected.
  ASSERT_EQ(rows.size(), prefix.expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& want = prefix.expected[i];
    EXPECT_EQ(rows[i].name, want.name);
    // A link's target comes back as the link stored it, in the letter case of the file system.
    EXPECT_EQ(_wcsicmp(rows[i].command.c_str(), want.command.c_str()), 0) << rows[i].command;
    EXPECT_EQ(rows[i].location, want.location);
    EXPECT_EQ(rows[i].displayPath, want.displayPath);
    EXPECT_EQ(rows[i].keyPath, want.keyPath);
    // Folder rows have an empty key path and expect state image 4; registry rows expect 3.
    EXPECT_EQ(rows[i].stateImage, want.keyPath.empty() ? 4 : 3);
  }
}

TEST(ReadStartupEntries, EmptyKeysAndFoldersGiveNoRowsAndMissingKeysAreSkipped) {
  {
    // The inner scope runs the destructor, so every key and folder is empty before the reader
    // runs.
    StartupPrefix prefix;  // emptied again when it goes
  }
  ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, startup_test::kRunOnceEx);
  auto readers = RealReaders();
  EXPECT_TRUE(sysconfig::ReadStartupEntries(readers).empty());
  // Recreates the key empty so that later tests find it present.
  startup_test::EmptyKey(HKEY_LOCAL_MACHINE, startup_test::kRunOnceEx);
}

TEST(ResolveShortcutTarget, GivesTheLinksTargetAndNothingForOtherFiles) {
  StartupPrefix prefix;
  auto& folders = platform::RealFolderApi();
  EXPECT_EQ(
      _wcsicmp(folders.ResolveShortcutTarget(prefix.commonFolder + L"d.lnk").c_str(), L"C:\\windows\\notepad.exe"), 0);
  // A file that is not a link, or one that does not exist, resolves to an empty string.
  EXPECT_EQ(folders.ResolveShortcutTarget(prefix.commonFolder + L"c.exe"), L"");
  EXPECT_EQ(folders.ResolveShortcutTarget(prefix.commonFolder + L"missing.lnk"), L"");
}

}  // namespace
