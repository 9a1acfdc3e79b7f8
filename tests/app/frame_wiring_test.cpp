// The main window with the startup tab and the inspection windows wired in: the startup list
// filled at creation, the module list window in the Views menu, Dump PE on the focused row.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/command_ids.h"
#include "app/main_form.h"
#include "fakes/fake_services.h"
#include "inspect/modules_dump_form.h"
#include "inspect/process_views.h"
#include "inspect/view_form.h"
#include "process/process_page.h"
#include "report/global_module.h"
#include "support/page_host.h"

namespace {

using app::Tab;
using app::TMainForm;

void Pump() { testing_support::PumpMessages(); }

// Text of the menu-bar item at this position, at most 63 characters; an empty string when no item
// is there.
std::wstring BarText(HMENU bar, int position) {
  wchar_t text[64] = L"";
  ::GetMenuStringW(bar, position, text, 64, MF_BYPOSITION);
  return text;
}

std::wstring BarTexts(HMENU bar) {
  std::wstring all;
  // Each item's text is followed by '|', so three items read as "A|B|C|" and an empty bar as "".
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i) all += BarText(bar, i) + L"|";
  return all;
}

class FrameWiringTest : public testing::Test {
 protected:
  FrameWiringTest() {
    // Process 10 with an image path gives the processes tab one row whose path the Dump PE test
    // reads back.
    fake.processes.Add(10, L"alpha.exe").imagePath = L"C:\\apps\\alpha.exe";
    // One Run-key value named tray, which the startup list must show as its only row.
    fake.registry.AddString(0x80000001, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L"tray", L"c:\\t.exe");
    form = std::make_unique<TMainForm>(fake.services, app::FrameOptions{false});
    form->Create(SW_SHOWNORMAL);
    Pump();
  }
  ~FrameWiringTest() override {
    // The global viewer flag is reset before the form goes, so a test that set it leaves nothing
    // behind for the next one.
    report::GlobalModule().ZoVarazaAvailable = false;
    // The form is destroyed first; pumping then runs the messages its teardown posted.
    form.reset();
    Pump();
  }

  fakes::FakeServices fake;
  std::unique_ptr<TMainForm> form;
};

TEST_F(FrameWiringTest, StartupListIsFilledBeforeItsTabIsShown) {
  // The startup page's focus control is its list view, already filled during creation.
  HWND lv = form->PageAt(Tab::Startup)->DefaultFocus();
  ASSERT_EQ(ListView_GetItemCount(lv), 1);
  wchar_t name[64] = L"";
  ListView_GetItemText(lv, 0, 0, name, 64);
  EXPECT_STREQ(name, L"tray");
  // Showing the tab reads the sources afresh instead of adding to what is there.
  form->ShowTab(Tab::Startup);
  Pump();
  EXPECT_EQ(ListView_GetItemCount(lv), 1);
}

TEST_F(FrameWiringTest, ModuleListWindowComesAndGoesWithTheViewsMenu) {
  HMENU bar = form->MainMenu();
  EXPECT_EQ(BarTexts(bar), L"文件|选项|帮助|") << "no inspection window, no Views menu";

  form->ExecuteCommand(app::kDumpModules1);
  Pump();
  inspect::TModulesDumpForm* window = form->Modules().Window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(::IsWindowVisible(window->hwnd()));
  EXPECT_EQ(BarTexts(bar), L"文件|选项|查看|帮助|");
  // The Views menu sits at position 2 while it exists, and it holds one item per open inspection
  // window.
  HMENU views = ::GetSubMenu(bar, 2);
  ASSERT_EQ(::GetMenuItemCount(views), 1);

  // The item and Alt+1 bring the window back to the front.
  ::SetForegroundWindow(form->hwnd());
  // The item's id is read from the menu and run as a command, the same way a click would run it.
  form->ExecuteCommand(static_cast<int>(::GetMenuItemID(views, 0)));
  EXPECT_EQ(::GetForegroundWindow(), window->hwnd());
  ::SetForegroundWindow(form->hwnd());
  MSG alt1{};
  alt1.hwnd = form->hwnd();
  alt1.message = WM_SYSKEYDOWN;
  alt1.wParam = '1';
  // Bit 29 of a key message's lParam is the context code, which is set while Alt is held.
  alt1.lParam = 1 << 29;
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  // Alt is marked down in the thread's keyboard state only around the call and released right
  // after, so later tests do not see it held.
  keys[VK_MENU] = 0x80;
  ::SetKeyboardState(keys);
  const bool handled = form->HandleShortcut(alt1);
  keys[VK_MENU] = 0;
  ::SetKeyboardState(keys);
  EXPECT_TRUE(handled);
  EXPECT_EQ(::GetForegroundWindow(), window->hwnd());

  // A second Ctrl+L reuses the one window.
  form->ExecuteCommand(app::kDumpModules1);
  Pump();
  EXPECT_EQ(form->Modules().Window(), window);
  EXPECT_EQ(::GetMenuItemCount(views), 1);

  ::SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  // Closing the window removes its item; with no item left, the Views menu leaves the bar.
  Pump();
  EXPECT_EQ(BarTexts(bar), L"文件|选项|帮助|");
}

TEST_F(FrameWiringTest, DumpPeFollowsTheViewerAndTheFocusedRow) {
  auto& page = dynamic_cast<process::ProcessPage&>(*form->PageAt(Tab::Processes));
  HWND list = page.ProcessListView();
  ASSERT_GE(ListView_GetItemCount(list), 1);
  ListView_SetItemState(list, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  ::SetFocus(list);
  ui::Action& dumpPe = *form->Actions().Find(app::kDumpPE1);

  // With the viewer flag off, Dump PE stays disabled even with a focused row in the focused list.
  report::GlobalModule().ZoVarazaAvailable = false;
  form->UpdateActionsNow();
  EXPECT_FALSE(dumpPe.Enabled()) << "no viewer registered";

  report::GlobalModule().ZoVarazaAvailable = true;
  form->UpdateActionsNow();
  // Once the flag is on, the page reports the focused row's image path and the action turns on.
  EXPECT_EQ(page.FocusedProcessPath(), L"C:\\apps\\alpha.exe");
  EXPECT_TRUE(dumpPe.Enabled());

  ::SetFocus(form->Tabs());
  // Moving the focus to the tab control empties the focused path, which disables the action again.
  form->UpdateActionsNow();
  EXPECT_EQ(page.FocusedProcessPath(), L"");
  EXPECT_FALSE(dumpPe.Enabled()) << "only while the process list has the focus";
}

}  // namespace

namespace {

TEST_F(FrameWiringTest, AMemoryMapListsItselfInTheViewsMenu) {
  // Process 10 gets one memory region, so its memory map has something to list.
  fake.memory.spaces[10].AddRegion(0x1000);
  auto* page = dynamic_cast<process::ProcessPage*>(form->PageAt(Tab::Processes));
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->ViewWindows(), nullptr);
  // A memory map opened straight from the page also puts the Views menu on the bar, not just the
  // module list.
  page->ViewWindows()->DumpMemory1Execute(10, L"alpha.exe");
  Pump();
  ASSERT_EQ(page->ViewWindows()->Windows().size(), 1u);
  EXPECT_EQ(BarTexts(form->MainMenu()), L"文件|选项|查看|帮助|");
  ::SendMessageW(page->ViewWindows()->Windows().front()->hwnd(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_EQ(BarTexts(form->MainMenu()), L"文件|选项|帮助|");
}

}  // namespace
