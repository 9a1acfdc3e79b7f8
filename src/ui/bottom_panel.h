// The details panel under the tabs: the selected row's icon and eight text labels, shared by
// the process, startup and services tabs.
#pragma once
#include <array>
#include <string>

#include "platform/unique_handle.h"
#include "ui/window.h"

namespace ui {

class BottomPanel : public Window<BottomPanel> {
 public:
  static constexpr int kHeight = 95;
  static constexpr COLORREF kBackground = RGB(0xF9, 0xF8, 0xF2);

  void Create(HWND parent, int id);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  // Label1 .. Label8 by their number.
  HWND Label(int number) const { return labels_[number - 1]; }
  HWND Image1() const { return image1_; }
  HWND ModulesListView() const { return modulesListView_; }

  // Label1 … Label8 by their number; other numbers are ignored.
  void SetLabel(int number, const std::wstring& text);
  // Empties Label1 … Label8.
  void ClearLabels();
  // Image1: the icon it shows (the panel owns it; null shows nothing) and its visibility.
  void SetIcon(platform::UniqueIcon icon);
  void ShowImage1(bool visible);

  // What showing the process tab does: icon hidden, every label emptied.
  void ClearForProcessTab();

 private:
  std::array<HWND, 8> labels_{};
  HWND image1_ = nullptr;
  HWND modulesListView_ = nullptr;
  platform::UniqueBrush background_;
  platform::UniqueFont boldFont_;
  platform::UniqueIcon icon_;
};

}  // namespace ui
