// The hosts editor over real files: a hosts file in a folder of the test prefix that the fake
// shell names as the system folder, and once the prefix's own hosts file.
#include "sysconfig/hosts_page.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "errors/app_error.h"
#include "platform/shell_api.h"
#include "platform/services.h"
#include "support/page_host.h"
#include "support/temp_folder.h"
#include "support/window_picture.h"
#include "sysconfig/hosts_file.h"
#include "ui/controls.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Lines A, B, C: a Chinese comment in code page 936 between two entries, mixed line ends.
const std::string kFile = "127.0.0.1 a.test\r\n# \xD6\xD0\xCE\xC4 b\n10.0.0.3 c.test\r\n";
// What a save writes for kFile: the same bytes except that the lone LF after line B becomes CR LF.
const std::string kSaved = "127.0.0.1 a.test\r\n# \xD6\xD0\xCE\xC4 b\r\n10.0.0.3 c.test\r\n";
// The editor's text for kFile: line B as wide characters and every line end CR LF.
const std::wstring kShown = L"127.0.0.1 a.test\r\n# 中文 b\r\n10.0.0.3 c.test\r\n";

struct Message {
  std::wstring text, caption;
  UINT flags;
};

class HostsPageTest : public ::testing::Test {
 protected:
  // Points entry 37 of the fake shell's folders at the temporary folder and creates drivers\etc in
  // it, so the page's hosts path lies inside the test folder.
  HostsPageTest() {
    host.fake.processes.shell.folders[37] = system.path();
    ::CreateDirectoryW((system / L"drivers").c_str(), nullptr);
    ::CreateDirectoryW((system / L"drivers\\etc").c_str(), nullptr);
    // Records each message and answers IDOK, so no dialog is shown and tests can count the
    // messages.
    page.messageBox = [this](HWND, const std::wstring& text, const std::wstring& caption, UINT flags) {
      messages.push_back({text, caption, flags});
      return IDOK;
    };
  }
  // Clears any read-only attribute a test put on the hosts file.
  ~HostsPageTest() override { ::SetFileAttributesW(hosts.c_str(), FILE_ATTRIBUTE_NORMAL); }

  // Every file of the etc folder: the replace leaves no temporary file behind.
  std::vector<std::wstring> EtcFiles() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((system / L"drivers\\etc\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
  }

  // Puts the caret at 0 and sends one WM_CHAR per character, so the text goes through the
  // control's own input and lands before the first line; L"# mine\r\n" is seven messages.
  void Type(const std::wstring& text) {
    ::SendMessageW(page.Memo1(), EM_SETSEL, 0, 0);
    // Enter gives the control's CR LF; the LF of the text needs no key of its own.
    for (wchar_t c : text)
      if (c != L'\n') ::SendMessageW(page.Memo1(), WM_CHAR, c, 1);
  }

  testing_support::TempFolder system;
  std::wstring hosts = system / L"drivers\\etc\\hosts";
  std::wstring backup = system / L"drivers\\etc\\hosts[Bakup Crete By Vantorel]";
  testing_support::PageHost host;
  // Declared after host, so host is built before its context is handed to the page.
  sysconfig::HostsPage page{host.Context()};
  std::vector<Message> messages;
};

TEST_F(HostsPageTest, ShowsAndSavesTheLinesInTheFilesOwnOrderByteForByte) {
  // The path is the fake system folder plus drivers\etc\hosts, the file this fixture prepared.
  EXPECT_EQ(sysconfig::HostsFilePath(host.fake.processes.shell), hosts);
  WriteBytes(hosts, kFile);
  host.Place(page);
  EXPECT_EQ(ui::ControlName(page.Sheet()), L"TabSheet7");
  EXPECT_EQ(ui::ControlName(page.Memo1()), L"Memo1");
  EXPECT_TRUE(::GetWindowLongPtrW(page.Memo1(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(ui::GetText(page.Memo1()), kShown);
  EXPECT_EQ(page.Panel(), ui::PanelMode::Hidden);
  // The frame hides the bottom panel for this page.
  ::ShowWindow(host.Panel().hwnd(), SW_HIDE);
  ::ShowWindow(host.Frame(), SW_SHOWNOACTIVATE);
  testing_support::SaveWindowPicture(host.Frame(), L"hosts_tab");

  page.SaveChange1Click();
  EXPECT_EQ(ReadBytes(hosts), kSaved);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, L"更改保存...");
  EXPECT_EQ(messages[0].flags, static_cast<UINT>(MB_OK));
  EXPECT_EQ(EtcFiles(), std::vector<std::wstring>{L"hosts"});
  EXPECT_EQ(host.fake.processes.privilegeCalls.size(), 1u) << "the debug privilege first";

  // Saved once more unchanged: the same bytes again, not a reversed file.
  page.SaveChange1Click();
  EXPECT_EQ(ReadBytes(hosts), kSaved);
}

TEST_F(HostsPageTest, EmptyFileGivesAnEmptyEditorAndAMissingOneTheOpenError) {
  WriteBytes(hosts, "");
  host.Place(page);
  EXPECT_EQ(ui::GetText(page.Memo1()), L"");

  ::DeleteFileW(hosts.c_str());
  // Set directly rather than typed; the failing read below must leave this text in place.
  ui::SetText(page.Memo1(), L"kept");
  page.Hide();
  try {
    page.TabSheet7Show();
    ADD_FAILURE() << "no error";
  } catch (const errors::FileError& e) {
    // rfind(..., 0) == 0 checks only the start of the message, so the system's error wording after
    // it does not matter.
    EXPECT_EQ(e.Message().rfind(L"Cannot open file \"" + hosts + L"\". ", 0), 0u) << e.Message();
  }
  EXPECT_EQ(ui::GetText(page.Memo1()), L"kept");
}

TEST_F(HostsPageTest, SaveOntoAReadOnlyFileLeavesItWholeAndReportsTheError) {
  WriteBytes(hosts, kFile);
  host.Place(page);
  Type(L"0.0.0.0 new.test\r\n");
  // Made read-only only after the edit, so placing the page still reads the file and the save is
  // the step that fails.
  ASSERT_TRUE(::SetFileAttributesW(hosts.c_str(), FILE_ATTRIBUTE_READONLY));
  try {
    page.SaveChange1Click();
    ADD_FAILURE() << "no error";
  } catch (const errors::FileError& e) {
    EXPECT_EQ(e.Message().rfind(L"Cannot create file \"" + hosts + L"\". ", 0), 0u) << e.Message();
  }
  EXPECT_EQ(ReadBytes(hosts), kFile);
  EXPECT_TRUE(messages.empty()) << "no success message";
  EXPECT_EQ(EtcFiles(), std::vector<std::wstring>{L"hosts"});
  // Still unsaved: showing the tab again keeps the edit.
  page.Hide();
  page.Show();
  // Only the start is checked: the typed line comes before the file's lines.
  EXPECT_EQ(ui::GetText(page.Memo1()).rfind(L"0.0.0.0 new.test\r\n", 0), 0u);
}

TEST_F(HostsPageTest, UnsavedEditsSurviveATabSwitchAndSavedOnesReload) {
  WriteBytes(hosts, kFile);
  host.Place(page);
  Type(L"# mine\r\n");
  const std::wstring edited = ui::GetText(page.Memo1());
  ASSERT_EQ(edited, L"# mine\r\n" + kShown);

  // The file changes while the editor holds an edit; the tab switch must keep the edit, not read
  // this.
  WriteBytes(hosts, "1.1.1.1 other\r\n");
  page.Hide();
  page.Show();
  EXPECT_EQ(ui::GetText(page.Memo1()), edited);

  page.SaveChange1Click();
  EXPECT_EQ(ReadBytes(hosts), "# mine\r\n" + kSaved);
  WriteBytes(hosts, "1.1.1.1 other\r\n");
  page.Hide();
  page.Show();
  EXPECT_EQ(ui::GetText(page.Memo1()), L"1.1.1.1 other\r\n") << "nothing unsaved: the file is read again";
}

TEST_F(HostsPageTest, BackupHoldsTheEditorsTextAndASecondOneOverwrites) {
  WriteBytes(hosts, kFile);
  host.Place(page);
  page.CreateBakup1Click();
  // The backup takes the editor's text in saved form, so it gets kSaved, not the file's kFile
  // bytes.
  EXPECT_EQ(ReadBytes(backup), kSaved);
  Type(L"# later\r\n");
  page.CreateBakup1Click();
  EXPECT_EQ(ReadBytes(backup), "# later\r\n" + kSaved);
  EXPECT_EQ(ReadBytes(hosts), kFile) << "the hosts file itself is untouched";
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, L"成功创建备份…");
  // hosts plus one backup: the second backup overwrote the first.
  EXPECT_EQ(EtcFiles().size(), 2u);
}

TEST_F(HostsPageTest, CopyPutsTheTextOnTheClipboardAndTheMenuHasItsItems) {
  WriteBytes(hosts, kFile);
  host.Place(page);
  page.Copy2Click();
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  // A null handle means no Unicode text was there; copied stays empty and the check below fails.
  std::wstring copied = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : L"";
  if (data) ::GlobalUnlock(data);
  ::CloseClipboard();
  EXPECT_EQ(copied, kShown);

  HMENU menu = page.HostMenu();
  ASSERT_EQ(::GetMenuItemCount(menu), 4);
  // Position 1 is the separator, checked on its own below.
  const std::pair<int, std::wstring> items[] = {{0, L"保存更改"}, {2, L"创建备份"}, {3, L"复制"}};
  for (const auto& [position, caption] : items) {
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    EXPECT_EQ(text, caption);
  }
  EXPECT_TRUE(::GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
}

// While a popup menu runs its own loop: how many items the open popup has, then it is closed.
int menuItems = -1;
// Called by a thread timer, which the popup's menu loop dispatches; it records the open popup's
// item count and ends the menu so the send below can return.
void CALLBACK CountMenuItemsAndClose(HWND, UINT, UINT_PTR, DWORD) {
  constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU
  // #32768 is the popup menu window class; with no popup open, menuItems keeps its old value.
  if (HWND popup = ::FindWindowW(L"#32768", nullptr)) {
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(popup, kGetMenu, 0, 0));
    menuItems = menu ? ::GetMenuItemCount(menu) : 0;
  }
  ::EndMenu();
}

// A right click on the editor opens HostMenu, not the edit control's own menu.
TEST_F(HostsPageTest, RightClickOnTheEditorOpensHostMenu) {
  WriteBytes(hosts, kFile);
  host.Place(page);
  ::ShowWindow(host.Frame(), SW_SHOWNOACTIVATE);
  // Reset each run, so a menu that never opened leaves -1 and the check fails.
  menuItems = -1;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, CountMenuItemsAndClose);
  RECT r;
  ::GetWindowRect(page.Memo1(), &r);
  ::SendMessageW(page.Memo1(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page.Memo1()),
                 MAKELPARAM(r.left + 20, r.top + 20));
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(menuItems, 4) << "HostMenu's four items";
  EXPECT_TRUE(messages.empty()) << "closing the menu runs no item";
}

// The prefix's own hosts file, found through the real shell.
TEST(HostsFileTest, TheSystemsHostsFileIsReadAndReplacedInPlace) {
  platform::ShellApi& shell = platform::RealShellApi();
  wchar_t systemFolder[MAX_PATH] = {};
  ::GetSystemDirectoryW(systemFolder, MAX_PATH);
  const std::wstring path = sysconfig::HostsFilePath(shell);
  // Compared without case, as the two calls may spell the folder in different case.
  EXPECT_EQ(_wcsicmp(path.c_str(), (std::wstring(systemFolder) + L"\\drivers\\etc\\hosts").c_str()), 0) << path;
  // The machine's own bytes, kept to put back after the test's replace.
  const std::string before = ReadBytes(path);
  const std::string mine = "127.0.0.1 localhost\r\n# \xD6\xD0\xCE\xC4\r\n";
  sysconfig::ReplaceFileContents(path, mine);
  // ReadWholeFile returns the bytes as written, with no conversion.
  EXPECT_EQ(sysconfig::ReadWholeFile(path), mine);
  sysconfig::ReplaceFileContents(path, before);
  EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace
