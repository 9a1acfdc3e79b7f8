// A page parents its controls in its own sheet and receives their notifications and commands.
#include "ui/page.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "support/page_host.h"
#include "ui/controls.h"

namespace {

class ListPage final : public ui::Page {
 public:
  explicit ListPage(ui::PageContext& context) : Page(context, L"TabSheet9") {}
  HWND list = nullptr;
  int shows = 0, hides = 0, clicks = 0;

 protected:
  void CreateControls() override {
    list = ui::CreateControl(WC_LISTVIEWW, L"", WS_VISIBLE | LVS_REPORT, 0, 0, 10, 10, Sheet(), 1);
  }
  void OnShow() override { ++shows; }
  void OnHide() override { ++hides; }
  LRESULT OnNotify(NMHDR* header) override {
    if (header->hwndFrom == list && header->code == NM_CLICK) ++clicks;
    return 0;
  }
};

TEST(PageTest, SheetParentsControlsRunsHandlersAndRoutesNotifications) {
  testing_support::PageHost host;
  ListPage page(host.Context());
  host.Place(page);
  EXPECT_EQ(::GetParent(page.list), page.Sheet());
  EXPECT_EQ(ui::ControlName(page.Sheet()), L"TabSheet9");
  EXPECT_EQ(page.shows, 1);
  EXPECT_TRUE(page.Visible());
  RECT r;
  ::GetClientRect(page.list, &r);
  EXPECT_EQ(r.right - r.left > 700, true) << "the list fills the sheet";

  NMHDR click{page.list, 1, static_cast<UINT>(NM_CLICK)};
  ::SendMessageW(page.Sheet(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(page.clicks, 1);

  page.Hide();
  EXPECT_EQ(page.hides, 1);
  EXPECT_FALSE(page.Visible());
}

}  // namespace
