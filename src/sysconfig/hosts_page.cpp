#include "sysconfig/hosts_page.h"

#include <commctrl.h>

#include "logic/hosts_lines.h"
#include "platform/clipboard.h"
#include "platform/process_api.h"
#include "platform/services.h"
#include "platform/text_codec.h"
#include "sysconfig/hosts_file.h"
#include "ui/app.h"
#include "ui/command_ids.h"
#include "ui/controls.h"

namespace sysconfig {
namespace {

constexpr UINT_PTR kMemoSubclassId = 0x4057;

// The edit control answers a right click with its own menu; the page's menu is wanted instead.
LRESULT CALLBACK MemoProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (msg == WM_CONTEXTMENU) return ::SendMessageW(::GetParent(hwnd), WM_CONTEXTMENU, wp, lp);
  if (msg == WM_NCDESTROY) ::RemoveWindowSubclass(hwnd, MemoProc, kMemoSubclassId);
  return ::DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

HostsPage::HostsPage(ui::PageContext& context) : Page(context, L"TabSheet7") {
  messageBox = [](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
  };
}

HostsPage::~HostsPage() = default;

void HostsPage::CreateControls() {
  memo1_ = ui::CreateControl(WC_EDITW, L"",
                             WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL | WS_TABSTOP, 0,
                             0, 100, 100, Sheet(), ui::ids::kMemo1Id, WS_EX_CLIENTEDGE);
  ui::SetControlName(memo1_, L"Memo1");
  ::SendMessageW(memo1_, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
  ::SetWindowSubclass(memo1_, MemoProc, kMemoSubclassId, 0);

  hostMenu_.reset(::CreatePopupMenu());
  ::AppendMenuW(hostMenu_.get(), MF_STRING, kSaveChange1, L"保存更改");
  ::AppendMenuW(hostMenu_.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(hostMenu_.get(), MF_STRING, kCreateBakup1, L"创建备份");
  ::AppendMenuW(hostMenu_.get(), MF_STRING, kCopy2, L"复制");
}

void HostsPage::TabSheet7Show() {
  // The frame hides the bottom panel for this page (Panel()). Edits not yet saved stay:
  // showing the tab again must not throw them away.
  const bool shown = (::GetWindowLongPtrW(memo1_, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown && ::SendMessageW(memo1_, EM_GETMODIFY, 0, 0)) return;
  // A file that cannot be read raises its error here; the editor keeps its text.
  const std::string bytes = ReadWholeFile(HostsFilePath(Context().services.shellInfo));
  const std::wstring text = platform::FromAnsi(logic::JoinHostsLines(logic::SplitHostsLines(bytes)));
  ui::SetText(memo1_, text);
  ::SendMessageW(memo1_, EM_SETMODIFY, FALSE, 0);
  ::ShowWindow(memo1_, SW_SHOW);
}

void HostsPage::WriteEditorText(const std::wstring& path, const std::wstring& message) {
  const std::string bytes = platform::ToAnsi(ui::GetText(memo1_));
  Context().services.processes.SetPrivilege(platform::kDebugPrivilege, true);
  ReplaceFileContents(path, bytes);
  messageBox(Context().owner, message, ui::ApplicationTitle(), MB_OK);
}

void HostsPage::SaveChange1Click() {
  WriteEditorText(HostsFilePath(Context().services.shellInfo), L"更改保存...");
  ::SendMessageW(memo1_, EM_SETMODIFY, FALSE, 0);
}

// The backup holds the editor's text, which may differ from the file on disk.
void HostsPage::CreateBakup1Click() {
  WriteEditorText(HostsBackupPath(Context().services.shellInfo), L"成功创建备份…");
}

void HostsPage::Copy2Click() { platform::PutTextOnClipboard(Context().owner, ui::GetText(memo1_)); }

bool HostsPage::OnCommand(int id) {
  switch (id) {
    case kSaveChange1:
      SaveChange1Click();
      return true;
    case kCreateBakup1:
      CreateBakup1Click();
      return true;
    case kCopy2:
      Copy2Click();
      return true;
  }
  return false;
}

void HostsPage::OnContextMenu(HWND from, POINT at) {
  if (from != memo1_) return;
  if (at.x == -1 && at.y == -1) {
    RECT r;
    ::GetWindowRect(memo1_, &r);
    at = {r.left + 8, r.top + 8};
  }
  ::SetFocus(memo1_);
  const int id = static_cast<int>(
      ::TrackPopupMenu(hostMenu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Sheet(), nullptr));
  if (id != 0) OnCommand(id);
}

}  // namespace sysconfig
