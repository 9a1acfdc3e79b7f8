// The drivers tab (TabSheet5): `drives`, the kernel drivers of the service control manager.
#pragma once
#include <windows.h>

#include <memory>

#include "ui/page.h"

namespace ui {
class ListViewAdapter;
}

namespace sysconfig {

class DriversPage final : public ui::Page {
 public:
  explicit DriversPage(ui::PageContext& context);
  ~DriversPage() override;

  HWND drives() const { return list_; }

  ui::PanelMode Panel() const override { return ui::PanelMode::Hidden; }
  report::ReportList* FocusedList() override;
  HWND DefaultFocus() const override { return list_; }

 protected:
  void CreateControls() override;

 private:
  HWND list_ = nullptr;
  std::unique_ptr<ui::ListViewAdapter> adapter_;
};

}  // namespace sysconfig
