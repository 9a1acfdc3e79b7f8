/*
 * The applications tab: a single-select list of top-level application windows with title, handle,
 * class, process id and program path, refreshed every second by a TAppInfo while the tab is shown.
 * After each refresh AppInfoAfterUpdate rebuilds every row, stores the row's collection index in
 * its lParam and reselects the first row whose title matches the previous selection. The context
 * menu ends the window's whole process, or hides, minimises or maximises the window found through
 * SelectedItem. CreateControls must run before TabSheet1Show or TabSheet1Hide, which use appInfo_
 * without a check.
 */
#include "sysconfig/app_windows_page.h"

#include <commctrl.h>

#include <vector>

#include "logic/appwin_rules.h"
#include "platform/process_api.h"
#include "platform/services.h"
#include "platform/top_windows_api.h"
#include "process/process_facts.h"
#include "ui/command_ids.h"
#include "ui/controls.h"

namespace sysconfig {
namespace {

// Inserts the column at position index with the given caption and width in pixels.
void AddColumn(HWND list, int index, const wchar_t* caption, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = const_cast<wchar_t*>(caption);
  column.cx = width;
  column.iSubItem = index;
  ::SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

void SetSubItem(HWND list, int row, int column, const std::wstring& text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

AppWindowsPage::AppWindowsPage(ui::PageContext& context) : Page(context, L"TabSheet2") {
  // The default box is the system MessageBoxW; the field can be replaced, for instance to answer
  // it in tests.
  messageBox = [](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
  };
}

AppWindowsPage::~AppWindowsPage() {
  // The tracker's events point into this page.
  if (appInfo_) {
    // Deactivating first kills the timer so no refresh starts during teardown.
    appInfo_->SetActive(false);
    appInfo_->OnBeforeUpdateList = nullptr;
    appInfo_->OnAfterUpdateList = nullptr;
  }
}

void AppWindowsPage::CreateControls() {
  listView1_ = ui::CreateReportListView(Sheet(), ui::ids::kListView1Id, L"ListView1");
  ::SetWindowLongPtrW(listView1_, GWL_STYLE, ::GetWindowLongPtrW(listView1_, GWL_STYLE) | LVS_SINGLESEL);
  AddColumn(listView1_, 0, L"标题", 180);
  AddColumn(listView1_, 1, L"句柄", 60);
  AddColumn(listView1_, 2, L"类", 110);
  AddColumn(listView1_, 3, L"进程ID", 80);
  AddColumn(listView1_, 4, L"路径", 330);
  // The system image list is attached so the iImage values from SystemIconIndex show as the
  // programs' icons.
  process::AttachSystemImageList(listView1_, Context().services.processes);
  adapter_ = std::make_unique<ui::ListViewAdapter>(listView1_);

  appInfo_ = std::make_unique<TAppInfo>(Context().services.topWindows, Context().services.processes);
  appInfo_->SetUpdateInterval(1000);
  appInfo_->OnBeforeUpdateList = [this](TAppInfo& sender, bool& cancel) { AppInfoBeforeUpdate(sender, cancel); };
  appInfo_->OnAfterUpdateList = [this](TAppInfo& sender) { AppInfoAfterUpdate(sender); };

  popupMenu4_.reset(::CreatePopupMenu());
  ::AppendMenuW(popupMenu4_.get(), MF_STRING, kClose1, L"关闭");
  ::AppendMenuW(popupMenu4_.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(popupMenu4_.get(), MF_STRING, kHidden1, L"隐藏");
  ::AppendMenuW(popupMenu4_.get(), MF_STRING, kMaximized1, L"最小化");
  ::AppendMenuW(popupMenu4_.get(), MF_STRING, kMaximized2, L"最大化");
}

// Showing the tab starts the timer and fills the list at once.
void AppWindowsPage::TabSheet1Show() { appInfo_->SetActive(true); }

void AppWindowsPage::TabSheet1Hide() { appInfo_->SetActive(false); }

// Never cancels, so every refresh goes ahead.
void AppWindowsPage::AppInfoBeforeUpdate(TAppInfo&, bool&) {}

void AppWindowsPage::AppInfoAfterUpdate(TAppInfo& sender) {
  // 1. The selected row's title, to select it again afterwards.
  std::optional<std::wstring> selected;
  // The selection is kept by title, not row, because all rows are deleted and inserted again.
  if (const int row = ListView_GetNextItem(listView1_, -1, LVNI_SELECTED); row >= 0)
    selected = adapter_->ItemText(row, 0);

  // 2. The rows anew, in the collection's order.
  TAppWindowCollection& windows = sender.Windows();
  std::vector<std::wstring> titles;
  {
    // Selection events and drawing stay off while the rows are rebuilt; the invalidate after the
    // scope repaints once.
    ui::SuppressSelectionEvents quiet(listView1_);
    ::SendMessageW(listView1_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(listView1_);
    for (int i = 0; i < windows.Count(); ++i) {
      TWindowItem& w = windows[i];
      // For a window not carried over from the last refresh this takes a module snapshot; the path
      // then stays in the item.
      const std::wstring& path = w.ProgramPath(sender.Processes());
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
      item.iItem = i;
      item.pszText = const_cast<wchar_t*>(w.title.c_str());
      // The index is valid only until the next refresh rebuilds the collection.
      item.lParam = i;  // the row's window item
      item.iImage = process::SystemIconIndex(path, Context().services.processes);
      // The returned row, not i, is used for the sub-items, since the list decides where the item
      // lands.
      const int row = static_cast<int>(::SendMessageW(listView1_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      // The handle is shown in decimal: 0x1A2B appears as "6699".
      SetSubItem(listView1_, row, 1, std::to_wstring(static_cast<uintptr_t>(w.handle)));
      SetSubItem(listView1_, row, 2, w.className);
      SetSubItem(listView1_, row, 3, std::to_wstring(w.processId));
      SetSubItem(listView1_, row, 4, path);
      titles.push_back(w.title);
    }

    // 3. The first row with exactly that title, if any.
    const int again = logic::FindTitle(titles, selected ? &*selected : nullptr);
    if (again >= 0) {
      ListView_SetItemState(listView1_, again, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    ::SendMessageW(listView1_, WM_SETREDRAW, TRUE, 0);
  }
  ::InvalidateRect(listView1_, nullptr, TRUE);
}

TWindowItem* AppWindowsPage::SelectedItem() {
  const int row = ListView_GetNextItem(listView1_, -1, LVNI_SELECTED);
  if (row < 0) return nullptr;
  // The range check guards against an index left from an earlier collection.
  const intptr_t index = adapter_->Data(row);
  TAppWindowCollection& windows = appInfo_->Windows();
  if (index < 0 || index >= windows.Count()) return nullptr;
  return &windows[static_cast<int>(index)];
}

void AppWindowsPage::Close1Click() {
  const int row = ListView_GetNextItem(listView1_, -1, LVNI_SELECTED);
  if (row < 0) return;
  platform::ProcessApi& processes = Context().services.processes;
  // The debug privilege is turned on before the kill attempt; nothing here turns it off.
  processes.SetPrivilege(platform::kDebugPrivilege, true);
  const std::wstring title = adapter_->ItemText(row, 0);
  // The id comes from the row's text; text std::stoul cannot parse, or zero, leads to the "was not
  // Closed" message.
  const std::wstring pidText = adapter_->ItemText(row, 3);
  uint32_t pid = 0;
  try {
    pid = static_cast<uint32_t>(std::stoul(pidText));
  } catch (const std::exception&) {
    pid = 0;
  }
  // This ends the whole owning process, not just the window.
  const bool closed = pid != 0 && process::KillProcessQuietly(pid, processes);
  if (closed)
    messageBox(Context().owner, title + L" successfully Closed", L"Success", MB_OK | MB_ICONINFORMATION);
  else
    messageBox(Context().owner, title + L" was not Closed", L"Failed", MB_OK | MB_ICONWARNING);
}

void AppWindowsPage::ShowSelectedWindow(int command) {
  const TWindowItem* item = SelectedItem();
  if (!item) return;
  // Only the row's own window, and only while it is still that program's window.
  platform::TopWindowsApi& windows = Context().services.topWindows;
  // IsSameWindow guards against the handle having gone to another program's window since the last
  // refresh.
  if (windows.IsSameWindow(item->handle, item->processId)) windows.Show(item->handle, command);
}

void AppWindowsPage::Hidden1Click() { ShowSelectedWindow(SW_HIDE); }
void AppWindowsPage::Maximized1Click() { ShowSelectedWindow(SW_MINIMIZE); }
void AppWindowsPage::Maximized2Click() { ShowSelectedWindow(SW_SHOWMAXIMIZED); }

// Only while this list has the keyboard focus do the copy and save commands get an adapter;
// otherwise null.
report::ReportList* AppWindowsPage::FocusedList() { return ::GetFocus() == listView1_ ? adapter_.get() : nullptr; }

bool AppWindowsPage::OnCommand(int id) {
  switch (id) {
    case kClose1:
      Close1Click();
      return true;
    case kHidden1:
      Hidden1Click();
      return true;
    case kMaximized1:
      Maximized1Click();
      return true;
    case kMaximized2:
      Maximized2Click();
      return true;
  }
  // False tells the caller the id is not this page's command.
  return false;
}

void AppWindowsPage::OnContextMenu(HWND from, POINT at) {
  if (from != listView1_) return;
  // (-1, -1) means the menu was asked for from the keyboard; it opens 8 pixels into the selected
  // row's label, or into the client area when no row is selected.
  if (at.x == -1 && at.y == -1) {
    RECT r{};
    const int row = ListView_GetNextItem(listView1_, -1, LVNI_SELECTED);
    if (row < 0 || !ListView_GetItemRect(listView1_, row, &r, LVIR_LABEL)) ::GetClientRect(listView1_, &r);
    at = {r.left + 8, r.top + 8};
    ::ClientToScreen(listView1_, &at);
  }
  // TPM_RETURNCMD returns the chosen id, or 0 when dismissed, instead of posting WM_COMMAND.
  const int id = static_cast<int>(
      ::TrackPopupMenu(popupMenu4_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Sheet(), nullptr));
  if (id != 0) OnCommand(id);
}

}  // namespace sysconfig
