// The info-tip text of real files, read through the real shell seam.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "platform/shell_api.h"
#include "report/global_module.h"

namespace {

TEST(VersionTip, VersionAndDescriptionOnTwoLines) {
  platform::ShellApi& shell = platform::RealShellApi();
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  EXPECT_EQ(report::TGlobalModule::VersionTip(self, shell), L"");  // the test program has no version resource
  EXPECT_EQ(report::TGlobalModule::VersionTip(L"C:\\no\\such\\file.dll", shell), L"");

  wchar_t system[MAX_PATH];
  ::GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring tip = report::TGlobalModule::VersionTip(std::wstring(system) + L"\\kernel32.dll", shell);
  const size_t split = tip.find(L"\r\n");
  ASSERT_NE(split, std::wstring::npos) << tip;
  EXPECT_TRUE(iswdigit(tip[0])) << tip;
  EXPECT_FALSE(report::TGlobalModule::IsBlank(tip.substr(split + 2)));
  EXPECT_EQ(tip.find(L"\r\n", split + 2), std::wstring::npos);
}

}  // namespace
