// Identifiers shared by the main window and its pages: global actions, menu items, tool
// buttons, the controls of the tabs and the main window's timers.
#pragma once
#include <windows.h>

namespace ui::ids {

enum CommandId : int {
  // Actions (1000-1099)
  kExit1 = 1000,
  kTerminate1,
  kRefresh1,
  kAbout1,
  kHotTrack1,
  kSaveToFile1,
  kFileProperties1,
  kChangePriority1,
  kCopy1,
  kDumpHeap1,
  kDumpMemory1,
  kDumpModules1,
  kInfoTip1,
  kBeepOnChange1,
  kCheckImageBase1,
  kDumpPE1,
  kSendMail1,

  // Menu items that are not actions (1100-1199)
  kNewTaskRun1 = 1100,
  kRunas1,
  kUploadFile1,
  kShutdown2,
  kRestart1,
  kLogoff1,
  kAlwaysOnTop1,
  kFilePropItem,
  kFeedBack1,

  // Process list popup menu (1200-1299)
  kRestartProcess1 = 1200,
  kSuspend1,
  kDelete1,
  kPropertyItemP,
  kContainingFolder3,
  kScanFile1,
  kLookupFileInfo1,
  kLookupatWiki1,
  kHtmlReport1,

  // Tray menu (1300-1399)
  kTrayShow = 1300,
  kTrayHide,
  kTrayUpload,
  kTrayExit,

  // Tool buttons with their own click handler (1400-1499)
  kPropertyButton = 1400,

  // Items of the Views menu, one per open inspection window (1500-1563)
  kViewsFirst = 1500,
};

// Control identifiers: the main window's children, then each tab's content control (a child of
// its sheet, TabSheet1 … TabSheet7), in tab order.
enum ControlId : int {
  kToolbarId = 10,
  kTabsId = 11,
  kStatusBarId = 12,
  kBottomPanelId = 13,
  kProcessListViewId = 20,
  kListView1Id,
  kLVId,
  kLsmainId,
  kDrivesId,
  kListView2Id,
  kMemo1Id,
  kFirstTabSheetId = 30,  // TabSheet1; the others follow in tab order
};

// Window timer identifiers of the main window.
enum TimerId : UINT_PTR {
  kRefreshTimer = 1,  // the process list's change check, 2000 ms
  kTimer1 = 101,      // process count in the status bar
  kTimer2 = 102,      // one-shot scroll of the process list
  kTimer3 = 103,      // status-bar load meters while shown
  kTimer4 = 104,      // tray load meter while hidden
};

}  // namespace ui::ids
