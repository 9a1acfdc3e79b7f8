#include "sysconfig/hosts_page.h"

#include "ui/command_ids.h"
#include "ui/controls.h"

namespace sysconfig {

HostsPage::HostsPage(ui::PageContext& context) : Page(context, L"TabSheet7") {}

void HostsPage::CreateControls() {
  memo_ = ui::CreateControl(
      L"EDIT", L"",
      WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
      0, 0, 100, 100, Sheet(), ui::ids::kMemo1Id);
  ui::SetControlName(memo_, L"Memo1");
}

}  // namespace sysconfig
