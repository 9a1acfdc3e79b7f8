// The owner-data list: rows come from the source when drawn or read, texts fit the control's
// buffer, copy reads the source, and sorting moves the source's rows with their selection.
#include "ui/owner_data_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "report/list_sort.h"
#include "report/list_text.h"
#include "support/page_host.h"

namespace {

class OwnerDataPage final : public ui::Page {
 public:
  explicit OwnerDataPage(ui::PageContext& context) : Page(context, L"TabSheet9") {}
  std::unique_ptr<ui::OwnerDataList> list;
  std::vector<int> values;  // the model: one number per row
  int produced = 0;

 protected:
  void CreateControls() override {
    list = ui::OwnerDataList::Create(
        Sheet(), 1, L"NumbersView", LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT, [this](int row, ui::RowTexts& out) {
          ++produced;
          out.cells = {L"row " + std::to_wstring(values[row]), std::to_wstring(values[row] * 2)};
          out.data = values[row];
        });
    list->AddColumn(L"Name", 80);
    list->AddColumn(L"Double", 60, report::Align::Right);
    list->onReorder = [this](const std::vector<int>& order) {
      std::vector<int> sorted;
      for (int i : order) sorted.push_back(values[i]);
      values = std::move(sorted);
    };
  }
  LRESULT OnNotify(NMHDR* header) override {
    list->HandleNotify(header);
    return 0;
  }
};

TEST(OwnerDataList, RowsComeFromTheSourceOnDemand) {
  testing_support::PageHost host;
  OwnerDataPage page(host.Context());
  host.Place(page);
  page.values.resize(1000000);
  std::iota(page.values.begin(), page.values.end(), 0);
  page.list->SetRowCount(1000000);
  ::UpdateWindow(page.list->hwnd());
  EXPECT_LT(page.produced, 200);  // a screenful, not a million
  EXPECT_EQ(page.list->RowCount(), 1000000);
  EXPECT_EQ(ui::OwnerDataList::FromHandle(page.list->hwnd()), page.list.get());

  // The control's own text query goes through the notification and is cut to its buffer.
  wchar_t small[5] = {L'x', L'x', L'x', L'x', L'x'};
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = small;
  item.cchTextMax = 5;
  ::SendMessageW(page.list->hwnd(), LVM_GETITEMTEXTW, 123456, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(small, L"row ");
  EXPECT_EQ(page.list->ItemText(123456, 1), L"246912");
  EXPECT_EQ(page.list->Caption(999999), L"row 999999");
  EXPECT_EQ(page.list->SubItem(5, 0), L"10");
  EXPECT_EQ(page.list->SubItem(5, 1), L"");
  EXPECT_EQ(page.list->Data(7), 7);
}

TEST(OwnerDataList, CopyAndSortUseTheModel) {
  testing_support::PageHost host;
  OwnerDataPage page(host.Context());
  host.Place(page);
  page.values = {3, 1, 2};
  page.list->SetRowCount(3);
  page.list->SetSelected(0, true);  // the row of 3
  page.list->SetFocusedRow(0);

  std::vector<std::wstring> lines;
  report::ListToLines(*page.list, lines, true, true);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"Name  Double", L"----- ------", L"row 3      6"}));

  report::SortByColumn(*page.list, 1);  // numeric, ascending
  EXPECT_EQ(page.values, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(page.list->Caption(0), L"row 1");
  EXPECT_EQ(page.list->SelectedRow(), 2);  // the selection moved with its row
  EXPECT_EQ(page.list->FocusedRow(), 2);
  EXPECT_FALSE(page.list->IsSelected(0));
}

}  // namespace
