// The details panel under the tabs: the selected row's icon and eight text labels, shared by
// the process, startup and services tabs.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/unique_handle.h"
#include "ui/window.h"

namespace ui {

class BottomPanel : public Window<BottomPanel> {
 public:
  static constexpr int kHeight = 95;
  static constexpr COLORREF kBackground = RGB(0xF9, 0xF8, 0xF2);
  static constexpr COLORREF kLinkColour = RGB(0, 0, 0x80);  // navy
  // Command ids of the link buttons; a click reaches the panel's parent as WM_COMMAND.
  static constexpr int kSpeedButton1Id = 1601;  // "更多信息"
  static constexpr int kSpeedButton2Id = 1602;  // "属性"
  static constexpr int kSpeedButton3Id = 1603;  // "高级属性"

  void Create(HWND parent, int id);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  // Label1 .. Label8 by their number.
  HWND Label(int number) const { return labels_[number - 1]; }
  HWND Image1() const { return image1_; }
  HWND ModulesListView() const { return modulesListView_; }
  HWND Image2() const { return image2_; }
  HWND Label10() const { return label10_; }
  // SpeedButton1 … SpeedButton3 by their number.
  HWND SpeedButton(int number) const { return speedButtons_[number - 1]; }

  // Label1 … Label8 by their number; other numbers are ignored.
  void SetLabel(int number, const std::wstring& text);
  // Empties Label1 … Label8.
  void ClearLabels();
  // Image1: the icon it shows (the panel owns it; null shows nothing) and its visibility.
  void SetIcon(platform::UniqueIcon icon);
  void ShowImage1(bool visible);
  // The link row: Image2, Label10 and the three link buttons.
  void ShowLinkRow(bool visible);
  bool LinkRowVisible() const;

  // Notifications of the panel's own controls (the module list) go to this handler first; what
  // it leaves (nullopt) goes on to the panel's parent.
  void SetNotifyHandler(std::function<std::optional<LRESULT>(NMHDR&)> handler) { onNotify_ = std::move(handler); }

  // What showing the process tab does: icon hidden, every label emptied; the link row keeps
  // its visibility.
  void ClearForProcessTab();

 private:
  std::array<HWND, 8> labels_{};
  HWND image1_ = nullptr;
  HWND modulesListView_ = nullptr;
  HWND image2_ = nullptr;
  HWND label10_ = nullptr;
  std::array<HWND, 3> speedButtons_{};
  platform::UniqueFont linkFont_;
  std::function<std::optional<LRESULT>(NMHDR&)> onNotify_;
  platform::UniqueBrush background_;
  platform::UniqueFont boldFont_;
  platform::UniqueIcon icon_;
};

}  // namespace ui
