/*
 * Shows the startup entries from the registry and the startup folders in one list and acts on the
 * selected row from its popup menu. ReloadStartupList reads the entries through ReadStartupEntries
 * and adds them with the shell's system icons and this page's state pictures. Two hidden columns
 * keep the display path and key path, which the panel, the jumps and the deletions read back
 * through Cell. Selecting a row sets which of the paired delete and jump items the menu shows, and
 * OnCommand routes the menu ids to the click handlers.
 */
#include "sysconfig/startup_page.h"

#include <commctrl.h>

#include "errors/app_error.h"
#include "launch/shell_handoffs.h"
#include "logic/startup_rules.h"
#include "platform/folder_api.h"
#include "platform/registry_api.h"
#include "platform/services.h"
#include "platform/shell_exec.h"
#include "process/process_facts.h"
#include "process/version_info.h"
#include "report/list_commands.h"
#include "sysconfig/registry_jump.h"
#include "sysconfig/startup_images.h"
#include "ui/app.h"
#include "ui/bottom_panel.h"
#include "ui/controls.h"
#include "ui/list_view.h"

namespace sysconfig {
namespace {

constexpr int kListId = 30;

struct ColumnSpec {
  const wchar_t* caption;
  int width;
};
// The last two carry what the jump, the panel and deletion read; they stay out of sight.
constexpr ColumnSpec kColumns[] = {{L"名称", 230}, {L"命令", 440}, {L"位置", 150}, {L"", 0}, {L"", 0}};

}  // namespace

StartupPage::StartupPage(ui::PageContext& context, platform::RegistryApi& registry, platform::FolderApi& folders,
                         platform::WindowsApi& windows)
    : ui::Page(context, L"TabSheet3"), registry_(registry), folders_(folders), windows_(windows) {}

StartupPage::~StartupPage() = default;

void StartupPage::CreateControls() {
  // The list shares its image lists: the system's belong to the shell, the state images to us.
  LV = ui::CreateControl(
      WC_LISTVIEWW, L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, 0, 0,
      0, 0, Sheet(), kListId, WS_EX_CLIENTEDGE);
  ui::SetControlName(LV, L"LV");
  ListView_SetExtendedListViewStyleEx(LV, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = kColumns[i].width;
    column.pszText = const_cast<wchar_t*>(kColumns[i].caption);
    column.iSubItem = i;
    ::SendMessageW(LV, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  PriorityImagesList = CreatePriorityImagesList();
  ListView_SetImageList(LV, PriorityImagesList.get(), LVSIL_STATE);
  adapter_ = std::make_unique<ui::ListViewAdapter>(LV);
}

// The list takes part in list commands only while it has the keyboard focus; otherwise this
// returns null.
report::ReportList* StartupPage::FocusedList() { return LV && ::GetFocus() == LV ? adapter_.get() : nullptr; }

void StartupPage::AddRow(const StartupEntry& entry) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
  item.iItem = ListView_GetItemCount(LV);
  item.pszText = const_cast<wchar_t*>(entry.name.c_str());
  item.iImage = entry.icon;
  // State index 0 means no picture, so picture n is stored as n + 1; picture 3, the registry mark,
  // becomes state index 4.
  item.state = INDEXTOSTATEIMAGEMASK(entry.stateImage + 1);
  item.stateMask = LVIS_STATEIMAGEMASK;
  const int row = static_cast<int>(::SendMessageW(LV, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return;
  const std::wstring* cells[] = {&entry.command, &entry.location, &entry.displayPath, &entry.keyPath};
  // A startup-folder row has no key path: its last column stays unset.
  const int count = entry.stateImage == kFolderStateImage ? 3 : 4;
  // The cells go to sub-items 1 to 4: command, location, display path and key path.
  for (int i = 0; i < count; ++i) ListView_SetItemText(LV, row, i + 1, const_cast<wchar_t*>(cells[i]->c_str()));
}

void StartupPage::ReloadStartupList() {
  ui::WaitCursor hourglass;
  platform::Services& services = Context().services;
  // The icons are the system image list's, given to the list as its rows arrive.
  process::AttachSystemImageList(LV, services.processes);
  StartupReaders readers{registry_, folders_, services.shellInfo, services.processes};
  const std::vector<StartupEntry> entries = ReadStartupEntries(readers);
  // Rows are appended without clearing; FullReload is the caller that empties the list first.
  report::ListUpdateScope noDrawing(*adapter_);
  for (const StartupEntry& entry : entries) AddRow(entry);
}

void StartupPage::FullReload() {
  ListView_DeleteAllItems(LV);
  ReloadStartupList();
}

void StartupPage::TabSheet3Show() {
  FullReload();
  // The process tab's picture, rating and links are not part of this tab; the panel starts
  // empty until a row is chosen.
  Context().panel.ShowImage1(false);
  Context().panel.ClearLabels();
}

int StartupPage::SelectedRow() const { return LV ? ListView_GetNextItem(LV, -1, LVNI_SELECTED) : -1; }
int StartupPage::FocusedRow() const { return LV ? ListView_GetNextItem(LV, -1, LVNI_FOCUSED) : -1; }

// A negative row is passed on to the adapter as it is, so callers check the row first.
std::wstring StartupPage::Cell(int row, int column) const { return adapter_->ItemText(row, column); }

void StartupPage::ShowDetails(int row) {
  if (row < 0) return;
  platform::ShellApi& shell = Context().services.shellInfo;
  ui::BottomPanel& panel = Context().panel;
  // CommandPath reduces the command cell to the program file whose icon and version facts are
  // shown.
  const std::wstring path = CommandPath(Cell(row, kCommandColumn));
  panel.ShowImage1(true);
  panel.SetIcon(process::LoadFileIcon(path, false, shell));
  const process::TFileVersionInfo info = process::ReadFileVersionInfo(path, shell);
  // Labels 1, 2 and 4 take the row's name, command and display path; labels 3 and 5 to 8 take the
  // file's version facts.
  panel.SetLabel(1, Cell(row, kNameColumn));
  panel.SetLabel(4, Cell(row, kDisplayPathColumn));
  panel.SetLabel(3, info.CompanyName);
  panel.SetLabel(2, Cell(row, kCommandColumn));
  panel.SetLabel(5, info.FileDescription);
  panel.SetLabel(6, info.FileVersion);
  panel.SetLabel(7, info.LegalCopyRight);
  panel.SetLabel(8, info.ProductName);
}

void StartupPage::LVClick() { ShowDetails(SelectedRow()); }

void StartupPage::LVSelectItem(int row) {
  // A registry row shows the Delete2 and JumpTo1 items, and a folder row shows DeleteItems2 and
  // JumpTo3. Any other location leaves the flags as the last registry or folder row set them.
  if (row >= 0 && ListView_GetItemCount(LV) > 0) {
    switch (logic::StartupRowKindOf(Cell(row, kLocationColumn))) {
      case logic::StartupRowKind::Registry:
        delete2Visible_ = jumpTo1Visible_ = true;
        deleteItems2Visible_ = jumpTo3Visible_ = false;
        break;
      case logic::StartupRowKind::Folder:
        delete2Visible_ = jumpTo1Visible_ = false;
        deleteItems2Visible_ = jumpTo3Visible_ = true;
        break;
      case logic::StartupRowKind::Other:
        break;
    }
  }
  // The details follow the current selection, not the row in the notification, which may be one
  // that just lost its selection.
  ShowDetails(SelectedRow());
}

void StartupPage::LVDblClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  launch::ShowShellProperties(Context().services.shell, Context().owner, CommandPath(Cell(row, kCommandColumn)));
}

void StartupPage::Refresh3Click() { FullReload(); }

void StartupPage::NothingSelectedBox() {
  Context().services.shell.ShowMessage(Context().owner, kNothingSelected, L"Error", MB_ICONERROR | MB_OK);
}

void StartupPage::Delete2Click() {
  const int row = SelectedRow();
  if (row < 0) {
    NothingSelectedBox();
    return;
  }
  const uint32_t root = logic::HiveFromName(Cell(row, kLocationColumn));
  // A location that names no known hive gives 0, and nothing is deleted.
  if (root == 0) return;
  const std::wstring key(logic::KeyPathUnderHive(Cell(row, kKeyPathColumn)));
  // The value is named by the row's name column, under the key path that KeyPathUnderHive derives
  // from the hidden key-path column.
  const platform::RegistryDeleteOutcome outcome = registry_.DeleteValue(root, key, Cell(row, kNameColumn));
  // A key that cannot be opened for writing changes nothing; otherwise the list is read again
  // and shows what the registry now holds.
  if (outcome.result == platform::RegistryDeleteOutcome::Result::KeyNotOpened) return;
  // Any other outcome removes the row and reads the whole list again.
  ListView_DeleteItem(LV, row);
  FullReload();
}

void StartupPage::DeleteItems2Click() {
  const int row = SelectedRow();
  if (row < 0) return;
  // The name is appended to the display path with no separator, so the folder text must already
  // end in one for this to name the file.
  const std::wstring path = Cell(row, kDisplayPathColumn) + Cell(row, kNameColumn);
  // RemoveFile returns 0 on success and a system error code otherwise.
  const uint32_t error = folders_.RemoveFile(path);
  if (error != 0) {
    // The file is still there: its row stays, and the user learns why.
    Context().services.shell.ShowMessage(Context().owner, path + L"\r\n" + errors::SystemErrorText(error),
                                         ui::ApplicationTitle(), MB_ICONERROR | MB_OK);
    return;
  }
  // Only this row goes; the list is not read again.
  ListView_DeleteItem(LV, row);
}

void StartupPage::JumpTo1Click() {
  const int row = SelectedRow();
  if (row < 0) return;
  ui::WaitCursor hourglass;
  // The hourglass covers JumpToRegistryKey, which gets the row's display-path text.
  JumpToRegistryKey(windows_, Cell(row, kDisplayPathColumn));
}

void StartupPage::JumpTo3Click() {
  const int row = SelectedRow();
  if (row < 0) return;
  // For a folder row the display path is the folder, which DeleteItems2Click also builds on; it is
  // opened with the shell's open verb.
  Context().services.shell.Execute(Context().owner, L"open", Cell(row, kDisplayPathColumn), L"", L"", SW_SHOWNORMAL);
}

void StartupPage::Properties1Click() {
  const int row = SelectedRow();
  if (row < 0) return;
  launch::ShowShellProperties(Context().services.shell, Context().owner, CommandPath(Cell(row, kCommandColumn)));
}

void StartupPage::OpenContain1Click() {
  const int row = SelectedRow();
  if (row < 0) {
    NothingSelectedBox();
    return;
  }
  launch::OpenContainingFolder(Context().services.shell, Context().owner, CommandPath(Cell(row, kCommandColumn)));
}

void StartupPage::ScanFile2Click() {
  // Upload takes the focused row and gives the list as the owner, while the other file commands
  // use the selected row and the main window.
  const int row = FocusedRow();
  if (row < 0) return;
  launch::SendToUploader(Context().services.shell, LV, CommandPath(Cell(row, kCommandColumn)));
}

void StartupPage::HtmlReport2Click() { report::HtmlReport(Context().services.shell, Context().owner, LV); }

bool StartupPage::OnCommand(int id) {
  switch (id) {
    case kDelete2:
      Delete2Click();
      return true;
    case kDeleteItems2:
      DeleteItems2Click();
      return true;
    case kJumpTo1:
      JumpTo1Click();
      return true;
    case kJumpTo3:
      JumpTo3Click();
      return true;
    case kProperties1:
      Properties1Click();
      return true;
    case kOpenContain1:
      OpenContain1Click();
      return true;
    case kScanFile2:
      ScanFile2Click();
      return true;
    case kRefresh3:
      Refresh3Click();
      return true;
    case kHtmlReport2:
      HtmlReport2Click();
      return true;
  }
  // Other ids return false, so the caller can handle them.
  return false;
}

std::vector<ui::MenuItem> StartupPage::PopupMenu1() const {
  auto item = [](const wchar_t* name, int id, const wchar_t* caption, bool visible = true) {
    ui::MenuItem m;
    m.name = name;
    m.id = id;
    m.caption = caption;
    m.visible = visible;
    return m;
  };
  // Both delete items share one caption, and so do both jump items; the flags set in LVSelectItem
  // decide which item of each pair appears.
  return {item(L"Delete2", kDelete2, L"删除项目", delete2Visible_),
          item(L"DeleteItems2", kDeleteItems2, L"删除项目", deleteItems2Visible_),
          item(L"JumpTo1", kJumpTo1, L"跳转到注册表", jumpTo1Visible_),
          item(L"JumpTo3", kJumpTo3, L"跳转到注册表", jumpTo3Visible_),
          ui::MenuItem::Separator(),
          item(L"Properties1", kProperties1, L"属性"),
          item(L"OpenContain1", kOpenContain1, L"打开文件夹"),
          item(L"ScanFile2", kScanFile2, L"上传到VirusTotal扫描病毒"),
          ui::MenuItem::Separator(),
          item(L"Refresh3", kRefresh3, L"刷新"),
          item(L"HtmlReport2", kHtmlReport2, L"保存报告")};
}

void StartupPage::OnContextMenu(HWND from, POINT at) {
  if (from != LV) return;
  // (-1, -1) marks a menu asked for from the keyboard.
  if (at.x == -1 && at.y == -1) {
    // From the keyboard: under the focused row, or at the list's corner.
    RECT r{};
    const int row = FocusedRow();
    if (row < 0 || !ListView_GetItemRect(LV, row, &r, LVIR_LABEL)) r = RECT{0, 0, 0, 0};
    at = POINT{r.left, r.bottom};
    ::ClientToScreen(LV, &at);
  }
  platform::UniqueMenu menu(ui::BuildMenu(PopupMenu1(), Context().actions, true));
  const int chosen = static_cast<int>(
      ::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, Sheet(), nullptr));
  if (chosen != 0) OnCommand(chosen);
}

LRESULT StartupPage::OnNotify(NMHDR* header) {
  if (header->hwndFrom != LV) return 0;
  switch (header->code) {
    case NM_CLICK:
      LVClick();
      break;
    case NM_DBLCLK:
      LVDblClick();
      break;
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
      // The XOR catches both gaining and losing the selection, so LVSelectItem also runs when a
      // row is deselected.
      if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) &&
          !ui::SelectionEventsSuppressed(LV))
        LVSelectItem(change->iItem);
      break;
    }
  }
  return 0;
}

}  // namespace sysconfig
