/*
 * Tests how version information becomes text and flags. FileTypeText maps the fixed-info type and
 * subtype to a name, and VersionStringPath builds string-table query paths. ReadFileVersionInfo
 * reads the string table of the first translation and the fixed-info flags of files registered
 * with a FakeShellApi, keeping only the type name for non-programs.
 */
#include "process/version_info.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "fakes/fake_process_api.h"

namespace {

// Drivers (type 3) name subtypes 0 to 10, and fonts (type 4) name subtypes 0 to 3; other subtypes
// give empty text. Type 5 prints its subtype as eight uppercase hex digits, and types 1, 2 and 7
// ignore the subtype. Type 0 is unknown, and types 6 and 8 give empty text.
TEST(FileTypeText, NamesEveryTypeAndSubtype) {
  struct Case {
    uint32_t type, subtype;
    const wchar_t* expected;
  } const cases[] = {
      {0, 0, L"Unknown"},
      {0, 9, L"Unknown"},
      {1, 0, L"Application"},
      {1, 77, L"Application"},
      {2, 3, L"DLL"},
      {3, 0, L"Unknown Driver"},
      {3, 1, L"Printer Driver"},
      {3, 2, L"Keyboard Driver"},
      {3, 3, L"Language Driver"},
      {3, 4, L"Display Driver"},
      {3, 5, L"Mouse Driver"},
      {3, 6, L"Network Driver"},
      {3, 7, L"System Driver"},
      {3, 8, L"InstallableDriver"},
      {3, 9, L"Sound Driver"},
      {3, 10, L"Communications Driver"},
      {3, 11, L""},
      {3, 0xFFFFFFFF, L""},
      {4, 0, L"Unknown Font"},
      {4, 1, L"Raster Font"},
      {4, 2, L"Vector Font"},
      {4, 3, L"Truetype Font"},
      {4, 4, L""},
      {5, 0x1A2B, L"Virtual Defice Identifier = 00001A2B"},
      {5, 0xABCDEF01, L"Virtual Defice Identifier = ABCDEF01"},
      {5, 0, L"Virtual Defice Identifier = 00000000"},
      {6, 0, L""},
      {7, 5, L"Static-link Library"},
      {8, 0, L""},
  };
  for (const auto& c : cases) {
    platform::FixedFileInfo info;
    info.fileType = c.type;
    info.fileSubtype = c.subtype;
    EXPECT_EQ(process::FileTypeText(info), c.expected) << c.type << "/" << c.subtype;
  }
}

// The low 16 bits give the language and the high 16 the code page. So 0x04B00804 becomes "0804"
// followed by "04b0", and 0x00000409 becomes "0409" followed by "0000".
TEST(VersionStringPath, FourLowerCaseHexDigitsForLanguageThenCodePage) {
  EXPECT_EQ(process::VersionStringPath(0x04B00804, L"CompanyName"), L"\\StringFileInfo\\080404b0\\CompanyName");
  EXPECT_EQ(process::VersionStringPath(0x00000409, L"Comments"), L"\\StringFileInfo\\04090000\\Comments");
}

class ReadFileVersionInfoTest : public testing::Test {
 protected:
  fakes::FakeShellApi shell;
};

// Each key is read under its exact spelling, such as "LegalCopyRight", and the fields must come
// back in the order of this list.
TEST_F(ReadFileVersionInfoTest, ReadsEveryKeyOfTheFirstTranslationWithItsExactName) {
  const std::vector<std::pair<std::wstring, std::wstring>> strings = {
      {L"CompanyName", L"公司"},          {L"FileDescription", L"说明"},
      {L"FileVersion", L"1.0"},           {L"InternalName", L"内部"},
      {L"LegalCopyRight", L"版权"},       {L"LegalTradeMarks", L"商标"},
      {L"OriginalFileName", L"原名.exe"}, {L"ProductName", L"产品"},
      {L"ProductVersion", L"2.0"},        {L"Comments", L"注释"},
      {L"SpecialBuild", L"特别"},         {L"PrivateBuild", L"私有"}};
  shell.AddProgram(L"C:\\a.exe", strings);
  const auto v = process::ReadFileVersionInfo(L"C:\\a.exe", shell);
  EXPECT_EQ(v.TypeName, L"Application");
  const std::wstring read[] = {v.CompanyName,    v.FileDescription, v.FileVersion,      v.InternalName,
                               v.LegalCopyRight, v.LegalTradeMarks, v.OriginalFileName, v.ProductName,
                               v.ProductVersion, v.Comments,        v.SpecialBuild,     v.PrivateBuild};
  for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(read[i], strings[i].second) << strings[i].first;
  EXPECT_EQ(v.FileTypeText, L"Application");
}

// A flag counts only when its bit is set in both mask and flags. Mask 0x0F AND flags 0x39 is 0x09,
// which gives debug and private. 0x10 and 0x20 are outside the mask, so they read false.
TEST_F(ReadFileVersionInfoTest, AFlagNeedsItsBitInBothMaskAndFlags) {
  auto& file = shell.AddProgram(L"C:\\a.exe", {});
  file.fixed->fileFlagsMask = 0x01 | 0x02 | 0x04 | 0x08;  // debug, pre-release, patched, private
  file.fixed->fileFlags = 0x01 | 0x08 | 0x10 | 0x20;      // debug, private, inferred, special
  const auto v = process::ReadFileVersionInfo(L"C:\\a.exe", shell);
  EXPECT_EQ((std::array{v.IsDebug, v.IsPreRelease, v.IsSpecialBuild, v.IsPrivateBuild, v.IsPatched, v.IsInfoInferred}),
            (std::array{true, false, false, true, false, false}));
}

// A file whose exeType is 0, and a file without a version resource, both keep their shell type
// name but leave the other fields at their defaults. An unknown file gives an empty type name.
TEST_F(ReadFileVersionInfoTest, NonProgramsAndFilesWithoutAResourceKeepOnlyTheTypeName) {
  auto& dll = shell.AddProgram(L"C:\\lib.dll", {{L"CompanyName", L"公司"}});
  dll.typeName = L"Application extension";
  dll.exeType = 0;
  dll.fixed->fileFlagsMask = dll.fixed->fileFlags = 1;
  auto& bare = shell.AddProgram(L"C:\\bare.exe", {});
  bare.hasVersionResource = false;
  for (const wchar_t* path : {L"C:\\lib.dll", L"C:\\bare.exe"}) {
    process::TFileVersionInfo expected;
    expected.TypeName = *shell.files[path].typeName;
    const auto v = process::ReadFileVersionInfo(path, shell);
    EXPECT_EQ(std::tie(v.TypeName, v.CompanyName, v.FileTypeText, v.IsDebug),
              std::tie(expected.TypeName, expected.CompanyName, expected.FileTypeText, expected.IsDebug))
        << testing::PrintToString(path);
  }
  EXPECT_EQ(process::ReadFileVersionInfo(L"C:\\unknown.txt", shell).TypeName, L"");
}

// With no translation, the string fields stay empty while the fixed info is still read, so the
// pre-release flag and the type text appear.
TEST_F(ReadFileVersionInfoTest, WithoutATranslationStringsStayEmptyButTheFixedInfoIsRead) {
  auto& file = shell.AddProgram(L"C:\\a.exe", {{L"CompanyName", L"公司"}});
  file.translation.reset();
  file.fixed->fileFlagsMask = file.fixed->fileFlags = 0x02;
  const auto v = process::ReadFileVersionInfo(L"C:\\a.exe", shell);
  EXPECT_EQ(v.CompanyName, L"");
  EXPECT_TRUE(v.IsPreRelease);
  EXPECT_EQ(v.FileTypeText, L"Application");
}

}  // namespace
