#include "sysconfig/dlls_page.h"

#include "ui/command_ids.h"
#include "ui/list_view.h"

namespace sysconfig {

DllsPage::DllsPage(ui::PageContext& context) : Page(context, L"TabSheet6") {}

DllsPage::~DllsPage() = default;

void DllsPage::CreateControls() {
  list_ = ui::CreateReportListView(Sheet(), ui::ids::kListView2Id, L"ListView2");
  adapter_ = std::make_unique<ui::ListViewAdapter>(list_);
}

report::ReportList* DllsPage::FocusedList() { return ui::FocusedAdapter(adapter_.get()); }

}  // namespace sysconfig
