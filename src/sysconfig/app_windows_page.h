// The application windows tab (TabSheet2): `ListView1`, the top-level application windows.
#pragma once
#include <windows.h>

#include <memory>

#include "ui/page.h"

namespace ui {
class ListViewAdapter;
}

namespace sysconfig {

class AppWindowsPage final : public ui::Page {
 public:
  explicit AppWindowsPage(ui::PageContext& context);
  ~AppWindowsPage() override;

  HWND ListView1() const { return list_; }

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
