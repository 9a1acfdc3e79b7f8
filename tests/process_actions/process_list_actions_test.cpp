// The actions bound to a real process list view over the fake platform: which row each one
// reads, the enabling rule, the suspend item per row, the panel and the properties window.
#include "process/process_list_actions.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "fakes/fake_file_api.h"
#include "fakes/fake_process_api.h"
#include "fakes/fake_shell_exec.h"
#include "logic/process_file_time.h"
#include "process/process_list_view.h"
#include "process/properties_form.h"
#include "scripted_prompter.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace {

// Each fake process's creation time is this value plus its PID, and its row's CreationText is
// formatted from the same sum, so a row and its process agree.
constexpr uint64_t kCreated = 129'100'000'000'000'000;

// Sets up a visible frame holding the process list, an edit control, the bottom panel, and two
// processes (PIDs 10 and 20, one thread each) that exist in the fake API and appear as rows 0 and
// 1.
class ListActionsTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::SetApplicationTitle(L"Vantorel");
    frame_ = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr,
                               nullptr, nullptr);
    list_ = ::CreateWindowExW(0, WC_LISTVIEWW, L"", process::kProcessListViewStyle, 0, 0, 900, 300, frame_, nullptr,
                              nullptr, nullptr);
    // This control exists only so a test can move keyboard focus off the list, which changes what
    // the enabling rules report.
    other_ = ui::CreateControl(L"EDIT", L"", WS_VISIBLE | WS_TABSTOP, 0, 320, 100, 20, frame_, 0);
    process::SetUpProcessListView(list_);
    panel_.Create(frame_, 13);
    // The rows are created before the actions, because the row-removal callback handed to the
    // actions deletes rows through rows_.
    rows_ = std::make_unique<process::ListViewProcessRows>(list_);
    for (uint32_t pid : {10u, 20u}) {
      fakes::FakeProcess& p = api_.Add(pid, L"app.exe");
      p.creationTime = kCreated + pid;
      p.imagePath = L"C:\\app" + std::to_wstring(pid) + L"\\app.exe";
      process::ProcessRecord r;
      r.ImageName = L"app.exe";
      r.FileDescription = L"说明" + std::to_wstring(pid);
      r.ProcessId = pid;
      r.ProcessIdText = std::to_wstring(pid);
      r.CreationText = process::FormatFileTime(kCreated + pid);
      r.ImagePath = p.imagePath;
      rows_->AppendRow(r);
    }
    api_.AddThread(101, 10);
    api_.AddThread(201, 20);
    // The refresh callback only counts calls; the removal callback deletes through rows_, so row
    // removal shows up directly in the list view's item count.
    actions_ = std::make_unique<process::ProcessListActions>(
        process::ProcessListActions::Dependencies{api_, files_, shell_, prompter_, panel_}, list_, frame_,
        [this] { ++refreshes_; }, [this](int row) { rows_->DeleteRow(row); });
  }
  // Destroying the frame also destroys the list, the edit and the panel, all created on it.
  void TearDown() override { ::DestroyWindow(frame_); }

  // Clears selection and focus from every row (index -1) before setting both on one row, so
  // exactly one row is focused and selected.
  void Select(int row) {
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  std::wstring MenuText(HMENU menu, int id) {
    wchar_t text[64] = L"";
    ::GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND);
    return text;
  }
  bool MenuChecked(HMENU menu, int id) { return ::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED; }

  HWND frame_ = nullptr, list_ = nullptr, other_ = nullptr;
  ui::BottomPanel panel_;
  fakes::FakeProcessApi api_;
  fakes::FakeFileApi files_;
  fakes::FakeShellExec shell_;
  actions_test::ScriptedPrompter prompter_;
  std::unique_ptr<process::ListViewProcessRows> rows_;
  std::unique_ptr<process::ProcessListActions> actions_;
  int refreshes_ = 0;
};

// Terminate and file properties need a focused row and the list holding keyboard focus; moving
// focus to other_ turns both off even though row 1 stays focused.
TEST_F(ListActionsTest, EnablingRules) {
  ::SetFocus(list_);
  EXPECT_FALSE(actions_->Terminate1Enabled());  // no focused row yet
  Select(1);
  EXPECT_TRUE(actions_->Terminate1Enabled());
  EXPECT_TRUE(actions_->FileProperties1Enabled(panel_.ModulesListView()));
  ::SetFocus(other_);
  EXPECT_FALSE(actions_->Terminate1Enabled());
  EXPECT_FALSE(actions_->FileProperties1Enabled(panel_.ModulesListView()));
}

// PreparePopup reads the suspend state of the focused row's process: after thread 101 of PID 10 is
// suspended the item reads Resume and is checked, and on row 1 (PID 20) it returns to the first
// caption, unchecked.
TEST_F(ListActionsTest, TheSuspendItemFollowsTheRowTheMenuOpensOn) {
  HMENU popup = ::CreatePopupMenu();
  ::AppendMenuW(popup, MF_STRING, 1201, L"暂停");
  Select(0);
  actions_->PreparePopup(popup, 1201);
  EXPECT_EQ(MenuText(popup, 1201), L"暂停");
  actions_->Suspend1Click();
  EXPECT_EQ(api_.threadStates[101].suspendCount, 1);
  actions_->PreparePopup(popup, 1201);
  EXPECT_EQ(MenuText(popup, 1201), L"Resume");
  EXPECT_TRUE(MenuChecked(popup, 1201));
  Select(1);
  actions_->PreparePopup(popup, 1201);
  EXPECT_EQ(MenuText(popup, 1201), L"暂停");
  EXPECT_FALSE(MenuChecked(popup, 1201));
  ::DestroyMenu(popup);
}

TEST_F(ListActionsTest, RestartAndDeleteRemoveOnlyTheirRow) {
  Select(1);
  // One scripted Yes, used by Restart; Delete below finds the queue empty, so its yes/no question
  // gets IDNO.
  prompter_.answers = {IDYES};
  actions_->RestartProcess1Click();
  // Restart's terminate call is recorded as {20, 1}, unlike plain Terminate's {20, 0}, and only
  // row 1 leaves the list.
  EXPECT_EQ(api_.terminations, (std::vector<fakes::FakeProcessApi::Call>{{20, 1}}));
  ASSERT_EQ(ListView_GetItemCount(list_), 1);
  EXPECT_EQ(actions_->RecordOf(0).ProcessId, 10u);
  Select(0);
  actions_->Delete1Click();  // answered No: the row goes all the same
  EXPECT_EQ(ListView_GetItemCount(list_), 0);
  // One Delete click records two deletions of PID 10's image path.
  EXPECT_EQ(files_.deletions, (std::vector<std::wstring>{L"C:\\app10\\app.exe", L"C:\\app10\\app.exe"}));
}

// Terminate asks once, terminates PID 20 on Yes, and then runs the refresh callback exactly once.
TEST_F(ListActionsTest, TerminateAsksForTheFocusedRowAndRefreshes) {
  Select(1);
  prompter_.answers = {IDYES};
  actions_->Terminate1Execute();
  EXPECT_EQ(api_.terminations, (std::vector<fakes::FakeProcessApi::Call>{{20, 0}}));
  EXPECT_EQ(refreshes_, 1);
}

// Speed button 1 goes through ShellExecute with the image name in its file, button 2 through
// ShellExecuteEx with the full path; an id the panel does not own returns false.
TEST_F(ListActionsTest, SelectionFillsThePanelAndTheLinksActOnTheSelectedRow) {
  actions_->ShowProcessDetails();  // nothing selected: nothing happens
  EXPECT_FALSE(panel_.LinkRowVisible());
  Select(1);
  actions_->ShowProcessDetails();
  EXPECT_TRUE(panel_.LinkRowVisible());
  EXPECT_EQ(ui::GetText(panel_.Label(1)), L"app.exe");
  EXPECT_EQ(ui::GetText(panel_.Label(4)), L"说明20");
  EXPECT_TRUE(actions_->OnPanelCommand(ui::BottomPanel::kSpeedButton1Id));
  ASSERT_EQ(shell_.executes.size(), 1u);
  EXPECT_NE(shell_.executes[0].file.find(L"app.exe"), std::wstring::npos);
  EXPECT_TRUE(actions_->OnPanelCommand(ui::BottomPanel::kSpeedButton2Id));
  ASSERT_EQ(shell_.executeExs.size(), 1u);
  EXPECT_EQ(shell_.executeExs[0].file, L"C:\\app20\\app.exe");
  EXPECT_FALSE(actions_->OnPanelCommand(42));
}

// Double-click without a focused row leaves the form hidden; speed button 3 opens it filled from
// row 0, with Edit(10) holding the image's directory.
TEST_F(ListActionsTest, DoubleClickOpensThePropertiesWindowForTheRow) {
  process::TForm1 form(api_);
  form.Create(frame_);
  actions_->SetPropertiesForm(&form);
  actions_->ProcessListViewDblClick();  // no row
  EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
  Select(0);
  actions_->OnPanelCommand(ui::BottomPanel::kSpeedButton3Id);
  EXPECT_TRUE(::IsWindowVisible(form.hwnd()));
  EXPECT_EQ(ui::GetText(form.hwnd()), L"app.exe Pid:10 文件属性");
  EXPECT_EQ(ui::GetText(form.Edit(10)), L"C:\\app10");

  // The window's buttons act on the list's focused row at that moment, not the one it shows.
  Select(1);
  // No declines the kill, so only the question is recorded; its text names app.exe, which both
  // rows share.
  prompter_.answers = {IDNO};
  ::SendMessageW(form.hwnd(), WM_COMMAND, process::TForm1::kBitBtn2, 0);
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, L"Do you really want to kill process \"app.exe\" ?");
  ::SendMessageW(form.hwnd(), WM_COMMAND, process::TForm1::kBitBtn3, 0);
  ASSERT_EQ(shell_.executes.size(), 1u);
  // The scan acts on row 1, as app20 in the parameters shows.
  EXPECT_NE(shell_.executes[0].parameters.find(L"app20"), std::wstring::npos);
  // Detaching before the local form is destroyed leaves actions_ without a pointer to it.
  actions_->SetPropertiesForm(nullptr);
}

// The panel's module list is created hidden with nine columns; custom draw asks for a new font
// only for items tagged with the relocated value, and a notification from any other window gives
// no result.
TEST_F(ListActionsTest, TheHiddenModuleListUnderlinesRelocatedModules) {
  HWND modules = panel_.ModulesListView();
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(modules)), 9);
  EXPECT_FALSE(::IsWindowVisible(modules));
  NMLVCUSTOMDRAW draw{};
  // The handler is given only this header and reads the rest of the NMLVCUSTOMDRAW around it, so
  // the full record must be built.
  draw.nmcd.hdr = {modules, 0, static_cast<UINT>(NM_CUSTOMDRAW)};
  draw.nmcd.hdc = ::GetDC(modules);
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  draw.nmcd.lItemlParam = 0x10000000;  // the relocated tag
  EXPECT_EQ(actions_->OnModulesListNotify(draw.nmcd.hdr), CDRF_NEWFONT);
  draw.nmcd.lItemlParam = 0;
  EXPECT_EQ(actions_->OnModulesListNotify(draw.nmcd.hdr), CDRF_DODEFAULT);
  ::ReleaseDC(modules, draw.nmcd.hdc);
  // Same notification code from the process list: the handler returns an empty optional.
  NMHDR other{list_, 0, static_cast<UINT>(NM_CUSTOMDRAW)};
  EXPECT_FALSE(actions_->OnModulesListNotify(other).has_value());
}

}  // namespace
