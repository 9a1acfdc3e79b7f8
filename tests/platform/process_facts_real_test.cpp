// Process facts read from real processes: a sleeper child of our own, and ourselves.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <regex>

#include "platform/handle_census.h"
#include "platform/process_api.h"
#include "platform/sleeper_child.h"
#include "platform/system_api.h"
#include "logic/process_path_rules.h"
#include "process/process_facts.h"

namespace {

using testing_support::SleeperChild;

// Every test here goes through the real process API.
platform::ProcessApi& Api() { return platform::RealProcessApi(); }

// Finds the snapshot row for pid, or nothing if the snapshot fails or the process is not in it.
std::optional<platform::ProcessEntry> SnapshotEntry(uint32_t pid) {
  const auto entries = Api().SnapshotProcesses();
  if (!entries) return std::nullopt;
  for (const auto& e : *entries)
    if (e.pid == pid) return e;
  return std::nullopt;
}

// Lower-cases in place by the system's rules, so names and paths compare without regard to case.
std::wstring Lower(std::wstring s) {
  ::CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

TEST(RealProcessFacts, ASleeperChildGivesItsWholeRow) {
  SleeperChild child;
  ASSERT_TRUE(child.ready());
  const auto entry = SnapshotEntry(child.pid());
  ASSERT_TRUE(entry);
  // Builds the row from the snapshot entry plus whatever opening the process yields.
  const auto record = process::GatherProcessRecord(*entry, Api());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ImageName, L"sleeper.exe");
  EXPECT_EQ(record->ProcessId, child.pid());
  EXPECT_EQ(record->ProcessIdText, std::to_wstring(child.pid()));
  EXPECT_EQ(record->ThreadCountText, L"3");  // the main thread and two waiting ones
  // Memory is shown as whole megabytes followed by a lower-case "mb".
  EXPECT_TRUE(std::regex_match(record->MemoryText, std::wregex(L"[0-9]+ mb"))) << record->MemoryText;
  EXPECT_EQ(Lower(record->ImagePath), Lower(child.path()));
  // The child runs as we do: same owner as our own row, same name as the session's user.
  const auto self = process::GatherProcessRecord(*SnapshotEntry(::GetCurrentProcessId()), Api());
  ASSERT_TRUE(self);
  EXPECT_FALSE(record->UserName.empty());
  // The child runs under our own account, so its user and domain must equal those of our own row.
  EXPECT_EQ(std::tie(record->UserName, record->DomainName), std::tie(self->UserName, self->DomainName));
  EXPECT_EQ(record->UserName, process::CurrentUserName(platform::RealSystemApi()));
  // Created within the last minute, in the row's own form (the hour shown is the split hour plus one).
  FILETIME created, ignored;
  ASSERT_TRUE(::GetProcessTimes(child.process(), &created, &ignored, &ignored, &ignored));
  SYSTEMTIME st;
  ::FileTimeToSystemTime(&created, &st);
  wchar_t expected[40];
  // Built from the same creation time the record read, in year-month-day, colon, time form.
  swprintf(expected, 40, L"%d-%02d-%02d: %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, (st.wHour + 1) % 24, st.wMinute,
           st.wSecond);
  EXPECT_EQ(record->CreationText, expected);
}

TEST(RealProcessFacts, ASleeperChildShowsItsThreadsAndModules) {
  SleeperChild child;
  ASSERT_TRUE(child.ready());
  const auto threads = Api().SnapshotThreads();
  ASSERT_TRUE(threads);
  // The system-wide thread snapshot must list three threads owned by the child, matching
  // ThreadCountText above.
  EXPECT_EQ(std::count_if(threads->begin(), threads->end(), [&](auto& t) { return t.ownerPid == child.pid(); }), 3);
  const auto modules = Api().SnapshotModules(child.pid());
  ASSERT_TRUE(modules);
  std::vector<std::wstring> names;
  for (const auto& m : *modules) names.push_back(Lower(m.moduleName));
  ASSERT_FALSE(names.empty());
  // The executable comes first in the module snapshot.
  EXPECT_EQ(names.front(), L"sleeper.exe");
  for (const wchar_t* dll : {L"version.dll", L"psapi.dll", L"kernel32.dll"})
    EXPECT_NE(std::find(names.begin(), names.end(), dll), names.end()) << testing::PrintToString(dll);
}

TEST(RealProcessFacts, TerminatingByIdEndsTheChildWithCodeOne) {
  SleeperChild child;
  ASSERT_TRUE(child.ready());
  // TerminateProcessById ends the child with exit code 1.
  EXPECT_TRUE(process::TerminateProcessById(child.pid(), Api()));
  ASSERT_TRUE(child.WaitForExit(10000));
  EXPECT_EQ(child.ExitCode(), 1u);
}

TEST(RealProcessFacts, TerminatingByNameAndQuietly) {
  SleeperChild byName;
  ASSERT_TRUE(byName.ready());
  // Matches the child's full image path exactly.
  EXPECT_TRUE(process::TerminateProcessByName(byName.path(), Api()));
  ASSERT_TRUE(byName.WaitForExit(10000));
  EXPECT_EQ(byName.ExitCode(), 1u);
  // The name compares exactly: another letter case matches no process.
  SleeperChild quietly;
  ASSERT_TRUE(quietly.ready());
  EXPECT_FALSE(process::TerminateProcessByName(L"C:\\x\\SLEEPER.EXE", Api()));
  // KillProcessQuietly ends the child with exit code 0 rather than 1.
  EXPECT_TRUE(process::KillProcessQuietly(quietly.pid(), Api()));
  ASSERT_TRUE(quietly.WaitForExit(10000));
  EXPECT_EQ(quietly.ExitCode(), 0u);
}

TEST(RealProcessFacts, AProcessThatDoesNotExistGivesEmptyValues) {
  // Process IDs are multiples of four: this one is never given out.
  constexpr uint32_t kNoSuchPid = 0x7FFFFFF3;
  // The entry's own fields still fill the name, pid and thread count. Every field that needs the
  // process opened stays empty.
  const auto record = process::GatherProcessRecord({kNoSuchPid, 0, 2, 8, L"ghost.exe"}, Api());
  ASSERT_TRUE(record);
  // 0x7FFFFFF3 is 2147483635 in decimal.
  EXPECT_EQ(record->ImageName + L"|" + record->ProcessIdText + L"|" + record->ThreadCountText,
            L"ghost.exe|2147483635|2");
  for (const auto* text : {&record->MemoryText, &record->UserName, &record->CreationText, &record->DomainName,
                           &record->ImagePath, &record->CompanyName, &record->FileVersion, &record->ProductName})
    EXPECT_EQ(*text, L"");
  EXPECT_EQ(process::QueryProcessImagePath(kNoSuchPid, Api()), L"");
  EXPECT_FALSE(process::TerminateProcessById(kNoSuchPid, Api()));
  EXPECT_FALSE(process::KillProcessQuietly(kNoSuchPid, Api()));
}

// Gathering must close every handle it opens. The check counts our own entries in the
// system's handle table, and first proves it sees a single handle come and go.
TEST(RealProcessFacts, GatheringFiftyRowsLeavesNoHandleOpen) {
  const auto before = platform::CountOwnHandles();
  ASSERT_TRUE(before) << "the handle table cannot be read";
  {
    // One event handle must raise the count by exactly one and lower it again on close. This
    // proves the count is exact enough to show a single leaked handle.
    platform::UniqueHandle probe(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ASSERT_EQ(platform::CountOwnHandles(), *before + 1);
  }
  ASSERT_EQ(platform::CountOwnHandles(), *before);

  const auto entries = Api().SnapshotProcesses();
  ASSERT_TRUE(entries);
  ASSERT_FALSE(entries->empty());
  // Counted again after the snapshot, so handles the snapshot call itself leaves or frees do not
  // affect the comparison.
  const size_t beforeGathering = *platform::CountOwnHandles();
  size_t gathered = 0, withOwner = 0;
  // Cycles over the snapshot until 50 rows are gathered, repeating entries if there are fewer than
  // 50 processes.
  while (gathered < 50) {
    for (const auto& entry : *entries) {
      if (gathered == 50) break;
      const auto record = process::GatherProcessRecord(entry, Api());
      ++gathered;
      if (record && !record->UserName.empty()) ++withOwner;
    }
  }
  EXPECT_GT(withOwner, 0u);  // the processes really opened, so the handles really came and went
  EXPECT_EQ(platform::CountOwnHandles(), beforeGathering);
}

TEST(RealSystem, PrivilegesAdjustByName) {
  // Enabling, disabling and enabling again must each succeed, while an unknown privilege name
  // fails.
  EXPECT_TRUE(Api().SetPrivilege(L"SeDebugPrivilege", true));
  EXPECT_TRUE(Api().SetPrivilege(L"SeDebugPrivilege", false));
  EXPECT_TRUE(Api().SetPrivilege(L"SeDebugPrivilege", true));
  EXPECT_FALSE(Api().SetPrivilege(L"SeNoSuchPrivilege", true));
}

TEST(RealSystem, NamesForTheWindowTitle) {
  const std::wstring computer = process::ComputerName(platform::RealSystemApi());
  EXPECT_FALSE(computer.empty());
  // No embedded zero is allowed in the name.
  EXPECT_EQ(computer.find(L'\0'), std::wstring::npos);
  const std::wstring user = process::CurrentUserName(platform::RealSystemApi());
  EXPECT_FALSE(user.empty());
  EXPECT_NE(user, L"Unknown");
  EXPECT_EQ(user.find(L'\0'), std::wstring::npos);  // the counted terminating zero is not part of the name
}

TEST(RealShell, SpecialFoldersAndTheirFailure) {
  auto& shell = platform::RealShellApi();
  // The system folder's last path part is system32, and the folder must exist.
  const std::wstring system = process::SpecialFolderPath(CSIDL_SYSTEM, shell);
  EXPECT_EQ(Lower(process::FileNamePart(system)), L"system32");
  EXPECT_NE(::GetFileAttributesW(system.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(process::SpecialFolderPath(0x7F, shell), L"");  // no such folder
}

TEST(RealShell, IconsOfFilesAndTheSystemImageList) {
  auto& shell = platform::RealShellApi();
  const auto self = testing_support::TestProgramFolder() + L"sleeper.exe";
  // Both icon sizes are checked against the system metrics. The bitmaps GetIconInfo returns are
  // deleted after each check.
  for (bool small : {true, false}) {
    const auto icon = process::LoadFileIcon(self, small, shell);
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
    // An icon without a colour bitmap is measured by its mask.
    BITMAP bm{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, ::GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON));
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
  }
  EXPECT_FALSE(process::LoadFileIcon(L"C:\\no such folder\\x.exe", true, shell));

  // A message-only list view never shows but can still hold image lists.
  HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT, 0, 0, 100, 100, HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
  ASSERT_TRUE(list);
  // Sets the shell's small and large system image lists on the list view.
  process::AttachSystemImageList(list, Api());
  const auto small = reinterpret_cast<HIMAGELIST>(::SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  const auto large = reinterpret_cast<HIMAGELIST>(::SendMessageW(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
  EXPECT_EQ(small, shell.SystemImageList(true));
  EXPECT_EQ(large, shell.SystemImageList(false));
  ASSERT_TRUE(small && large);
  int cx = 0, cy = 0;
  ::ImageList_GetIconSize(small, &cx, &cy);
  EXPECT_EQ(cx, ::GetSystemMetrics(SM_CXSMICON));
  // The shell owns the lists: destroying the list view leaves them usable.
  EXPECT_TRUE(::GetWindowLongPtrW(list, GWL_STYLE) & LVS_SHAREIMAGELISTS);
  ::DestroyWindow(list);
  // After DestroyWindow the shared small list still holds images.
  EXPECT_GT(::ImageList_GetImageCount(shell.SystemImageList(true)), 0);
}

}  // namespace
