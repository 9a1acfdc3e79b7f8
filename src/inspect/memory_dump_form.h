// The memory map window: the regions of one process as a tree of allocations and modules and
// an on-demand region list, with an on-demand dump of the selected region in bytes or as text,
// and the region's bytes saved to a file.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inspect/split_bars.h"
#include "inspect/view_form.h"
#include "logic/memory_dump.h"
#include "logic/memory_names.h"
#include "logic/memory_regions.h"
#include "platform/unique_handle.h"
#include "report/save_dialog.h"
#include "ui/owner_data_list.h"

namespace platform {
class MemoryApi;
class ProcessApi;
class ProcessMemory;
class ShellExecApi;
}  // namespace platform

namespace inspect {

class TMemoryDumpForm final : public TViewForm {
 public:
  enum Command : int { kViewAsText1 = kFirstOwnCommand, kSaveData1 };

  // dialogs asks where a list or a region's bytes are saved.
  TMemoryDumpForm(platform::ProcessApi& processes, platform::MemoryApi& memory, ViewRegistry* views,
                  platform::ShellExecApi& dialogs);
  ~TMemoryDumpForm() override;

  // Binds the window to a process: caption, then Refresh. Errors of Refresh reach the caller.
  void OpenOnProcess(uint32_t processId, const std::wstring& processName);

  // Controls, named as the user knows them.
  HWND MemoryTreeView = nullptr;
  ui::OwnerDataList* PagesListView = nullptr;
  ui::OwnerDataList* DumpListView = nullptr;
  report::FileSaveDialog SaveDataDialog;

  using TViewForm::Status;  // the status bar, read by tests and the status texts
  const std::vector<logic::RegionRecord>& Regions() const { return regions_; }
  const std::vector<logic::ModuleName>& ModuleNames() const { return moduleNames_; }
  uint32_t BytesPerRow() const { return logic::BytesPerRow(mode_); }

  // Handlers.
  void Refresh1Execute() override;
  void LoadModuleNames();
  void WalkRegions();
  void FillRegionViews();
  void ApplyDumpMode();
  void PagesListViewData(int row, ui::RowTexts& out);
  void DumpListViewData(int row, ui::RowTexts& out);
  void PagesListViewSelectItem(int row);
  LRESULT PagesListViewCustomDrawItem(NMLVCUSTOMDRAW& draw);
  void MemoryTreeViewChange(const NMTREEVIEWW& change);
  void ViewAsText1Execute();
  void SaveData1Update(ui::Action& action);
  void SaveData1Execute();
  void FormCreate();
  void FormDestroy();

  report::ReportList* ViewList(HWND control) override;

 protected:
  void CreateControls() override;
  void LayoutClient(const RECT& area) override;
  LRESULT OnNotify(NMHDR* header) override;
  void OnContextMenu(HWND from, POINT at) override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void FormClose() override;

 private:
  HTREEITEM AddNode(HTREEITEM parent, const std::wstring& text, int image, LPARAM data);
  void ClearRegionViews();

  platform::ProcessApi& processes_;
  platform::MemoryApi& memory_;
  platform::ShellExecApi& saveDialogs_;
  uint32_t processId_ = 0;
  std::wstring processName_;
  std::unique_ptr<platform::ProcessMemory> processHandle_;
  std::vector<logic::RegionRecord> regions_;
  std::vector<logic::ModuleName> moduleNames_;
  logic::DumpMode mode_ = logic::DumpMode::Bytes;
  std::wstring separator_;
  std::unique_ptr<ui::OwnerDataList> pages_;
  std::unique_ptr<ui::OwnerDataList> dump_;
  platform::UniqueFont dumpFont_;
  SplitBars bars_{105, 183};
};

}  // namespace inspect
