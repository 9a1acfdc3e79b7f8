/*
 * Tests the static helpers of TGlobalModule and the toolbar image list that the global module
 * builds. ReadImageBase parses a PE file's headers from disk and yields the 32-bit image base, or
 * 0 for any malformed, cut-off, missing or non-file path. VersionTip joins version strings through
 * a shell API. IsBlank and FormatText work on text alone. The image list is checked pixel by pixel
 * after each picture is drawn on white. PE files are built in memory by MakePe and written to a
 * temporary folder before each read.
 */
#include "report/global_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "fakes/fake_process_api.h"
#include "support/temp_folder.h"

namespace report {
namespace {

using testing_support::TempFolder;
using testing_support::WriteBytes;

// Copies the value's bytes at the given offset in the machine's byte order; b must already be long
// enough, since nothing here grows it.
void Put32(std::string& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
void Put16(std::string& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }

// DOS header, "PE\0\0" at 0x80, file header, optional header with its image base.
std::string MakePe(uint16_t magic, uint64_t base) {
  // 0x200 bytes leave room after the signature at 0x80 for the file header and the image base
  // fields of both optional header kinds.
  std::string b(0x200, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  // Offset 0x3C holds the file offset of the PE signature, set here to 0x80.
  Put32(b, 0x3C, 0x80);
  std::memcpy(&b[0x80], "PE\0\0", 4);
  // 0x14C is the PE file header's machine value for x86.
  Put16(b, 0x84, 0x14C);
  // The optional header follows the 4-byte signature and the 20-byte file header: 0x80 + 4 + 20 =
  // 0x98.
  const size_t optional = 0x80 + 4 + 20;
  Put16(b, optional, magic);
  // PE32 (magic 0x10B) keeps a 32-bit image base at offset 28 of the optional header. PE32+ keeps
  // a 64-bit one at offset 24.
  if (magic == 0x10B)
    Put32(b, optional + 28, static_cast<uint32_t>(base));
  else
    std::memcpy(&b[optional + 24], &base, 8);
  return b;
}

TEST(ReadImageBase, ReadsHeadersAndNeverReadsPastTheFile) {
  TempFolder temp;
  const std::string pe = MakePe(0x10B, 0x10000000);
  std::string farHeader = pe;
  // 0x10000 points far past the end of the 0x200-byte file.
  Put32(farHeader, 0x3C, 0x10000);
  std::string negativeHeader = pe;
  // As a signed 32-bit offset this value is negative.
  Put32(negativeHeader, 0x3C, 0xFFFFFFF0);
  std::string edgeHeader = pe;  // the headers start so late that the image base is cut off
  // 0x200 - 40 = 0x1D8, so the optional header starts at 0x1D8 + 24 = 0x1F0 and its image base at
  // 0x1F0 + 28 = 0x20C, beyond the file's end.
  Put32(edgeHeader, 0x3C, static_cast<uint32_t>(pe.size() - 40));
  std::string badSignature = pe;
  badSignature[0x81] = 'X';
  std::string badMz = pe;
  badMz[0] = 'X';
  // 0x107 is neither 0x10B nor 0x20B, so no image base offset applies.
  std::string unknownMagic = MakePe(0x107, 0x10000000);

  // In the pe64 case, 0x180000000 gives 0x80000000, its low 32 bits. The truncated case ends 2
  // bytes into the 4-byte image base (0x98 + 28 + 2).
  struct Case {
    const wchar_t* name;
    std::string bytes;
    uint32_t expected;
  } cases[] = {
      {L"pe32.dll", pe, 0x10000000},
      {L"pe64.dll", MakePe(0x20B, 0x180000000ull), 0x80000000},  // the low half of a 64-bit base
      {L"truncated.dll", pe.substr(0, 0x80 + 4 + 20 + 28 + 2), 0},
      {L"dos-only.exe", pe.substr(0, 0x40), 0},
      {L"far.dll", farHeader, 0},
      {L"negative.dll", negativeHeader, 0},
      {L"edge.dll", edgeHeader, 0},
      {L"signature.dll", badSignature, 0},
      {L"mz.dll", badMz, 0},
      {L"magic.dll", unknownMagic, 0},
      {L"text.txt", "just some text, not a program at all; long enough to have an offset at 0x3C......", 0},
      {L"empty.dll", "", 0},
  };
  for (const auto& c : cases) {
    WriteBytes(temp / c.name, c.bytes);
    EXPECT_EQ(TGlobalModule::ReadImageBase(temp / c.name), c.expected) << c.name;
  }
  // A path that does not exist and a path that names a folder both give 0.
  EXPECT_EQ(TGlobalModule::ReadImageBase(temp / L"missing.dll"), 0u);
  EXPECT_EQ(TGlobalModule::ReadImageBase(temp.path()), 0u);
}

TEST(ReadImageBase, RealProgramFile) {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The build links programs at the 32-bit default base.
  EXPECT_EQ(TGlobalModule::ReadImageBase(self), 0x400000u);
}

TEST(VersionTip, JoinsVersionAndDescriptionOfTheFirstTranslation) {
  fakes::FakeShellApi shell;
  const std::wstring v = L"\\StringFileInfo\\080404b0\\FileVersion";
  const std::wstring d = L"\\StringFileInfo\\080404b0\\FileDescription";
  // The expected tips show the joining rule. It gives the version, then CRLF and the description
  // unless the description is blank. A missing version leaves an empty first part. No version
  // resource, no translation, or another translation gives an empty tip.
  struct Case {
    const wchar_t* path;
    bool resource;
    std::optional<uint32_t> translation;
    std::map<std::wstring, std::wstring> strings;
    const wchar_t* expected;
  } cases[] = {
      {L"none.dll", false, 0x04B00804, {{v, L"1.0"}}, L""},
      {L"both.dll", true, 0x04B00804, {{v, L"6.1.7601"}, {d, L"资源管理器"}}, L"6.1.7601\r\n资源管理器"},
      {L"blank.dll", true, 0x04B00804, {{v, L"2.0"}, {d, L" \t "}}, L"2.0"},
      {L"noversion.dll", true, 0x04B00804, {{d, L"Tool"}}, L"\r\nTool"},
      {L"notranslation.dll", true, std::nullopt, {{v, L"3.0"}, {d, L"Tool"}}, L""},
      {L"othertranslation.dll", true, 0x04E40409, {{v, L"3.0"}}, L""},
  };
  // The same shell is reused, but each case fills its own file entry by path.
  for (const auto& c : cases) {
    fakes::FakeFile& file = shell.files[c.path];
    file.hasVersionResource = c.resource;
    file.translation = c.translation;
    file.strings = c.strings;
    EXPECT_EQ(TGlobalModule::VersionTip(c.path, shell), c.expected) << c.path;
  }
}

TEST(IsBlank, ControlCharactersCountAsBlank) {
  EXPECT_TRUE(TGlobalModule::IsBlank(L""));
  // Tab, CR, LF and U+0001 count as blank just like the space.
  EXPECT_TRUE(TGlobalModule::IsBlank(L" \t\r\n\x01 "));
  EXPECT_FALSE(TGlobalModule::IsBlank(L" x "));
  EXPECT_FALSE(TGlobalModule::IsBlank(L"\x3000"));  // an ideographic space is a character
}

TEST(FormatText, TextsAndNumbers) {
  // The cases cover these forms: %s takes a wstring, %d and %u take int64, %.8X pads hex to eight
  // digits and %% prints a percent sign. An argument missing for the second %s prints as nothing.
  struct Case {
    const wchar_t* format;
    std::initializer_list<FormatArg> args;
    const wchar_t* expected;
  } cases[] = {
      {L"确定要结束 %s 吗？", {std::wstring(L"explorer.exe")}, L"确定要结束 explorer.exe 吗？"},
      {L"PID %d: %s", {int64_t{-12}, std::wstring(L"x")}, L"PID -12: x"},
      {L"%.8X at %u%%", {int64_t{0x1F}, int64_t{50}}, L"0000001F at 50%"},
      {L"%s and %s", {std::wstring(L"one")}, L"one and "},
  };
  for (const auto& c : cases) EXPECT_EQ(TGlobalModule::FormatText(c.format, c.args), c.expected) << c.format;
}

// The pixels of one picture drawn on white.
std::vector<uint32_t> Pixels(HIMAGELIST list, int index) {
  // A 16x16 top-down 32-bit DIB. The negative height puts the top row first in memory, so bits
  // holds exactly 256 pixels in reading order.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  RECT all{0, 0, 16, 16};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
  ::GdiFlush();
  std::vector<uint32_t> pixels(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + 256);
  // Only the colour bytes are compared; the top byte of each pixel is cleared.
  for (auto& p : pixels) p &= 0xFFFFFF;
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

TEST(ToolbarImagesList, EveryUsedIndexHasItsOwnPicture) {
  // The same object comes back from CreateGlobalModule and GlobalModule, as the check two lines
  // down requires.
  HIMAGELIST list = CreateGlobalModule().ToolbarImagesList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(&CreateGlobalModule(), &GlobalModule());
  int cx = 0, cy = 0;
  ImageList_GetIconSize(list, &cx, &cy);
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  const std::vector<uint32_t> blank(256, 0xFFFFFF);
  EXPECT_EQ(Pixels(list, 0), blank);  // unused indexes are transparent
  std::set<std::vector<uint32_t>> seen;
  for (int index : {images::kRefresh,         images::kSave,           images::kProperties,
                    images::kModule,          images::kFind,           images::kCopy,
                    images::kSelectAll,       images::kAllocation,     images::kModuleAtBase,
                    images::kContinuation,    images::kDumpPe,         images::kViewAsText,
                    images::kSaveData,        images::kHeapList,       images::kMemoryList,
                    images::kPriority,        images::kTerminate,      images::kHotTrack,
                    images::kInfoTip,         images::kCheckImageBase, images::kTabProcesses,
                    images::kTabApplications, images::kTabStartup,     images::kTabServices,
                    images::kTabDrivers,      images::kTabDlls,        images::kTabHosts,
                    images::kSoundOff,        images::kSoundOn}) {
    const auto pixels = Pixels(list, index);
    EXPECT_NE(pixels, blank) << index;
    // std::set::insert reports false for a pixel vector already present, so two indexes drawing
    // the same picture fail here.
    EXPECT_TRUE(seen.insert(pixels).second) << "picture " << index << " repeats another";
  }
}

}  // namespace
}  // namespace report
