// The main window's tabs: one table of caption, image and page, and the switch between pages.
#include <windows.h>
#include <commctrl.h>

#include "app/command_ids.h"
#include "app/main_form.h"
#include "platform/services.h"
#include "process/process_page.h"
#include "report/global_module.h"
#include "sysconfig/app_windows_page.h"
#include "sysconfig/dlls_page.h"
#include "sysconfig/drivers_page.h"
#include "sysconfig/hosts_page.h"
#include "sysconfig/services_page.h"
#include "sysconfig/startup_page.h"
#include "ui/controls.h"

namespace app {
namespace {

// One row per tab. A row's index in kTabs is at once the tab-control item index, the index into
// pages_ and the offset from kFirstTabSheetId.
struct TabSpec {
  const wchar_t* caption;
  int image;  // in the shared tool-bar image list
  std::unique_ptr<ui::Page> (*make)(ui::PageContext& context);
};

// Maker for the pages whose constructor takes only the shared context.
template <class P>
std::unique_ptr<ui::Page> Make(ui::PageContext& context) {
  return std::make_unique<P>(context);
}

// The startup page also takes the registry, folder and window services, so it needs its own maker.
std::unique_ptr<ui::Page> MakeStartupPage(ui::PageContext& context) {
  platform::Services& services = context.services;
  return std::make_unique<sysconfig::StartupPage>(context, services.registry, services.folders, services.windows);
}

namespace images = report::images;
// Row order is tab order. PageAt and ShowTab use a Tab's integer value as the index into this
// table and into pages_.
const TabSpec kTabs[kTabCount] = {
    {L"进程", images::kTabProcesses, Make<process::ProcessPage>},
    {L"应用", images::kTabApplications, Make<sysconfig::AppWindowsPage>},
    {L"启动管理", images::kTabStartup, MakeStartupPage},
    {L"启动服务", images::kTabServices, Make<sysconfig::ServicesPage>},
    {L"驱动列表", images::kTabDrivers, Make<sysconfig::DriversPage>},
    {L"加载的DLL", images::kTabDlls, Make<sysconfig::DllsPage>},
    {L"Hosts编辑器", images::kTabHosts, Make<sysconfig::HostsPage>},
};

}  // namespace

void TMainForm::CreateTabs() {
  tabs_ = ui::CreateControl(WC_TABCONTROLW, L"", WS_VISIBLE | WS_CLIPSIBLINGS | TCS_MULTILINE, 0, 0, 100, 100, hwnd(),
                            kTabsId);
  ui::SetControlName(tabs_, L"PageControl1");
  ::SendMessageW(tabs_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(report::GlobalModule().ToolbarImagesList()));
  for (int i = 0; i < kTabCount; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    // The tab item wants a non-const pointer; the captions are string literals, so the pointer
    // stays valid.
    item.pszText = const_cast<wchar_t*>(kTabs[i].caption);
    item.iImage = kTabs[i].image;
    ::SendMessageW(tabs_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
}

void TMainForm::CreatePages() {
  // Held on the heap in context_, so every page built below gets the same PageContext at a fixed
  // address.
  context_.reset(new ui::PageContext{services_, bottomPanel_, statusBar_, *this, busy_, actions_, hwnd()});
  for (int i = 0; i < kTabCount; ++i) {
    pages_.push_back(kTabs[i].make(*context_));
    ui::Page& page = *pages_.back();
    // Each sheet's id follows its tab: tab 2 gets kFirstTabSheetId + 2.
    page.Create(hwnd(), kFirstTabSheetId + i);
    // Above the tab control, which they sit on.
    ::SetWindowPos(page.Sheet(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

// Null before CreatePages has run or for a tab beyond the built pages.
ui::Page* TMainForm::PageAt(Tab tab) const {
  const auto index = static_cast<size_t>(tab);
  return index < pages_.size() ? pages_[index].get() : nullptr;
}

void TMainForm::ShowTab(Tab tab) {
  ::SendMessageW(tabs_, TCM_SETCURSEL, static_cast<int>(tab), 0);
  // Setting the selection by message sends no change notification, so the page switch is run here
  // directly.
  OnTabChanged();
}

void TMainForm::OnTabChanged() {
  // The result is -1 when no tab is selected; that case and any index without a page leave the
  // current page as it is.
  const int index = static_cast<int>(::SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  ui::Page* old = ActivePage();
  activeTab_ = static_cast<Tab>(index);
  ui::Page& page = *pages_[index];
  if (old && old != &page && old->Visible()) old->Hide();
  // Set before LayoutControls so the layout gives the page room with or without the bottom panel;
  // the page is shown only after it has been laid out.
  bottomPanelVisible_ = page.Panel() == ui::PanelMode::Shown;
  LayoutControls();
  page.Show();
  if (HWND focus = page.DefaultFocus()) ::SetFocus(focus);
  UpdateActionsNow();
}

}  // namespace app
