// Version resources of the fixture files the build makes, read through the real system.
#include <gtest/gtest.h>

#include <array>

#include "platform/shell_api.h"
#include "platform/sleeper_child.h"
#include "platform/text_codec.h"
#include "process/version_info.h"

namespace {

process::TFileVersionInfo Read(const wchar_t* file) {
  return process::ReadFileVersionInfo(testing_support::TestProgramFolder() + file, platform::RealShellApi());
}

// The strings as a Chinese workstation writes them: bytes of code page 936.
TEST(RealVersionResource, ReadsEveryChineseStringOfTheFirstTranslation) {
  const auto v = Read(L"fixture_versioned.exe");
  const std::pair<std::wstring, const char*> fields[] = {
      {v.CompanyName, "\xCE\xAC\xCD\xD0\xC8\xF0\xB6\xFB\xC8\xED\xBC\xFE\xB9\xAB\xCB\xBE"},  // 维托瑞尔软件公司
      {v.FileDescription, "\xBD\xF8\xB3\xCC\xB2\xE9\xBF\xB4\xB2\xE2\xCA\xD4\xB3\xCC\xD0\xF2"},  // 进程查看测试程序
      {v.FileVersion, "1.2.3.4 \xB2\xE2\xCA\xD4\xB0\xE6"},                                      // 1.2.3.4 测试版
      {v.InternalName, "\xC4\xDA\xB2\xBF\xC3\xFB\xB3\xC6"},                                     // 内部名称
      {v.LegalCopyRight, "\xB0\xE6\xC8\xA8\xCB\xF9\xD3\xD0 (C) 2010"},                          // 版权所有 (C) 2010
      {v.LegalTradeMarks, "\xC9\xCC\xB1\xEA\xC9\xF9\xC3\xF7"},                                  // 商标声明
      {v.OriginalFileName, "\xD4\xAD\xCA\xBC\xCE\xC4\xBC\xFE\xC3\xFB.exe"},                     // 原始文件名.exe
      {v.ProductName, "\xCE\xAC\xCD\xD0\xC8\xF0\xB6\xFB"},                                      // 维托瑞尔
      {v.ProductVersion, "5.6.7.8"},
      {v.Comments, "\xD7\xA2\xCA\xCD\xCE\xC4\xD7\xD6"},      // 注释文字
      {v.SpecialBuild, "\xCC\xD8\xB1\xF0\xB0\xE6\xB1\xBE"},  // 特别版本
      {v.PrivateBuild, "\xC4\xDA\xB2\xBF\xB0\xE6\xB1\xBE"},  // 内部版本
  };
  for (const auto& [text, bytes] : fields) EXPECT_EQ(platform::ToAnsi(text), bytes);
  EXPECT_FALSE(v.TypeName.empty());
  EXPECT_EQ(v.FileTypeText, L"Application");
  // Mask 0x2F, flags 0x3B: "info inferred" is set but masked out, "patched" is in the mask only.
  EXPECT_EQ((std::array{v.IsDebug, v.IsPreRelease, v.IsSpecialBuild, v.IsPrivateBuild, v.IsPatched, v.IsInfoInferred}),
            (std::array{true, true, true, true, false, false}));
}

TEST(RealVersionResource, AKeyOnlyUnderTheSecondTranslationStaysEmpty) {
  const auto v = Read(L"fixture_two_translations.exe");
  EXPECT_EQ(v.CompanyName, L"First Translation Ltd");
  EXPECT_EQ(v.FileDescription, L"English description");
  EXPECT_EQ(v.ProductName, L"");
  EXPECT_EQ(v.FileTypeText, L"Virtual Defice Identifier = 00001A2B");
}

TEST(RealVersionResource, ADllAndAProgramWithoutResourceGiveOnlyTheTypeName) {
  for (const wchar_t* file : {L"fixture_library.dll", L"fixture_unversioned.exe"}) {
    const auto v = Read(file);
    EXPECT_FALSE(v.TypeName.empty()) << testing::PrintToString(file);
    EXPECT_EQ(std::tie(v.CompanyName, v.FileDescription, v.FileVersion, v.ProductName, v.FileTypeText),
              std::make_tuple(L"", L"", L"", L"", L""))
        << testing::PrintToString(file);
    EXPECT_FALSE(v.IsDebug);
  }
  // The DLL's resource itself is there and readable: only the program check keeps it out.
  const auto dll =
      platform::RealShellApi().LoadVersionResource(testing_support::TestProgramFolder() + L"fixture_library.dll");
  ASSERT_TRUE(dll);
  ASSERT_TRUE(dll->Fixed());
  EXPECT_EQ(dll->Fixed()->fileType, 2u);
}

TEST(RealVersionResource, AMissingFileGivesNothing) {
  const auto v = Read(L"no such file.exe");
  EXPECT_EQ(v.CompanyName + v.FileTypeText, L"");
}

}  // namespace
