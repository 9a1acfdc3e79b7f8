/*
 * Builds and drives the list that the services and drivers tabs share. CreateControls makes the
 * five columns and the state pictures, and ClearAndLoad fills the rows from ReadServiceRows.
 * OnNotify and OnContextMenu turn list events and popup choices into the virtual hooks and the
 * OnCommand that the derived page supplies. The menu actions read the service name from the first
 * column of the focused or selected row. Start and stop reload the whole list afterwards, so the
 * state column and picture show the manager's new state.
 */
#include "sysconfig/service_list_page.h"

#include <commctrl.h>

#include "launch/shell_handoffs.h"
#include "logic/sysconfig_service_names.h"
#include "platform/services.h"
#include "report/list_commands.h"
#include "sysconfig/service_images.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace sysconfig {

ServiceListPage::ServiceListPage(ui::PageContext& context, std::wstring sheetName, platform::ServiceApi& api,
                                 const ServiceListLayout& layout)
    : Page(context, std::move(sheetName)), api_(api), layout_(layout) {}

// The list goes before the image list it borrows.
ServiceListPage::~ServiceListPage() { Destroy(); }

void ServiceListPage::CreateControls() {
  list_ = ui::CreateReportListView(Sheet(), layout_.listId, layout_.listName);
  // One row at a time; the image lists are the shell's and the page's, not the list's.
  ::SetWindowLongPtrW(list_, GWL_STYLE, ::GetWindowLongPtrW(list_, GWL_STYLE) | LVS_SINGLESEL | LVS_SHAREIMAGELISTS);
  for (int i = 0; i < static_cast<int>(kServiceColumnCaptions.size()); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = layout_.widths[i];
    column.pszText = const_cast<wchar_t*>(kServiceColumnCaptions[i]);
    column.iSubItem = i;
    ::SendMessageW(list_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  // The page owns imageList2_, and LVS_SHAREIMAGELISTS set above means the list only borrows it.
  // AttachImages runs after it, so the derived page can add its small-icon list.
  imageList2_ = CreateServiceImageList();
  ListView_SetImageList(list_, imageList2_.get(), LVSIL_STATE);
  AttachImages();
  // The adapter is made last; Cell and FocusedList go through it, so they need CreateControls to
  // have run.
  adapter_ = std::make_unique<ui::ListViewAdapter>(list_);
}

report::ReportList* ServiceListPage::FocusedList() { return ui::FocusedAdapter(adapter_.get()); }

void ServiceListPage::ClearAndLoad() {
  ui::WaitCursor hourglass;
  // Rows are removed before the manager is read, so a failed read leaves the list empty.
  ListView_DeleteAllItems(list_);
  const std::vector<ServiceRow> rows = ReadServiceRows(api_, layout_.kind);
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  // Redraw stays off while the rows are added one by one; the invalidate after it is turned back
  // on repaints everything at once.
  for (const ServiceRow& row : rows) AddRow(row);
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

void ServiceListPage::AddRow(const ServiceRow& row) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
  // Inserting at the current count appends the row, which keeps the manager's order.
  item.iItem = ListView_GetItemCount(list_);
  item.pszText = const_cast<wchar_t*>(row.name.c_str());
  item.iImage = RowIcon(row);
  // The state picture follows the state text: one for stopped rows, one for running rows, none
  // for rows on their way.
  const int picture = ServiceStateImage(row.stateName);
  // State image index 0 means no picture, so picture n is stored as n + 1. A stopped row (picture
  // 0) gets state index 1, the first image of imageList2_.
  item.state = picture >= 0 ? INDEXTOSTATEIMAGEMASK(picture + 1) : 0;
  item.stateMask = LVIS_STATEIMAGEMASK;
  const int index = static_cast<int>(::SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  // When the insert fails, the row is dropped without its other cells.
  if (index < 0) return;
  const std::wstring* cells[] = {&row.displayName, &row.typeName, &row.stateName, &row.imagePath};
  // Entries 0 to 3 of the array go to sub-items 1 to 4; sub-item 0 is the name set by the insert.
  for (int i = 0; i < 4; ++i) ListView_SetItemText(list_, index, i + 1, const_cast<wchar_t*>(cells[i]->c_str()));
}

LRESULT ServiceListPage::OnNotify(NMHDR* header) {
  if (header->hwndFrom != list_) return 0;
  switch (header->code) {
    case NM_CLICK:
      ListClick();
      break;
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      // Only a change into the selected state counts; losing the selection raises no
      // ListSelectItem.
      const bool nowSelected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
      if ((change->uChanged & LVIF_STATE) && nowSelected && !ui::SelectionEventsSuppressed(list_)) ListSelectItem();
      break;
    }
    case LVN_COLUMNCLICK:
      ListColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      break;
  }
  return 0;
}

std::vector<ui::MenuItem> ServiceListPage::PopupMenuItems() const {
  auto item = [this](int index, const wchar_t* caption, int id) {
    ui::MenuItem m;
    m.name = layout_.menuNames[index];
    m.caption = caption;
    m.id = id;
    return m;
  };
  return {item(0, L"停止服务", kStopServiceCommand),
          item(1, L"启动服务", kStartServiceCommand),
          ui::MenuItem::Separator(),
          item(2, L"删除", kDeleteServiceCommand),
          item(3, L"禁用", kDisableServiceCommand),
          ui::MenuItem::Separator(),
          item(4, L"打开文件夹", kContainingFolderCommand),
          item(5, L"文件属性", kFilePropertiesCommand),
          item(6, L"上传到VirusTotal扫描病毒", kScanFileCommand),
          ui::MenuItem::Separator(),
          item(7, L"保存报告", kHtmlReportCommand)};
}

void ServiceListPage::OnContextMenu(HWND from, POINT at) {
  if (from != list_) return;
  // (-1, -1) is what Windows sends when the menu is asked for from the keyboard.
  if (at.x == -1 && at.y == -1) {
    // From the keyboard: under the focused row, or at the list's corner.
    RECT r{};
    const int row = FocusedRow();
    if (row < 0 || !ListView_GetItemRect(list_, row, &r, LVIR_LABEL)) ::SetRectEmpty(&r);
    at = {r.left, r.bottom};
    ::ClientToScreen(list_, &at);
  }
  platform::UniqueMenu menu(ui::BuildMenu(PopupMenuItems(), Context().actions, true));
  // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed. TPM_NONOTIFY keeps the
  // menu from sending that id, so the choice reaches the page only through the OnCommand call
  // below.
  const int command =
      ::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, Sheet(), nullptr);
  if (command != 0) OnCommand(command);
}

std::wstring ServiceListPage::Cell(int row, int column) const {
  return row < 0 ? std::wstring() : adapter_->ItemText(row, column);
}

int ServiceListPage::FocusedRow() const { return list_ ? ListView_GetNextItem(list_, -1, LVNI_FOCUSED) : -1; }
int ServiceListPage::SelectedRow() const { return list_ ? ListView_GetNextItem(list_, -1, LVNI_SELECTED) : -1; }

void ServiceListPage::StopFocused() {
  const int row = FocusedRow();
  if (row < 0) return;
  ui::WaitCursor hourglass;
  // The result is not checked: the reload below runs either way and shows whatever state the
  // manager now reports.
  StopServiceAndWait(api_, Cell(row, kNameColumn));
  ClearAndLoad();
}

void ServiceListPage::StartFocused() {
  const int row = FocusedRow();
  if (row < 0) return;
  ui::WaitCursor hourglass;
  StartServiceAndWait(api_, Cell(row, kNameColumn));
  ClearAndLoad();
}

void ServiceListPage::DeleteFocused() {
  const int row = FocusedRow();
  // Delete and disable do not reload, so the row keeps its old cells until the next load.
  if (row >= 0) DeleteServiceByName(api_, Cell(row, kNameColumn));
}

void ServiceListPage::DisableFocused() {
  const int row = FocusedRow();
  if (row >= 0) DisableServiceByName(api_, Cell(row, kNameColumn));
}

void ServiceListPage::OpenFolderOfSelected() {
  const int row = SelectedRow();
  // Folder and properties take the selected row, while upload takes the focused one. RowFilePath
  // turns the row into a file path in the derived page's own way.
  if (row >= 0) launch::OpenContainingFolder(Context().services.shell, list_, RowFilePath(row));
}

void ServiceListPage::PropertiesOfSelected() {
  const int row = SelectedRow();
  if (row >= 0) launch::ShowShellProperties(Context().services.shell, list_, RowFilePath(row));
}

void ServiceListPage::UploadFocused() {
  const int row = FocusedRow();
  if (row >= 0) launch::SendToUploader(Context().services.shell, list_, RowFilePath(row));
}

void ServiceListPage::WriteReport() { report::HtmlReport(Context().services.shell, Context().owner, list_); }

void ServiceListPage::SortBySharedRule(int column) { report::SortBySharedRule(list_, column); }

}  // namespace sysconfig
