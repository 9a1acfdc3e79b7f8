// The shared data module: created first at start-up, lives until exit. Holds the shared image
// list, the text save dialog, the PE viewer's availability and the small shared helpers.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/unique_handle.h"
#include "report/save_dialog.h"

namespace platform {
class ShellApi;
}

namespace report {

// Pictures of ToolbarImagesList (16x16), by index. Indexes not listed are empty.
//   2  refresh            (two green arrows in a circle)
//   3  save to text file  (blue floppy disk)
//   4  file properties    (page with a blue title bar and lines)
//   6  module             (green chip with pins)
//   7  find text          (magnifier)
//   9  copy               (two overlapping pages)
//  17  select all         (dotted frame around highlighted rows)
//  19  allocation / relocated module (orange block with a red frame)
//  20  module at its preferred base  (green block)
//  21  continuation region (pale block, dotted frame)
//  22  dump PE            (page marked "PE")
//  23  view as text       (page with an "A")
//  25  save region data   (floppy disk with a red arrow)
//  30  heap list          (stacked blocks)
//  31  memory list        (memory chip with bars)
//  32  change priority    (up and down arrows)
//  33  terminate process  (window with a red cross)
//  34  hot tracking       (underlined text under a pointer)
//  35  info tips          (yellow tip balloon)
//  36  check image base   (block with a green tick)
//  40  tab: processes     (window with list rows)
//  41  tab: applications  (window with a title bar)
//  42  tab: startup       (green start arrow)
//  43  tab: services      (cog wheel)
//  44  tab: drivers       (gray chip)
//  45  tab: loaded DLLs   (two linked blocks)
//  46  tab: hosts editor  (globe)
// 112  sound off          (speaker crossed out)
// 119  sound on           (speaker with sound waves)
namespace images {
constexpr int kRefresh = 2, kSave = 3, kProperties = 4, kModule = 6, kFind = 7, kCopy = 9, kSelectAll = 17,
              kAllocation = 19, kModuleAtBase = 20, kContinuation = 21, kDumpPe = 22, kViewAsText = 23, kSaveData = 25,
              kHeapList = 30, kMemoryList = 31, kPriority = 32, kTerminate = 33, kHotTrack = 34, kInfoTip = 35,
              kCheckImageBase = 36, kTabProcesses = 40, kTabApplications = 41, kTabStartup = 42, kTabServices = 43,
              kTabDrivers = 44, kTabDlls = 45, kTabHosts = 46, kSoundOff = 112, kSoundOn = 119;
constexpr int kCount = 120;
}  // namespace images

// One argument of ShowAppMessageFmt: a text or a number.
using FormatArg = std::variant<std::wstring, int64_t>;

class TGlobalModule {
 public:
  TGlobalModule();
  TGlobalModule(const TGlobalModule&) = delete;
  TGlobalModule& operator=(const TGlobalModule&) = delete;

  HIMAGELIST ToolbarImagesList() const { return images_.get(); }

  // The text save dialog: "txt", "Text file (*.txt)|*.txt", the system's title.
  FileSaveDialog SaveDialog;

  // True when the external PE viewer's automation class is registered. The PE-viewer hand-off
  // decides it once at start-up (its registry test) and keeps its automation object beside it.
  bool ZoVarazaAvailable = false;

  // A message box owned by the main window, captioned with the application title.
  static int ShowAppMessage(const std::wstring& text, UINT flags);
  // Formats first: %s takes a text, %d %u %x %X (with flags, width, precision) a number, %% a %.
  static int ShowAppMessageFmt(std::wstring_view format, std::initializer_list<FormatArg> args, UINT flags);
  static std::wstring FormatText(std::wstring_view format, std::initializer_list<FormatArg> args);
  static bool IsBlank(std::wstring_view text);
  // "FileVersion\r\nFileDescription" (the description only when not blank); empty without a
  // version resource.
  static std::wstring VersionTip(const std::wstring& path, platform::ShellApi& shell);
  // The optional header's ImageBase of a PE file; 0 when unreadable or not a PE image.
  static uint32_t ReadImageBase(const std::wstring& path);

 private:
  platform::UniqueImageList images_;
};

// Creates the one instance (start-up calls this before any window exists); later calls keep it.
TGlobalModule& CreateGlobalModule();
// The instance; created on first use if start-up has not done it yet.
TGlobalModule& GlobalModule();

}  // namespace report
