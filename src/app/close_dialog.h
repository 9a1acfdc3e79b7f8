// The close question: end the program or keep it in the tray.
#pragma once
#include "ui/window.h"

namespace app {

class TCloseDlg : public ui::Dialog<TCloseDlg> {
 public:
  TCloseDlg();
  // IDYES for "关闭"; IDCANCEL for "最小化" or the close box.
  INT_PTR Ask(HWND owner) { return ShowModal(owner); }

  bool OnInitDialog();
  INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  static constexpr int kClientWidth = 231;
  static constexpr int kClientHeight = 65;
};

}  // namespace app
