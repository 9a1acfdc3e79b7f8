// The tab "驱动列表": the kernel, file-system and recognizer drivers of the service manager in
// the list drives; the bottom panel is hidden.
#pragma once
#include "sysconfig/service_list_page.h"

namespace sysconfig {

class DriversPage final : public ServiceListPage {
 public:
  // The manager comes from the context's services unless one is given.
  explicit DriversPage(ui::PageContext& context);
  DriversPage(ui::PageContext& context, platform::ServiceApi& api);

  ui::PanelMode Panel() const override { return ui::PanelMode::Hidden; }
  bool OnCommand(int id) override;

  void LoadDriverList();
  void TabSheet5Show();
  void drivesColumnClick(int column);
  void StopService2Click();
  void StartService2Click();
  void Delete4Click();
  void Disable2Click();
  void ContainingFolder2Click();
  void FileProperties3Click();
  void ScanFile4Click();
  void HtmlReport4Click();

 protected:
  void OnShow() override { TabSheet5Show(); }
  std::wstring RowFilePath(int row) const override;
  int RowIcon(const ServiceRow& row) override;
  void AttachImages() override;
  void ListColumnClick(int column) override { drivesColumnClick(column); }
};

}  // namespace sysconfig
