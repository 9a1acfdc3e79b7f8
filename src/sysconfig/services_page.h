// The services tab (TabSheet4): `lsmain`, the services of the service control manager.
#pragma once
#include <windows.h>

#include <memory>

#include "ui/page.h"

namespace ui {
class ListViewAdapter;
}

namespace sysconfig {

class ServicesPage final : public ui::Page {
 public:
  explicit ServicesPage(ui::PageContext& context);
  ~ServicesPage() override;

  HWND lsmain() const { return list_; }

  ui::PanelMode Panel() const override { return ui::PanelMode::Shown; }
  report::ReportList* FocusedList() override;
  HWND DefaultFocus() const override { return list_; }

 protected:
  void CreateControls() override;

 private:
  HWND list_ = nullptr;
  std::unique_ptr<ui::ListViewAdapter> adapter_;
};

}  // namespace sysconfig
