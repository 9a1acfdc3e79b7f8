// The tab "启动服务": the own-process services of the service manager in the list lsmain, with
// the selected service's program file in the bottom panel.
#pragma once
#include "sysconfig/service_list_page.h"

namespace sysconfig {

class ServicesPage final : public ServiceListPage {
 public:
  // The manager comes from the context's services unless one is given.
  explicit ServicesPage(ui::PageContext& context);
  ServicesPage(ui::PageContext& context, platform::ServiceApi& api);

  ui::PanelMode Panel() const override { return ui::PanelMode::Shown; }
  bool OnCommand(int id) override;

  void LoadServiceList();
  void TabSheet4Show();
  void lsmainClick();
  void lsmainSelectItem();
  void lsmainColumnClick(int column);
  void StopService1Click();
  void StartService1Click();
  void Delete3Click();
  void Disable1Click();
  void ContainingFolder1Click();
  void FileProperties2Click();
  void ScanFile3Click();
  void HtmlReport3Click();

 protected:
  void OnShow() override { TabSheet4Show(); }
  std::wstring RowFilePath(int row) const override;
  int RowIcon(const ServiceRow& row) override;
  void AttachImages() override;
  void ListClick() override { lsmainClick(); }
  void ListSelectItem() override { lsmainSelectItem(); }
  void ListColumnClick(int column) override { lsmainColumnClick(column); }

 private:
  // The selected service's program file: its icon and version facts in the bottom panel.
  void ShowServiceDetails();
};

}  // namespace sysconfig
