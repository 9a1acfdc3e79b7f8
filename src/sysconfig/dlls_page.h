// The tab "加载的DLL": every module file loaded by any process, once per file, with its use and
// relocation counts; rebuilt when the tab is shown and on "刷新".
#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "inspect/module_census_source.h"
#include "platform/unique_handle.h"
#include "ui/list_view.h"
#include "ui/page.h"

namespace sysconfig {

class DllsPage final : public ui::Page {
 public:
  // PopupMenu5's items.
  enum Command : int {
    kRefresh2 = 1601,
    kOpenContainingFolder1,
    kProperties2,
    kUploadToVirusScanner1,
    kHtmlReport5,
  };

  explicit DllsPage(ui::PageContext& context);
  ~DllsPage() override;

  HWND ListView2 = nullptr;
  // The image-base reader of the build (default: TGlobalModule::ReadImageBase); for tests.
  inspect::ImageBaseReader imageBaseReader;
  int LastImageBaseReads() const { return lastReads_; }

  void LoadLoadedDllList();
  void Refresh2Click();
  void OpenContainingFolder1Click();
  void Properties2Click();
  void UploadToVirusScanner1Click();
  void HtmlReport5Click();
  void ListView2ColumnClick(int column);

  ui::PanelMode Panel() const override { return ui::PanelMode::Hidden; }
  report::ReportList* FocusedList() override;
  HWND DefaultFocus() const override { return ListView2; }
  bool OnCommand(int id) override;

 protected:
  void CreateControls() override;
  void OnShow() override { TabSheet6Show(); }
  LRESULT OnNotify(NMHDR* header) override;
  void OnContextMenu(HWND from, POINT at) override;

 private:
  void TabSheet6Show();
  // Column 4 ("文件名称") of the selected row, or of the focused one; empty without one.
  std::wstring SelectedPath() const;
  std::wstring FocusedPath() const;

  platform::UniqueImageList ImageList3;
  std::optional<ui::ListViewAdapter> adapter_;
  int lastReads_ = 0;
};

}  // namespace sysconfig
