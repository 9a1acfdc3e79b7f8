// The details panel under the tabs: the selected row's icon and eight text labels, shared by
// the process, startup and services tabs.
#pragma once
#include <array>

#include "platform/unique_handle.h"
#include "ui/window.h"

namespace app {

class BottomPanel : public ui::Window<BottomPanel> {
 public:
  static constexpr int kHeight = 95;
  static constexpr COLORREF kBackground = RGB(0xF9, 0xF8, 0xF2);

  void Create(HWND parent, int id);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  // Label1 .. Label8 by their number.
  HWND Label(int number) const { return labels_[number - 1]; }
  HWND Image1() const { return image1_; }
  HWND ModulesListView() const { return modulesListView_; }

  // What showing the process tab does: icon hidden, every label emptied.
  void ClearForProcessTab();

 private:
  std::array<HWND, 8> labels_{};
  HWND image1_ = nullptr;
  HWND modulesListView_ = nullptr;
  platform::UniqueBrush background_;
  platform::UniqueFont boldFont_;
};

}  // namespace app
