// The loaded DLLs tab (TabSheet6): `ListView2`, the modules loaded by all processes.
#pragma once
#include <windows.h>

#include <memory>

#include "ui/page.h"

namespace ui {
class ListViewAdapter;
}

namespace sysconfig {

class DllsPage final : public ui::Page {
 public:
  explicit DllsPage(ui::PageContext& context);
  ~DllsPage() override;

  HWND ListView2() const { return list_; }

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
