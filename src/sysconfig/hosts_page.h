// The hosts editor tab (TabSheet7): `Memo1`, a multi-line editor of the system hosts file.
#pragma once
#include <windows.h>

#include "ui/page.h"

namespace sysconfig {

class HostsPage final : public ui::Page {
 public:
  explicit HostsPage(ui::PageContext& context);

  HWND Memo1() const { return memo_; }

  ui::PanelMode Panel() const override { return ui::PanelMode::Hidden; }
  HWND DefaultFocus() const override { return memo_; }

 protected:
  void CreateControls() override;

 private:
  HWND memo_ = nullptr;
};

}  // namespace sysconfig
