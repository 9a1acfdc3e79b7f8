// The tab "启动管理": the autostart entries of the registry and the startup folders in the list
// LV, their details in the bottom panel, deletion, the jump into the registry editor.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/unique_handle.h"
#include "sysconfig/startup_source.h"
#include "ui/menu.h"
#include "ui/page.h"

namespace platform {
class FolderApi;
class RegistryApi;
class WindowsApi;
}  // namespace platform
namespace ui {
class ListViewAdapter;
}

namespace sysconfig {

// Items of PopupMenu1; the page runs them itself (the menu returns its choice to the page).
enum StartupCommand : int {
  kDelete2 = 3100,
  kDeleteItems2,
  kJumpTo1,
  kJumpTo3,
  kProperties1,
  kOpenContain1,
  kScanFile2,
  kRefresh3,
  kHtmlReport2,
};

inline constexpr wchar_t kNothingSelected[] = L"没有选择要删除的项目！！！";

class StartupPage final : public ui::Page {
 public:
  // Columns of LV.
  enum Column : int { kNameColumn = 0, kCommandColumn, kLocationColumn, kDisplayPathColumn, kKeyPathColumn };

  StartupPage(ui::PageContext& context, platform::RegistryApi& registry, platform::FolderApi& folders,
              platform::WindowsApi& windows);
  ~StartupPage() override;

  ui::PanelMode Panel() const override { return ui::PanelMode::Shown; }
  report::ReportList* FocusedList() override;
  HWND DefaultFocus() const override { return LV; }
  bool OnCommand(int id) override;

  HWND List() const { return LV; }

  // Clears nothing: appends every source of a full reload to LV.
  void ReloadStartupList();

  void TabSheet3Show();
  void LVClick();
  void LVSelectItem(int row);
  void LVDblClick();
  void Refresh3Click();
  void Delete2Click();
  void DeleteItems2Click();
  void JumpTo1Click();
  void JumpTo3Click();
  void Properties1Click();
  void OpenContain1Click();
  void ScanFile2Click();
  void HtmlReport2Click();

  // PopupMenu1 as it shows now (the four delete and jump items keep the visibility the last
  // selection change gave them).
  std::vector<ui::MenuItem> PopupMenu1() const;

 protected:
  void CreateControls() override;
  void OnShow() override { TabSheet3Show(); }
  LRESULT OnNotify(NMHDR* header) override;
  void OnContextMenu(HWND from, POINT at) override;

 private:
  void AddRow(const StartupEntry& entry);
  // Clears LV and reads every source again.
  void FullReload();
  // The selected (or focused) row, -1 when none.
  int SelectedRow() const;
  int FocusedRow() const;
  std::wstring Cell(int row, int column) const;
  void ShowDetails(int row);
  void NothingSelectedBox();

  platform::RegistryApi& registry_;
  platform::FolderApi& folders_;
  platform::WindowsApi& windows_;
  HWND LV = nullptr;
  std::unique_ptr<ui::ListViewAdapter> adapter_;
  platform::UniqueImageList PriorityImagesList;
  bool delete2Visible_ = true, deleteItems2Visible_ = false, jumpTo1Visible_ = true, jumpTo3Visible_ = false;
};

}  // namespace sysconfig
