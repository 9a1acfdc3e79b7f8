// The application's own top-level window: owner of the main window, holder of the taskbar
// button, whose text is the application title, so the taskbar reads "Vantorel".
#pragma once
#include <windows.h>

#include "ui/window.h"

namespace app {

class TApplication : public ui::Window<TApplication> {
 public:
  // Creates the window hidden, with no size, in the middle of the screen.
  void Create();
  // Shows it (without activating it) beside the main window, or hides it with the main window.
  void Show();
  void Hide();
  void SetMainForm(HWND main) { main_ = main; }

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

 private:
  static constexpr UINT kPassActivationOn = WM_APP + 10;
  // Hands the activation to the enabled window the user last worked in.
  void PassActivationOn();

  HWND main_ = nullptr;
};

}  // namespace app
