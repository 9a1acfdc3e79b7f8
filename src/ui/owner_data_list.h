// A list view whose rows live in the program (LVS_OWNERDATA): the control asks for the rows it
// draws, and copy, save and find read the same rows from the source instead of the control.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "logic/report_list.h"
#include "ui/list_view.h"

namespace ui {

// One row as the source produces it: the cells left to right, the icon and a value.
struct RowTexts {
  std::vector<std::wstring> cells;
  int image = -1;
  intptr_t data = 0;
};

// Produces row `row` into `out` (which arrives empty).
using RowSource = std::function<void(int row, RowTexts& out)>;

// Selection, focus, the sort tag and drawing stay on the control (as for every list view); the
// texts, icons and values come from the source. The last row produced is kept, so the control's
// one question per cell costs one production per row.
class OwnerDataList final : public ListViewAdapter {
 public:
  // Creates the control as a child of parent: report view, owner data, plus `style`
  // (LVS_SHOWSELALWAYS, LVS_SINGLESEL, ...) and the extended list styles `listExStyle`.
  static std::unique_ptr<OwnerDataList> Create(HWND parent, int id, const wchar_t* name, DWORD style, DWORD listExStyle,
                                               RowSource source);
  ~OwnerDataList() override;

  // The list behind a control made by Create, or null.
  static OwnerDataList* FromHandle(HWND hwnd);

  void AddColumn(const std::wstring& caption, int width, report::Align align = report::Align::Left);
  void SetColumnCaption(int column, const std::wstring& caption);
  // Sets the number of rows; rows are produced anew when drawn.
  void SetRowCount(int count);
  // Forgets the kept row and redraws the rows on screen.
  void Repaint();

  // Answers LVN_GETDISPINFOW of this control (the parent forwards its WM_NOTIFY here); false for
  // any other notification.
  bool HandleNotify(const NMHDR* header);

  // Sorting an owner-data list sorts its source: newOrder as for ReportList::Reorder. Without it,
  // Reorder refuses.
  std::function<void(const std::vector<int>&)> onReorder;

  // The rows as the source gives them.
  std::wstring Caption(int row) const override;
  int SubItemCount(int row) const override;
  std::wstring SubItem(int row, int index) const override;
  intptr_t Data(int row) const override;
  void Reorder(const std::vector<int>& newOrder) override;

 private:
  OwnerDataList(HWND list, std::wstring name, RowSource source);
  const RowTexts& Produce(int row) const;

  RowSource source_;
  mutable int keptRow_ = -1;
  mutable RowTexts kept_;
};

// The row of an LVN_ITEMCHANGED that has just become selected, or -1 (another change, a range,
// or selection events suppressed): what a list's row-selection handler acts on.
int RowBecameSelected(const NMHDR* header);

}  // namespace ui
