// The heap walk window: the heaps of one process, the blocks of the selected heap as an
// on-demand list (the walk polls Esc every 200 blocks), and the selected block's bytes as text.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inspect/split_bars.h"
#include "inspect/view_form.h"
#include "logic/heap_walk.h"
#include "platform/unique_handle.h"
#include "ui/owner_data_list.h"

namespace platform {
class MemoryApi;
class ShellExecApi;
}  // namespace platform

namespace inspect {

class THeapDumpForm final : public TViewForm {
 public:
  // dialogs asks where the list is saved.
  THeapDumpForm(platform::MemoryApi& memory, ViewRegistry* views, platform::ShellExecApi& dialogs);
  ~THeapDumpForm() override;

  // Binds the window to a process and posts the fill; the heaps are listed once the window has
  // been shown and painted.
  void OpenOnProcess(uint32_t processId, const std::wstring& processName);

  // Controls, named as the user knows them.
  HWND HeapListView = nullptr;
  ui::OwnerDataList* HeapEntryListView = nullptr;
  HWND HeapEntryMemo = nullptr;

  using TViewForm::Status;  // the status bar, read by tests and the status texts
  const std::vector<logic::HeapBlock>& Blocks() const { return blocks_; }
  const logic::HeapTotals& Totals() const { return totals_; }

  // Handlers.
  void FillHeapList();
  void FillHeapEntries(uint32_t heapId);
  void ShowHeapBlock(int row);
  void UpdateHeapStatus();
  void Refresh1Execute() override;
  void HeapListViewSelectItem(int row);
  void HeapEntryListViewSelectItem(int row);
  void HeapEntryListViewData(int row, ui::RowTexts& out);
  void HeapListViewColumnClick(int column);
  void StatusBarResize();

  report::ReportList* ViewList(HWND control) override;

 protected:
  void CreateControls() override;
  void FillView() override { FillHeapList(); }
  void LayoutClient(const RECT& area) override;
  LRESULT OnNotify(NMHDR* header) override;
  void OnContextMenu(HWND from, POINT at) override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void ClearBlocks();
  void WriteHeapStatus(size_t blockCount, const logic::HeapTotals& totals);

  platform::MemoryApi& memory_;
  uint32_t processId_ = 0;
  std::wstring processName_;
  std::vector<logic::HeapBlock> blocks_;
  logic::HeapTotals totals_;
  std::wstring separator_;
  std::unique_ptr<ui::OwnerDataList> entries_;
  platform::UniqueFont boldFont_;
  SplitBars bars_{137, 50};
};

}  // namespace inspect
