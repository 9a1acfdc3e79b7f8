// The process properties window: created once at start-up, hidden until a row is opened.
#pragma once
#include "ui/window.h"

namespace process {

class TForm1 : public ui::Window<TForm1> {
 public:
  static constexpr int kClientWidth = 508;
  static constexpr int kClientHeight = 479;

  void Create(HWND owner);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
};

}  // namespace process
