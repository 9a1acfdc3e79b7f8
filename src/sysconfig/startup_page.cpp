#include "sysconfig/startup_page.h"

#include "ui/command_ids.h"
#include "ui/list_view.h"

namespace sysconfig {

StartupPage::StartupPage(ui::PageContext& context) : Page(context, L"TabSheet3") {}

StartupPage::~StartupPage() = default;

void StartupPage::CreateControls() {
  list_ = ui::CreateReportListView(Sheet(), ui::ids::kLVId, L"LV");
  adapter_ = std::make_unique<ui::ListViewAdapter>(list_);
}

report::ReportList* StartupPage::FocusedList() { return ui::FocusedAdapter(adapter_.get()); }

}  // namespace sysconfig
