// What the services and drivers tabs share: a five-column list of the service manager's entries
// with state pictures, the popup menu's commands, and the column sort whose state both lists
// share with the loaded-DLL list.
#pragma once
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/unique_handle.h"
#include "sysconfig/service_control.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/page.h"

namespace platform {
class ServiceApi;
}

namespace sysconfig {

// The popup menu's commands; the menu returns them to the page that shows it.
enum ServiceMenuCommand : int {
  kStopServiceCommand = 4201,
  kStartServiceCommand,
  kDeleteServiceCommand,
  kDisableServiceCommand,
  kContainingFolderCommand,
  kFilePropertiesCommand,
  kScanFileCommand,
  kHtmlReportCommand,
};

// The column captions; the widths differ per list.
inline constexpr std::array<const wchar_t*, 5> kServiceColumnCaptions = {L"服务名称", L"说明", L"服务类型", L"状态",
                                                                         L"路径"};
inline constexpr int kPathColumn = 4;
inline constexpr int kNameColumn = 0;

struct ServiceListLayout {
  const wchar_t* listName;  // the list control's name
  int listId;
  std::array<int, 5> widths;
  ServiceListKind kind;
  // The popup items' names, in menu order (stop, start, delete, disable, folder, properties,
  // upload, report).
  std::array<const wchar_t*, 8> menuNames;
};

class ServiceListPage : public ui::Page {
 public:
  ServiceListPage(ui::PageContext& context, std::wstring sheetName, platform::ServiceApi& api,
                  const ServiceListLayout& layout);
  ~ServiceListPage() override;

  HWND List() const { return list_; }
  report::ReportList* FocusedList() override;
  HWND DefaultFocus() const override { return list_; }

  // The popup menu as shown: captions, item names and command ids.
  std::vector<ui::MenuItem> PopupMenuItems() const;

 protected:
  void CreateControls() override;
  LRESULT OnNotify(NMHDR* header) override;
  void OnContextMenu(HWND from, POINT at) override;

  // Clears the list and fills it from the manager (with the hourglass).
  void ClearAndLoad();
  // The file a row stands for (the command path of a service, the driver's file).
  virtual std::wstring RowFilePath(int row) const = 0;
  // The small icon of a new row.
  virtual int RowIcon(const ServiceRow& row) = 0;
  // The list got its columns; set its image lists.
  virtual void AttachImages() = 0;
  // The list's events.
  virtual void ListClick() {}
  virtual void ListSelectItem() {}
  virtual void ListColumnClick(int column) = 0;

  // The menu commands. Start, stop, delete, disable and upload act on the focused row; folder
  // and properties on the selected row. Without such a row nothing happens.
  void StopFocused();
  void StartFocused();
  void DeleteFocused();
  void DisableFocused();
  void OpenFolderOfSelected();
  void PropertiesOfSelected();
  void UploadFocused();
  void WriteReport();
  void SortBySharedRule(int column);

  std::wstring Cell(int row, int column) const;
  int FocusedRow() const;
  int SelectedRow() const;

  platform::ServiceApi& api_;
  const ServiceListLayout& layout_;
  HWND list_ = nullptr;
  platform::UniqueImageList imageList2_;  // ImageList2

 private:
  void AddRow(const ServiceRow& row);
  std::unique_ptr<ui::ListViewAdapter> adapter_;
};

}  // namespace sysconfig
