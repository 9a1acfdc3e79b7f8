#include "sysconfig/app_windows_page.h"

#include "platform/services.h"
#include "process/process_facts.h"
#include "ui/command_ids.h"
#include "ui/list_view.h"

namespace sysconfig {

AppWindowsPage::AppWindowsPage(ui::PageContext& context) : Page(context, L"TabSheet2") {}

AppWindowsPage::~AppWindowsPage() = default;

void AppWindowsPage::CreateControls() {
  list_ = ui::CreateReportListView(Sheet(), ui::ids::kListView1Id, L"ListView1");
  // The rows show their files' icons from the system image list.
  process::AttachSystemImageList(list_, Context().services.processes);
  adapter_ = std::make_unique<ui::ListViewAdapter>(list_);
}

report::ReportList* AppWindowsPage::FocusedList() { return ui::FocusedAdapter(adapter_.get()); }

}  // namespace sysconfig
