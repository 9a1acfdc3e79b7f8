/*
 * Specialises the shared service list for own-process services. kServicesLayout fixes the list
 * name lsmain, the column widths, the Services kind and the menu item names. The page maps the
 * shared hooks and menu command ids onto its named click handlers. Row icons and file paths come
 * from the stored image path reduced to a command path. Selecting or clicking a row fills the
 * bottom panel with that file's icon and version facts.
 */
#include "sysconfig/services_page.h"

#include <commctrl.h>

#include "logic/sysconfig_service_paths.h"
#include "platform/services.h"
#include "ui/command_ids.h"
#include "platform/text_codec.h"
#include "process/process_facts.h"
#include "process/version_info.h"
#include "ui/bottom_panel.h"

namespace sysconfig {
namespace {

const ServiceListLayout kServicesLayout{
    L"lsmain",
    ui::ids::kLsmainId,
    {200, 280, 90, 70, 330},
    ServiceListKind::Services,
    {L"StopService1", L"StartService1", L"Delete3", L"Disable1", L"ContainingFolder1", L"FileProperties2", L"ScanFile3",
     L"HtmlReport3"},
};

}  // namespace

// Delegates with the context's service-control API as the manager.
ServicesPage::ServicesPage(ui::PageContext& context) : ServicesPage(context, context.services.serviceControl) {}

ServicesPage::ServicesPage(ui::PageContext& context, platform::ServiceApi& api)
    : ServiceListPage(context, L"TabSheet4", api, kServicesLayout) {}

bool ServicesPage::OnCommand(int id) {
  switch (id) {
    case kStopServiceCommand:
      StopService1Click();
      return true;
    case kStartServiceCommand:
      StartService1Click();
      return true;
    case kDeleteServiceCommand:
      Delete3Click();
      return true;
    case kDisableServiceCommand:
      Disable1Click();
      return true;
    case kContainingFolderCommand:
      ContainingFolder1Click();
      return true;
    case kFilePropertiesCommand:
      FileProperties2Click();
      return true;
    case kScanFileCommand:
      ScanFile3Click();
      return true;
    case kHtmlReportCommand:
      HtmlReport3Click();
      return true;
  }
  // Ids outside the service menu return false, so the caller can handle them.
  return false;
}

void ServicesPage::AttachImages() {
  // Row icons from the shell's system image list; ImageList2 gives the state pictures.
  process::AttachSystemImageList(list_, Context().services.processes);
}

int ServicesPage::RowIcon(const ServiceRow& row) {
  // The stored image path may hold quotes and arguments, so ServiceCommandPath reduces it first;
  // the result picks the row's system icon index.
  return process::SystemIconIndex(ServiceCommandPath(row.imagePath, platform::SystemEncoding()),
                                  Context().services.processes);
}

std::wstring ServicesPage::RowFilePath(int row) const {
  // The path is read back from the list's path cell, not from the manager, so it is the text the
  // row shows.
  return ServiceCommandPath(Cell(row, kPathColumn), platform::SystemEncoding());
}

void ServicesPage::LoadServiceList() { ClearAndLoad(); }

void ServicesPage::TabSheet4Show() {
  ui::BottomPanel& panel = Context().panel;
  // The panel's picture is hidden and its labels cleared before the reload, so nothing from
  // another tab stays shown.
  panel.ShowImage1(false);
  panel.ClearLabels();
  LoadServiceList();
}

void ServicesPage::lsmainClick() { ShowServiceDetails(); }
void ServicesPage::lsmainSelectItem() { ShowServiceDetails(); }
void ServicesPage::lsmainColumnClick(int column) { SortBySharedRule(column); }

void ServicesPage::StopService1Click() { StopFocused(); }
void ServicesPage::StartService1Click() { StartFocused(); }
void ServicesPage::Delete3Click() { DeleteFocused(); }
void ServicesPage::Disable1Click() { DisableFocused(); }
void ServicesPage::ContainingFolder1Click() { OpenFolderOfSelected(); }
void ServicesPage::FileProperties2Click() { PropertiesOfSelected(); }
void ServicesPage::ScanFile3Click() { UploadFocused(); }
void ServicesPage::HtmlReport3Click() { WriteReport(); }

void ServicesPage::ShowServiceDetails() {
  // Nothing happens without a selected row. With one, the focused row is preferred, because focus
  // and selection can name different rows.
  if (SelectedRow() < 0) return;
  int row = FocusedRow();
  if (row < 0) row = SelectedRow();
  platform::ShellApi& shell = Context().services.shellInfo;
  const std::wstring path = RowFilePath(row);
  ui::BottomPanel& panel = Context().panel;
  panel.SetIcon(process::LoadFileIcon(path, false, shell));
  panel.ShowImage1(true);
  const process::TFileVersionInfo info = process::ReadFileVersionInfo(path, shell);
  panel.SetLabel(1, Cell(row, kNameColumn));
  panel.SetLabel(4, Cell(row, 3));
  panel.SetLabel(3, info.CompanyName);
  panel.SetLabel(2, Cell(row, 1));
  panel.SetLabel(5, info.FileDescription);
  panel.SetLabel(6, info.FileVersion);
  panel.SetLabel(7, info.LegalCopyRight);
  panel.SetLabel(8, info.ProductName);
}

}  // namespace sysconfig
