/*
 * Specialises ServiceListPage for drivers. kDriversLayout fixes the list name, control id, column
 * widths, kind and handler names. The overrides supply the image list, one icon for every row, and
 * how a row's driver file path is resolved. OnCommand maps each shared command id to a Click
 * handler, and each handler forwards to a base-class operation on the focused or selected row.
 */
#include "sysconfig/drivers_page.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "logic/sysconfig_service_paths.h"
#include "platform/services.h"
#include "ui/command_ids.h"
#include "platform/text_codec.h"
#include "process/process_facts.h"
#include "sysconfig/service_images.h"

namespace sysconfig {
namespace {

// ServiceListKind::Drivers makes EnumeratedTypes ask for kernel, file-system and recognizer
// drivers instead of own-process services.
const ServiceListLayout kDriversLayout{
    L"drives",
    ui::ids::kDrivesId,
    {150, 250, 90, 70, 330},
    ServiceListKind::Drivers,
    {L"StopService2", L"StartService2", L"Delete4", L"Disable2", L"ContainingFolder2", L"FileProperties3", L"ScanFile4",
     L"HtmlReport4"},
};

}  // namespace

// Delegates to the two-argument constructor with the context's own service manager.
DriversPage::DriversPage(ui::PageContext& context) : DriversPage(context, context.services.serviceControl) {}

DriversPage::DriversPage(ui::PageContext& context, platform::ServiceApi& api)
    : ServiceListPage(context, L"TabSheet5", api, kDriversLayout) {}

bool DriversPage::OnCommand(int id) {
  switch (id) {
    case kStopServiceCommand:
      StopService2Click();
      return true;
    case kStartServiceCommand:
      StartService2Click();
      return true;
    case kDeleteServiceCommand:
      Delete4Click();
      return true;
    case kDisableServiceCommand:
      Disable2Click();
      return true;
    case kContainingFolderCommand:
      ContainingFolder2Click();
      return true;
    case kFilePropertiesCommand:
      FileProperties3Click();
      return true;
    case kScanFileCommand:
      ScanFile4Click();
      return true;
    case kHtmlReportCommand:
      HtmlReport4Click();
      return true;
  }
  // Ids this page does not handle return false, so the caller can route them elsewhere.
  return false;
}

void DriversPage::AttachImages() { ListView_SetImageList(list_, imageList2_.get(), LVSIL_SMALL); }

// Every driver row gets the same picture, whatever the row holds.
int DriversPage::RowIcon(const ServiceRow&) { return kImageDriver; }

std::wstring DriversPage::RowFilePath(int row) const {
  // The Windows folder is looked up again on each call. DriverFilePath then resolves the path cell
  // against it, using the system encoding.
  const std::wstring windows = process::SpecialFolderPath(CSIDL_WINDOWS, Context().services.shellInfo);
  return DriverFilePath(Cell(row, kPathColumn), windows, platform::SystemEncoding());
}

void DriversPage::LoadDriverList() { ClearAndLoad(); }

// The bottom panel is hidden by the frame while this page is active (Panel()).
void DriversPage::TabSheet5Show() { LoadDriverList(); }

void DriversPage::drivesColumnClick(int column) { SortBySharedRule(column); }

void DriversPage::StopService2Click() { StopFocused(); }
void DriversPage::StartService2Click() { StartFocused(); }
void DriversPage::Delete4Click() { DeleteFocused(); }
void DriversPage::Disable2Click() { DisableFocused(); }
void DriversPage::ContainingFolder2Click() { OpenFolderOfSelected(); }
void DriversPage::FileProperties3Click() { PropertiesOfSelected(); }
void DriversPage::ScanFile4Click() { UploadFocused(); }
void DriversPage::HtmlReport4Click() { WriteReport(); }

}  // namespace sysconfig
