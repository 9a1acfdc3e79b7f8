// The main window's actions, menus and tool bar, and the dispatch of every command.
#include <windows.h>
#include <commctrl.h>

#include "app/about_form.h"
#include "app/command_ids.h"
#include "app/main_form.h"
#include "launch/shell_handoffs.h"
#include "platform/services.h"
#include "report/global_module.h"
#include "report/list_commands.h"
#include "report/list_text.h"
#include "ui/action_update.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace app {
namespace {

using ui::MenuItem;
using ui::Shortcut;

const MenuItem kSep = MenuItem::Separator();

// One tool-bar entry: command id, index into the tool-bar image list, button style, and whether it
// starts hidden.
struct ToolButton {
  int id;
  int image;
  BYTE style;
  bool hidden;
};

namespace images = report::images;
// Order here is the order on the bar, separators carry id 0, and hidden buttons still exist so
// their actions can show them later; InfoTip1 starts visible but FormCreate hides it after the bar
// is built.
constexpr ToolButton kToolButtons[] = {
    {kRefresh1, images::kRefresh, BTNS_BUTTON, false},
    {0, 0, BTNS_SEP, false},
    {kCopy1, images::kCopy, BTNS_BUTTON, false},
    {kSaveToFile1, images::kSave, BTNS_BUTTON, false},
    {0, 0, BTNS_SEP, false},
    {kDumpHeap1, images::kHeapList, BTNS_BUTTON, true},
    {kDumpMemory1, images::kMemoryList, BTNS_BUTTON, true},
    {kDumpModules1, images::kModule, BTNS_BUTTON, true},
    {kDumpPE1, images::kDumpPe, BTNS_BUTTON, true},
    {0, 0, BTNS_SEP, false},
    {kChangePriority1, images::kPriority, BTNS_BUTTON, false},
    {kTerminate1, images::kTerminate, BTNS_BUTTON, false},
    {kPropertyButton, images::kProperties, BTNS_BUTTON, false},
    {kBeepOnChange1, images::kSoundOff, BTNS_CHECK, false},
    {0, 0, BTNS_SEP, false},
    {kHotTrack1, images::kHotTrack, BTNS_CHECK, true},
    {kInfoTip1, images::kInfoTip, BTNS_CHECK, false},
    {kCheckImageBase1, images::kCheckImageBase, BTNS_CHECK, true},
};

}  // namespace

// Runs from Create before the window exists, so each handler captures this and reaches hwnd() only
// when it runs; actions added here without onExecute are given handlers elsewhere and do nothing
// until then.
void TMainForm::CreateActions() {
  const Shortcut none{};
  // The key is the character's own code, which for capital letters equals the virtual-key code:
  // ctrl('T') becomes FCONTROL with 0x54, the code of the T key.
  auto ctrl = [](char key) { return Shortcut{FCONTROL, static_cast<WORD>(key)}; };
  // Exit posts WM_CLOSE instead of destroying the window, so it passes through FormClose and the
  // close question and may only hide to the tray; the tray menu's exit (kTrayExit) destroys
  // directly.
  actions_.Add(kExit1, L"Exit1", L"退出", L"退出应用程序", none).onExecute = [this] {
    ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);
  };
  // The actions on the focused process row and Refresh1 get their handlers from the process page.
  actions_.Add(kTerminate1, L"Terminate1", L"终止进程", L"终止进程", ctrl('T'));
  actions_.Add(kRefresh1, L"Refresh1", L"刷新", L"刷新", Shortcut{0, VK_F5});
  actions_.Add(kAbout1, L"About1", L"关于", L"关于").onExecute = [this] {
    if (aboutForm_) aboutForm_->Show(hwnd());
  };
  actions_.Add(kHotTrack1, L"HotTrack1", L"热跟踪", L"列表查看热跟踪").onExecute = [this] {
    HotTrackOrInfoTipExecute(kHotTrack1);
  };
  auto& save = actions_.Add(kSaveToFile1, L"SaveToFile1", L"另存为", L"保存到文本文件", ctrl('S'));
  // Save and Copy are enabled only while the active page reports a focused list, and their
  // handlers ask again because the focus can change between the update pass and the click.
  save.onUpdate = [this](ui::Action& a) { a.SetEnabled(FocusedList() != nullptr); };
  save.onExecute = [this] {
    if (report::ReportList* list = FocusedList()) report::SaveFocusedList(services_.shell, *list, hwnd());
  };
  actions_.Add(kFileProperties1, L"FileProperties1", L"文件属性", L"文件属性", Shortcut{FALT, VK_RETURN});
  actions_.Add(kChangePriority1, L"ChangePriority1", L"更改进程优先级", L"更改进程优先级", ctrl('P'));
  auto& copy = actions_.Add(kCopy1, L"Copy1", L"复制", L"复制到剪贴板", ctrl('C'));
  copy.onUpdate = [this](ui::Action& a) { a.SetEnabled(FocusedList() != nullptr); };
  copy.onExecute = [this] {
    if (report::ReportList* list = FocusedList()) report::CopyListToClipboard(*list, hwnd());
  };
  actions_.Add(kDumpHeap1, L"DumpHeap1", L"堆列表", L"堆列表", ctrl('H'));
  actions_.Add(kDumpMemory1, L"DumpMemory1", L"内存列表", L"虚拟内存列表", ctrl('M'));
  actions_.Add(kDumpModules1, L"DumpModules1", L"模块列表", L"列出所有映射模块", ctrl('L')).onExecute = [this] {
    modules_.DumpModules1Execute();
  };
  actions_.Add(kInfoTip1, L"InfoTip1", L"信息提示", L"列表查看信息提示").onExecute = [this] {
    HotTrackOrInfoTipExecute(kInfoTip1);
  };
  actions_.Add(kBeepOnChange1, L"BeepOnChange1", L"声音提示", L"声音提示（进程启动时声音提示）").onExecute = [this] {
    BeepOnChange1Execute();
  };
  actions_.Add(kCheckImageBase1, L"CheckImageBase1", L"检查映像基址", L"检查映像基址");
  actions_.Add(kDumpPE1, L"DumpPE1", L"转储PE文件", L"转储PE文件", ctrl('D'));
  actions_.Add(kSendMail1, L"SendMail1", L"支持", L"");
  actions_
      .Add(kFeedBack1, L"FeedBack1", L"反馈", L"如果您有任何问题，建议，意见或者你发现我的程序中的错误，你可以发送消息")
      .onExecute = [this] { launch::FeedBack1Click(services_.shell); };
}

// Called from FormCreate, since SetMenu needs the window; the bar and the tray popup are both
// built against actions_ so their items follow the actions' state.
void TMainForm::CreateMenus() {
  const std::vector<MenuItem> mainMenu = {
      ui::SubMenu(L"文件",
                  {ui::MenuEntry(L"NewTaskRun1", kNewTaskRun1, L"运行"), ui::MenuEntry(L"Runas1", kRunas1, L"运行"),
                   kSep, ui::MenuEntry(L"Copy2", kCopy1), ui::MenuEntry(L"SaveToFile2", kSaveToFile1), kSep,
                   ui::MenuEntry(L"UploadFile1", kUploadFile1, L"上传到VirusTotal扫描病毒"), kSep,
                   ui::SubMenu(L"关机", {ui::MenuEntry(L"Shutdown2", kShutdown2, L"关机"),
                                         ui::MenuEntry(L"Restart1", kRestart1, L"重新启动"),
                                         ui::MenuEntry(L"Logoff1", kLogoff1, L"注销")}),
                   ui::MenuEntry(L"Exit2", kExit1)}),
      ui::SubMenu(L"工具",
                  {ui::HiddenEntry(L"DumpHeap2", kDumpHeap1), ui::HiddenEntry(L"DumpMemory2", kDumpMemory1),
                   ui::HiddenEntry(L"DumpModules2", kDumpModules1), ui::HiddenEntry(L"DumpPE2", kDumpPE1)},
                  false),
      ui::SubMenu(
          L"选项",
          {ui::MenuEntry(L"AlwaysOnTop1", kAlwaysOnTop1, L"总在最前面"), ui::MenuEntry(L"Refresh2", kRefresh1), kSep,
           ui::MenuEntry(L"BeepOnChange2", kBeepOnChange1), ui::MenuEntry(L"ChangePriorityItem", kChangePriority1),
           kSep, ui::MenuEntry(L"FilePropItem", kFilePropItem, L"文件属性\tAlt+Enter"),
           ui::MenuEntry(L"TerminateItem", kTerminate1), ui::HiddenEntry(L"CheckImageBase2", kCheckImageBase1),
           ui::HiddenEntry(L"HotTrack2", kHotTrack1), ui::HiddenEntry(L"InfoTip2", kInfoTip1)}),
      // "查看" (Views1) comes and goes with the inspection windows: ShowViewsMenu.
      ui::SubMenu(L"帮助", {ui::MenuEntry(L"About2", kAbout1), ui::MenuEntry(L"FeedBack1", kFeedBack1, L"反馈")}),
  };
  // The last argument is false for the menu bar and true for the tray popup below; the bar belongs
  // to the window once SetMenu attaches it.
  mainMenu_ = ui::BuildMenu(mainMenu, actions_, false);
  ::SetMenu(hwnd(), mainMenu_);
  // The Views popup is created apart from the bar and only inserted by ShowViewsMenu when the
  // views list reports a visible window; FormDestroy clears onVisibleChanged before the pages go.
  viewsPopup_.reset(::CreatePopupMenu());
  views_.Bind(viewsPopup_.get());
  views_.onVisibleChanged = [this](bool visible) { ShowViewsMenu(visible); };

  const std::vector<MenuItem> tray = {
      ui::MenuEntry(L"ShowWindow1", kTrayShow, L"显示窗口"),
      ui::MenuEntry(L"HideWindow1", kTrayHide, L"隐藏窗口"),
      kSep,
      ui::MenuEntry(L"BeepOnChange3", kBeepOnChange1),
      kSep,
      ui::MenuEntry(L"UploadFile2", kTrayUpload, L"上传到VirusTotal扫描病毒"),
      kSep,
      ui::MenuEntry(L"Exit3", kTrayExit, L"退出"),
  };
  trayMenu_.reset(ui::BuildMenu(tray, actions_, true));
  // The tray's sound item draws tool-bar images 6 and 4 for its checked and unchecked states.
  trayBeepImages_.Attach(trayMenu_.get(), kBeepOnChange1, report::GlobalModule().ToolbarImagesList(), 6, 4);
}

// The bar must exist before LayoutControls runs, because the tabs are placed below its measured
// height.
void TMainForm::CreateToolbar() {
  toolbar_ =
      ui::CreateControl(TOOLBARCLASSNAMEW, L"", WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER,
                        0, 0, 0, 26, hwnd(), kToolbarId);
  ui::SetControlName(toolbar_, L"ToolBar1");
  ::SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ::SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(report::GlobalModule().ToolbarImagesList()));
  std::vector<TBBUTTON> buttons;
  for (const ToolButton& b : kToolButtons) {
    TBBUTTON tb{};
    // For a BTNS_SEP entry the system reads iBitmap as the separator's width in pixels, so
    // separators are 6 pixels wide.
    tb.iBitmap = b.style == BTNS_SEP ? 6 : b.image;
    tb.idCommand = b.id;
    // Every button starts enabled; the actions bound below set the real state on the next update
    // pass.
    tb.fsState = static_cast<BYTE>(TBSTATE_ENABLED | (b.hidden ? TBSTATE_HIDDEN : 0));
    tb.fsStyle = b.style;
    buttons.push_back(tb);
  }
  ::SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  ::SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  // Binding comes after the buttons are added so each action can reach its button by command id.
  actions_.BindToolbar(toolbar_);
}

// The three file-properties controls follow the FileProperties1 action's state.
void TMainForm::SyncAliasItems(HMENU menu) {
  // The two menu items and kPropertyButton have ids of their own, so no action owns them; they
  // copy FileProperties1's enabled flag here, and their clicks reach RunCommand or the page
  // through ExecuteCommand's default branch.
  const bool enabled = actions_.Find(kFileProperties1)->Enabled();
  for (int id : {kFilePropItem, kPropertyItemP})
    ::EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  ::SendMessageW(toolbar_, TB_ENABLEBUTTON, kPropertyButton, MAKELONG(enabled, 0));
}

// The early return keeps repeated calls from inserting the popup twice or removing the wrong item.
void TMainForm::ShowViewsMenu(bool visible) {
  if (!mainMenu_ || visible == viewsShown_) return;
  // Between "选项" and "帮助": the last item of the bar is the help menu.
  const int help = ::GetMenuItemCount(mainMenu_) - 1;
  // With the four built menus the count is 4 and help is 3, so Views goes in at position 3; once
  // shown the count is 5, help is 4, and position 3 removed is Views again.
  if (visible) {
    ::InsertMenuW(mainMenu_, help, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(viewsPopup_.get()),
                  L"查看");
  } else {
    // Removing leaves the popup alive: it stays ours for the next time.
    ::RemoveMenu(mainMenu_, help - 1, MF_BYPOSITION);
  }
  viewsShown_ = visible;
  ::DrawMenuBar(hwnd());
}

// The active page's rules run before the global ones inside one UpdatePass, then the bar and the
// alias items are brought in line; the tray popup is synced only when it opens.
void TMainForm::UpdateActionsNow() {
  ui::UpdatePass pass;  // every rule reads the one focus asked now
  if (ui::Page* page = ActivePage()) page->UpdateActions();
  actions_.UpdateAll();
  if (mainMenu_) {
    actions_.SyncMenu(mainMenu_);
    SyncAliasItems(mainMenu_);
  }
}

// SoundOn reads this same checked flag, and the tool button's image is swapped to match it.
void TMainForm::BeepOnChange1Execute() {
  ui::Action& beep = *actions_.Find(kBeepOnChange1);
  beep.SetChecked(!beep.Checked());
  ::SendMessageW(toolbar_, TB_CHANGEBITMAP, kBeepOnChange1,
                 beep.Checked() ? report::images::kSoundOn : report::images::kSoundOff);
  UpdateActionsNow();
}

// Pages apply hot tracking and info tips in OnOptionsChanged, so the toggle must reach them before
// the menus are refreshed.
void TMainForm::HotTrackOrInfoTipExecute(int id) {
  ui::Action& action = *actions_.Find(id);
  action.SetChecked(!action.Checked());
  OptionsChanged();
  UpdateActionsNow();
}

// Only key-down messages aimed at this window or one of its children are considered, and the Views
// windows get the first chance.
bool TMainForm::HandleShortcut(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  if (msg.hwnd != hwnd() && !::IsChild(hwnd(), msg.hwnd)) return false;
  if (views_.HandleShortcut(msg)) return true;
  // A negative GetKeyState means the key is down: holding Ctrl while S arrives gives FCONTROL with
  // 'S', which finds SaveToFile1.
  BYTE modifiers = 0;
  if (::GetKeyState(VK_CONTROL) < 0) modifiers |= FCONTROL;
  if (::GetKeyState(VK_MENU) < 0) modifiers |= FALT;
  if (::GetKeyState(VK_SHIFT) < 0) modifiers |= FSHIFT;
  ui::Action* action = actions_.FindShortcut(modifiers, static_cast<WORD>(msg.wParam));
  // A disabled action leaves the key to the control (Ctrl+C in the hosts editor copies text).
  return action && action->Execute();
}

// Order is the Views windows, then the global actions, then the frame's own ids, then RunCommand,
// and last the active page; each path except the Views one ends with an update pass.
void TMainForm::ExecuteCommand(int id) {
  if (views_.HandleCommand(id)) return;
  if (ui::Action* action = actions_.Find(id)) {
    action->Execute();
    UpdateActionsNow();
    return;
  }
  switch (id) {
    case kAlwaysOnTop1:
      AlwaysOnTopClick();
      break;
    case kTrayShow:
      ShowFromTray();
      break;
    case kTrayHide:
      HideToTray();
      break;
    // Exit from the tray destroys the window straight away, without the close question.
    case kTrayExit:
      ::DestroyWindow(hwnd());
      break;
    default:
      // Not the frame's: the active page's popup items and controls.
      if (!RunCommand(id))
        if (ui::Page* page = ActivePage()) page->OnCommand(id);
      break;
  }
  UpdateActionsNow();
}

}  // namespace app
