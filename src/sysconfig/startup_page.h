// The startup manager tab (TabSheet3): `LV`, the autostart entries.
#pragma once
#include <windows.h>

#include <memory>

#include "ui/page.h"

namespace ui {
class ListViewAdapter;
}

namespace sysconfig {

class StartupPage final : public ui::Page {
 public:
  explicit StartupPage(ui::PageContext& context);
  ~StartupPage() override;

  HWND LV() const { return list_; }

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
