// The about window: icon, name, version and build date; shown without blocking the main window.
#pragma once
#include "ui/window.h"

namespace app {

class TAboutForm : public ui::Window<TAboutForm> {
 public:
  void Create(HWND owner);
  // Created on first use: most runs never show it, and start-up does not wait for it.
  void Show(HWND owner);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  static constexpr int kOkButton = 1;
};

}  // namespace app
