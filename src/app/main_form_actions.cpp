// The main window's actions, menus and tool bar, and the dispatch of every command.
#include <windows.h>
#include <commctrl.h>

#include "app/about_form.h"
#include "app/command_ids.h"
#include "app/main_form.h"
#include "report/global_module.h"
#include "report/list_commands.h"
#include "logic/process_record.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace app {
namespace {

using ui::MenuItem;
using ui::Shortcut;

MenuItem Item(const wchar_t* name, int id, const wchar_t* caption = L"", bool visible = true) {
  MenuItem m;
  m.name = name;
  m.id = id;
  m.caption = caption;
  m.visible = visible;
  return m;
}

MenuItem Hidden(const wchar_t* name, int id, const wchar_t* caption = L"") { return Item(name, id, caption, false); }

MenuItem Sub(const wchar_t* caption, std::vector<MenuItem> children, bool visible = true) {
  MenuItem m;
  m.caption = caption;
  m.children = std::move(children);
  m.visible = visible;
  return m;
}

const MenuItem kSep = MenuItem::Separator();

struct ToolButton {
  int id;
  int image;
  BYTE style;
  bool hidden;
};

namespace images = report::images;
constexpr ToolButton kToolButtons[] = {
    {kRefresh1, images::kRefresh, BTNS_BUTTON, false},
    {0, 0, BTNS_SEP, false},
    {kCopy1, images::kCopy, BTNS_BUTTON, false},
    {kSaveToFile1, images::kSave, BTNS_BUTTON, false},
    {0, 0, BTNS_SEP, false},
    {kDumpHeap1, images::kHeapList, BTNS_BUTTON, false},
    {kDumpMemory1, images::kMemoryList, BTNS_BUTTON, false},
    {kDumpModules1, images::kModule, BTNS_BUTTON, false},
    {kDumpPE1, images::kDumpPe, BTNS_BUTTON, true},
    {0, 0, BTNS_SEP, false},
    {kChangePriority1, images::kPriority, BTNS_BUTTON, false},
    {kTerminate1, images::kTerminate, BTNS_BUTTON, false},
    {kPropertyButton, images::kProperties, BTNS_BUTTON, false},
    {kBeepOnChange1, images::kSoundOff, BTNS_CHECK, false},
    {0, 0, BTNS_SEP, false},
    {kHotTrack1, images::kHotTrack, BTNS_CHECK, false},
    {kInfoTip1, images::kInfoTip, BTNS_CHECK, false},
    {kCheckImageBase1, images::kCheckImageBase, BTNS_CHECK, true},
};

}  // namespace

void TMainForm::CreateActions() {
  const Shortcut none{};
  auto ctrl = [](char key) { return Shortcut{FCONTROL, static_cast<WORD>(key)}; };
  actions_.Add(kExit1, L"Exit1", L"退出", L"退出应用程序", none).onExecute = [this] {
    ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);
  };
  auto& terminate = actions_.Add(kTerminate1, L"Terminate1", L"终止进程", L"终止进程", ctrl('T'));
  terminate.onUpdate = [this](ui::Action& a) { Terminate1Update(a); };
  actions_.Add(kRefresh1, L"Refresh1", L"刷新", L"刷新", Shortcut{0, VK_F5}).onExecute = [this] {
    RefreshProcessList(true);
  };
  actions_.Add(kAbout1, L"About1", L"关于", L"关于").onExecute = [this] {
    if (aboutForm_) aboutForm_->Show();
  };
  actions_.Add(kHotTrack1, L"HotTrack1", L"热跟踪", L"列表查看热跟踪").onExecute = [this] {
    HotTrackOrInfoTipExecute(kHotTrack1);
  };
  auto& save = actions_.Add(kSaveToFile1, L"SaveToFile1", L"另存为", L"保存到文本文件", ctrl('S'));
  save.onUpdate = [this](ui::Action& a) { a.SetEnabled(FocusedList() != nullptr); };
  save.onExecute = [this] { report::SaveFocusedList(FocusedList(), hwnd()); };
  auto& props = actions_.Add(kFileProperties1, L"FileProperties1", L"文件属性", L"文件属性", Shortcut{FALT, VK_RETURN});
  props.onUpdate = [this](ui::Action& a) { FileProperties1Update(a); };
  // Alt+Enter reaches the Options menu item's own click handler.
  props.onExecute = [this] { ExecuteCommand(kFilePropItem); };
  auto& priority = actions_.Add(kChangePriority1, L"ChangePriority1", L"更改进程优先级", L"更改进程优先级", ctrl('P'));
  priority.onUpdate = [this](ui::Action& a) { Terminate1Update(a); };
  auto& copy = actions_.Add(kCopy1, L"Copy1", L"复制", L"复制到剪贴板", ctrl('C'));
  copy.onUpdate = [this](ui::Action& a) { a.SetEnabled(FocusedList() != nullptr); };
  copy.onExecute = [this] { report::CopyFocusedList(FocusedList()); };
  actions_.Add(kDumpHeap1, L"DumpHeap1", L"堆列表", L"堆列表", ctrl('H')).onUpdate = [this](ui::Action& a) {
    Terminate1Update(a);
  };
  actions_.Add(kDumpMemory1, L"DumpMemory1", L"内存列表", L"虚拟内存列表", ctrl('M')).onUpdate = [this](ui::Action& a) {
    Terminate1Update(a);
  };
  actions_.Add(kDumpModules1, L"DumpModules1", L"模块列表", L"列出所有映射模块", ctrl('L'));
  actions_.Add(kInfoTip1, L"InfoTip1", L"信息提示", L"列表查看信息提示").onExecute = [this] {
    HotTrackOrInfoTipExecute(kInfoTip1);
  };
  actions_.Add(kBeepOnChange1, L"BeepOnChange1", L"声音提示", L"声音提示（进程启动时声音提示）").onExecute = [this] {
    BeepOnChange1Execute();
  };
  actions_.Add(kCheckImageBase1, L"CheckImageBase1", L"检查映像基址", L"检查映像基址");
  actions_.Add(kDumpPE1, L"DumpPE1", L"转储PE文件", L"转储PE文件", ctrl('D'));
  actions_.Add(kSendMail1, L"SendMail1", L"支持", L"");
}

void TMainForm::CreateMenus() {
  const std::vector<MenuItem> mainMenu = {
      Sub(L"文件", {Item(L"NewTaskRun1", kNewTaskRun1, L"运行"), Item(L"Runas1", kRunas1, L"运行"), kSep,
                    Item(L"Copy2", kCopy1), Item(L"SaveToFile2", kSaveToFile1), kSep,
                    Item(L"UploadFile1", kUploadFile1, L"上传到VirusTotal扫描病毒"), kSep,
                    Sub(L"关机", {Item(L"Shutdown2", kShutdown2, L"关机"), Item(L"Restart1", kRestart1, L"重新启动"),
                                  Item(L"Logoff1", kLogoff1, L"注销")}),
                    Item(L"Exit2", kExit1)}),
      Sub(L"工具",
          {Hidden(L"DumpHeap2", kDumpHeap1), Hidden(L"DumpMemory2", kDumpMemory1),
           Hidden(L"DumpModules2", kDumpModules1), Hidden(L"DumpPE2", kDumpPE1)},
          false),
      Sub(L"选项", {Item(L"AlwaysOnTop1", kAlwaysOnTop1, L"总在最前面"), Item(L"Refresh2", kRefresh1), kSep,
                    Item(L"BeepOnChange2", kBeepOnChange1), Item(L"ChangePriorityItem", kChangePriority1), kSep,
                    Item(L"FilePropItem", kFilePropItem, L"文件属性\tAlt+Enter"), Item(L"TerminateItem", kTerminate1),
                    Hidden(L"CheckImageBase2", kCheckImageBase1), Hidden(L"HotTrack2", kHotTrack1),
                    Hidden(L"InfoTip2", kInfoTip1)}),
      Sub(L"查看", {}, false),
      Sub(L"帮助", {Item(L"About2", kAbout1), Item(L"FeedBack1", kFeedBack1, L"反馈")}),
  };
  mainMenu_ = ui::BuildMenu(mainMenu, actions_, false);
  ::SetMenu(hwnd(), mainMenu_);

  const std::vector<MenuItem> popup = {
      Item(L"TerminateItemP", kTerminate1, L"结束进程"),
      Item(L"RestartProcess1", kRestartProcess1, L"重启进程"),
      Item(L"Suspend1", kSuspend1, L"暂停"),
      Item(L"Delete1", kDelete1, L"删除"),
      kSep,
      Item(L"PropertyItemP", kPropertyItemP, L"文件属性\tAlt+Enter"),
      Item(L"ContainingFolder3", kContainingFolder3, L"打开文件夹"),
      kSep,
      Item(L"ScanFile1", kScanFile1, L"上传到VirusTotal扫描病毒"),
      Item(L"LookupFileInfo1", kLookupFileInfo1, L"查找文件"),
      Hidden(L"LookupatWiki1", kLookupatWiki1, L"在Wiki查找"),
      kSep,
      Item(L"Refresh3", kRefresh1),
      Item(L"ChangePriorityItemP", kChangePriority1),
      kSep,
      Item(L"HtmlReport1", kHtmlReport1, L"保存报告"),
      Hidden(L"SaveToFile3", kSaveToFile1),
      Item(L"Copy3", kCopy1),
      kSep,
      Hidden(L"DumpPE3", kDumpPE1),
      Hidden(L"DumpHeap3", kDumpHeap1),
      Hidden(L"DumpMemory3", kDumpMemory1),
      Hidden(L"DumpModules3", kDumpModules1),
      kSep,
  };
  processPopup_.reset(ui::BuildMenu(popup, actions_, true));

  const std::vector<MenuItem> tray = {
      Item(L"ShowWindow1", kTrayShow, L"显示窗口"),
      Item(L"HideWindow1", kTrayHide, L"隐藏窗口"),
      kSep,
      Item(L"BeepOnChange3", kBeepOnChange1),
      kSep,
      Item(L"UploadFile2", kTrayUpload, L"上传到VirusTotal扫描病毒"),
      kSep,
      Item(L"Exit3", kTrayExit, L"退出"),
  };
  trayMenu_.reset(ui::BuildMenu(tray, actions_, true));
}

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
    tb.iBitmap = b.style == BTNS_SEP ? 6 : b.image;
    tb.idCommand = b.id;
    tb.fsState = static_cast<BYTE>(TBSTATE_ENABLED | (b.hidden ? TBSTATE_HIDDEN : 0));
    tb.fsStyle = b.style;
    buttons.push_back(tb);
  }
  ::SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  ::SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  actions_.BindToolbar(toolbar_);
}

// The three file-properties controls follow the FileProperties1 action's state.
void TMainForm::SyncAliasItems(HMENU menu) {
  const bool enabled = actions_.Find(kFileProperties1)->Enabled();
  for (int id : {kFilePropItem, kPropertyItemP})
    ::EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  ::SendMessageW(toolbar_, TB_ENABLEBUTTON, kPropertyButton, MAKELONG(enabled, 0));
}

void TMainForm::UpdateActionsNow() {
  actions_.UpdateAll();
  if (mainMenu_) {
    actions_.SyncMenu(mainMenu_);
    SyncAliasItems(mainMenu_);
  }
}

void TMainForm::Terminate1Update(ui::Action& action) {
  action.SetEnabled(::GetFocus() == lists_[0] && ListView_GetNextItem(lists_[0], -1, LVNI_FOCUSED) >= 0);
}

void TMainForm::FileProperties1Update(ui::Action& action) {
  HWND focus = ::GetFocus();
  action.SetEnabled(focus == lists_[0] || focus == bottomPanel_.ModulesListView());
}

void TMainForm::BeepOnChange1Execute() {
  ui::Action& beep = *actions_.Find(kBeepOnChange1);
  beep.SetChecked(!beep.Checked());
  ::SendMessageW(toolbar_, TB_CHANGEBITMAP, kBeepOnChange1,
                 beep.Checked() ? report::images::kSoundOn : report::images::kSoundOff);
  UpdateActionsNow();
}

void TMainForm::HotTrackOrInfoTipExecute(int id) {
  ui::Action& action = *actions_.Find(id);
  action.SetChecked(!action.Checked());
  ApplyListOptions();
  UpdateActionsNow();
}

bool TMainForm::HandleShortcut(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  if (msg.hwnd != hwnd() && !::IsChild(hwnd(), msg.hwnd)) return false;
  BYTE modifiers = 0;
  if (::GetKeyState(VK_CONTROL) < 0) modifiers |= FCONTROL;
  if (::GetKeyState(VK_MENU) < 0) modifiers |= FALT;
  if (::GetKeyState(VK_SHIFT) < 0) modifiers |= FSHIFT;
  ui::Action* action = actions_.FindShortcut(modifiers, static_cast<WORD>(msg.wParam));
  // A disabled action leaves the key to the control (Ctrl+C in the hosts editor copies text).
  return action && action->Execute();
}

void TMainForm::ExecuteCommand(int id) {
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
    case kTrayExit:
      ::DestroyWindow(hwnd());
      break;
    default:
      RunCommand(id);
      break;
  }
  UpdateActionsNow();
}

std::wstring TMainForm::ProcessRowText(int column, UINT which) const {
  const int row = ListView_GetNextItem(lists_[0], -1, which);
  if (row < 0) return {};
  wchar_t buffer[1024] = L"";
  ListView_GetItemText(lists_[0], row, column, buffer, 1024);
  return buffer;
}

}  // namespace app
