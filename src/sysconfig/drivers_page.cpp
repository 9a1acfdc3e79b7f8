#include "sysconfig/drivers_page.h"

#include "ui/command_ids.h"
#include "ui/list_view.h"

namespace sysconfig {

DriversPage::DriversPage(ui::PageContext& context) : Page(context, L"TabSheet5") {}

DriversPage::~DriversPage() = default;

void DriversPage::CreateControls() {
  list_ = ui::CreateReportListView(Sheet(), ui::ids::kDrivesId, L"drives");
  adapter_ = std::make_unique<ui::ListViewAdapter>(list_);
}

report::ReportList* DriversPage::FocusedList() { return ui::FocusedAdapter(adapter_.get()); }

}  // namespace sysconfig
