// An in-memory report list: the table tests and list models use where no list control exists.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "logic/report_list.h"

namespace report {

// Stores whole Row values, so selection and focus move with a row when Reorder copies it.
class MemoryList : public ReportList {
 public:
  // Starts with no rows; columns can be given here or added later through AddColumn.
  explicit MemoryList(std::wstring name = L"MemoryList", std::vector<Column> columns = {}, bool multiSelect = false);

  void AddColumn(std::wstring caption, Align align = Align::Left, int width = 50);
  // Appends a row; returns its index.
  int AddRow(std::wstring caption, std::vector<std::wstring> subItems = {}, intptr_t data = 0, int image = -1);
  // Throws std::out_of_range for a bad index, as do the other row accessors that use at().
  const Row& RowAt(int row) const { return rows_.at(row); }
  void SetMultiSelect(bool multiSelect) { multiSelect_ = multiSelect; }

  // Called for every selection change made through SetSelected while events are not suppressed,
  // like a list control's row-selection notification.
  std::function<void(int row, bool selected)> onSelectionChanged;
  // The nesting depth of BeginUpdate/EndUpdate calls; 0 once every BeginUpdate has been matched.
  int UpdateDepth() const { return updateDepth_; }
  // The row last passed to EnsureVisible, or -1 if it was never called.
  int EnsuredVisibleRow() const { return ensuredVisible_; }

  std::wstring Name() const override { return name_; }
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  Column GetColumn(int index) const override { return columns_.at(index); }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::wstring Caption(int row) const override { return rows_.at(row).caption; }
  int SubItemCount(int row) const override { return static_cast<int>(rows_.at(row).subItems.size()); }
  std::wstring SubItem(int row, int index) const override;
  intptr_t Data(int row) const override { return rows_.at(row).data; }
  bool MultiSelect() const override { return multiSelect_; }
  bool IsSelected(int row) const override { return rows_.at(row).selected; }
  void SetSelected(int row, bool selected) override;
  int FocusedRow() const override;
  void SetFocusedRow(int row) override;
  int SelectedRow() const override;
  // Only records the row; nothing scrolls.
  void EnsureVisible(int row) override { ensuredVisible_ = row; }
  uint32_t Tag() const override { return tag_; }
  void SetTag(uint32_t tag) override { tag_ = tag; }
  void Reorder(const std::vector<int>& newOrder) override;
  void BeginUpdate() override { ++updateDepth_; }
  void EndUpdate() override { --updateDepth_; }
  // A counter, so nested scopes re-enable events only when the last one ends.
  void SuppressSelectionEvents() override { ++suppressed_; }
  void ResumeSelectionEvents() override { --suppressed_; }

 private:
  std::wstring name_;
  std::vector<Column> columns_;
  std::vector<Row> rows_;
  bool multiSelect_;
  // Starts at 0: column 0, ascending.
  uint32_t tag_ = 0;
  int updateDepth_ = 0;
  // Events fire only while this is 0.
  int suppressed_ = 0;
  int ensuredVisible_ = -1;
};

}  // namespace report
