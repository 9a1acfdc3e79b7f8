// A page parents its controls in its own sheet and receives their notifications and commands.
#include "ui/page.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "support/page_host.h"
#include "ui/action_update.h"
#include "ui/controls.h"

namespace {

// Counts shows, hides and clicks on its own list so the tests can see which handlers the page ran.
class ListPage final : public ui::Page {
 public:
  explicit ListPage(ui::PageContext& context) : Page(context, L"TabSheet9") {}
  HWND list = nullptr;
  int shows = 0, hides = 0, clicks = 0;

 protected:
  void CreateControls() override {
    // Created at 10 by 10; the first test expects it wider than 700 after placing, so the page
    // itself sizes it to the sheet.
    list = ui::CreateControl(WC_LISTVIEWW, L"", WS_VISIBLE | LVS_REPORT, 0, 0, 10, 10, Sheet(), 1);
  }
  void OnShow() override { ++shows; }
  void OnHide() override { ++hides; }
  LRESULT OnNotify(NMHDR* header) override {
    // Only NM_CLICK from this page's list is counted.
    if (header->hwndFrom == list && header->code == NM_CLICK) ++clicks;
    return 0;
  }
};

TEST(PageTest, SheetParentsControlsRunsHandlersAndRoutesNotifications) {
  testing_support::PageHost host;
  ListPage page(host.Context());
  host.Place(page);
  // After Place the controls exist, and the page has been shown exactly once.
  EXPECT_EQ(::GetParent(page.list), page.Sheet());
  EXPECT_EQ(ui::ControlName(page.Sheet()), L"TabSheet9");
  EXPECT_EQ(page.shows, 1);
  EXPECT_TRUE(page.Visible());
  RECT r;
  ::GetClientRect(page.list, &r);
  EXPECT_EQ(r.right - r.left > 700, true) << "the list fills the sheet";

  // A hand-built NM_CLICK sent straight to the sheet checks the routing to OnNotify without any
  // real mouse input.
  NMHDR click{page.list, 1, static_cast<UINT>(NM_CLICK)};
  ::SendMessageW(page.Sheet(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(page.clicks, 1);

  page.Hide();
  EXPECT_EQ(page.hides, 1);
  EXPECT_FALSE(page.Visible());
}

TEST(IdleUpdate, TimerAndPaintMessagesAloneDoNotWakeThePassButChangedRowsDo) {
  testing_support::PageHost host;
  ListPage page(host.Context());
  host.Place(page);
  // The gate is due at the first idle moment, and afterwards only when a taken message or a change
  // could alter what the updates show.
  ui::IdleUpdateGate gate;
  EXPECT_TRUE(gate.TakeDue()) << "the first idle moment updates";
  EXPECT_FALSE(gate.TakeDue());

  MSG timer{host.Frame(), WM_TIMER, 1, 0, 0, {}};
  // Took tells the gate which message the loop just handled.
  gate.Took(timer);
  EXPECT_FALSE(gate.TakeDue()) << "a timer that changed nothing";
  gate.Took(MSG{host.Frame(), WM_PAINT, 0, 0, 0, {}});
  EXPECT_FALSE(gate.TakeDue()) << "a gauge repainting after the meters' tick";

  // A timer's pass that adds a row, selects it and removes it again: each wakes the pass.
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<wchar_t*>(L"row");
  // After a timer, the list's own changes make the gate due without any further Took call. Each
  // change (insert, select, delete) counts separately.
  gate.Took(timer);
  ASSERT_EQ(ListView_InsertItem(page.list, &item), 0);
  EXPECT_TRUE(gate.TakeDue());
  ListView_SetItemState(page.list, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  EXPECT_TRUE(gate.TakeDue());
  ListView_DeleteItem(page.list, 0);
  EXPECT_TRUE(gate.TakeDue());
  // Taking a due state consumes it.
  EXPECT_FALSE(gate.TakeDue());

  // Keyboard, mouse and command messages always make the next pass due.
  for (UINT input : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_LBUTTONUP), static_cast<UINT>(WM_COMMAND)}) {
    gate.Took(MSG{host.Frame(), input, 0, 0, 0, {}});
    EXPECT_TRUE(gate.TakeDue()) << input;
  }
}

TEST(IdleUpdate, APassAsksTheFocusOnce) {
  testing_support::PageHost host;
  ListPage page(host.Context());
  host.Place(page);
  ::SetFocus(page.list);
  const int before = ui::FocusQueryCount();
  {
    // Inside a pass the focus is looked up once and reused, so seven calls add one query. After
    // the pass, each call queries again.
    ui::UpdatePass pass;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ui::CurrentFocus(), page.list);
  }
  EXPECT_EQ(ui::FocusQueryCount() - before, 1);
  EXPECT_EQ(ui::CurrentFocus(), ::GetFocus()) << "outside a pass it asks again";
  EXPECT_EQ(ui::FocusQueryCount() - before, 2);
}

}  // namespace
