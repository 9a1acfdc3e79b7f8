#include "sysconfig/services_page.h"

#include "platform/services.h"
#include "process/process_facts.h"
#include "ui/command_ids.h"
#include "ui/list_view.h"

namespace sysconfig {

ServicesPage::ServicesPage(ui::PageContext& context) : Page(context, L"TabSheet4") {}

ServicesPage::~ServicesPage() = default;

void ServicesPage::CreateControls() {
  list_ = ui::CreateReportListView(Sheet(), ui::ids::kLsmainId, L"lsmain");
  // The rows show their files' icons from the system image list.
  process::AttachSystemImageList(list_, Context().services.processes);
  adapter_ = std::make_unique<ui::ListViewAdapter>(list_);
}

report::ReportList* ServicesPage::FocusedList() { return ui::FocusedAdapter(adapter_.get()); }

}  // namespace sysconfig
