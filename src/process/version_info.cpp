/*
 * Turns the file type and subtype of a version resource's fixed info into display text.
 */
#include "process/version_info.h"

#include <cstdio>

namespace process {

// Type codes 0 to 5 and 7 have names; 6 and any other code give empty text. Drivers and fonts look
// up their subtype, and an out-of-range subtype gives empty text; for example, type 3 with subtype
// 7 gives "System Driver".
std::wstring FileTypeText(const platform::FixedFileInfo& info) {
  static const wchar_t* const kDrivers[] = {L"Unknown Driver",  L"Printer Driver",       L"Keyboard Driver",
                                            L"Language Driver", L"Display Driver",       L"Mouse Driver",
                                            L"Network Driver",  L"System Driver",        L"InstallableDriver",
                                            L"Sound Driver",    L"Communications Driver"};
  static const wchar_t* const kFonts[] = {L"Unknown Font", L"Raster Font", L"Vector Font", L"Truetype Font"};
  const uint32_t sub = info.fileSubtype;
  switch (info.fileType) {
    case 0:
      return L"Unknown";
    case 1:
      return L"Application";
    case 2:
      return L"DLL";
    case 3:
      return sub < std::size(kDrivers) ? kDrivers[sub] : L"";
    case 4:
      return sub < std::size(kFonts) ? kFonts[sub] : L"";
    case 5: {
      wchar_t hex[9];
      // Nine characters hold eight hex digits and the terminator, which is enough for any 32-bit
      // value; subtype 0x1A prints as "0000001A".
      std::swprintf(hex, std::size(hex), L"%.8X", sub);
      return std::wstring(L"Virtual Defice Identifier = ") + hex;
    }
    case 7:
      return L"Static-link Library";
    default:
      return L"";
  }
}

}  // namespace process
