// The process properties window: created when a row is first opened, hidden between openings;
// shows the row's facts in text boxes on "文件属性" and the process's modules on "模块".
#pragma once
#include <windows.h>

#include <array>
#include <functional>

#include "platform/process_api.h"
#include "platform/unique_handle.h"
#include "logic/process_record.h"
#include "ui/window.h"

namespace process {

class TForm1 : public ui::Window<TForm1> {
 public:
  static constexpr int kClientWidth = 508;
  static constexpr int kClientHeight = 479;
  static constexpr int kEditCount = 10;
  enum ButtonId : int { kBitBtn1 = 101, kBitBtn2, kBitBtn3 };

  explicit TForm1(platform::ProcessApi& api);
  ~TForm1() override;

  void Create(HWND owner);
  // The owner the window is created with when a row is first opened: most runs never open
  // one, and start-up does not wait for its controls.
  void CreateOnFirstOpen(HWND owner) { owner_ = owner; }
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  // The opening step of ProcessListViewDblClick for the row: icon, modules, caption, the ten
  // text boxes; then shown (or, when already open, refilled in place and brought to the front).
  void Open(const ProcessRecord& row);

  // What the buttons "结束进程" and "扫描文件" run: the main window's terminate action and its
  // upload item, on the process list's focused row at that moment.
  std::function<void()> onTerminate;
  std::function<void()> onScanFile;
  // The CheckImageBase1 option, read at each opening.
  std::function<bool()> checkImageBase;

  HWND PageControl() const { return pageControl_; }
  HWND Edit(int number) const { return edits_[number - 1]; }
  HWND Image1() const { return image1_; }
  HWND ModulesListView() const { return modulesListView_; }
  HWND Button(int id) const { return ::GetDlgItem(hwnd(), id); }
  // Shows tab 0 ("文件属性") or 1 ("模块").
  void SelectTab(int index);

  void FormShow();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();

 private:
  void CreateControls();
  void ShowTabControls();

  platform::ProcessApi& api_;
  HWND owner_ = nullptr;
  HWND pageControl_ = nullptr;
  HWND image1_ = nullptr;
  HWND modulesListView_ = nullptr;
  std::array<HWND, kEditCount> labels_{};
  std::array<HWND, kEditCount> edits_{};
  std::array<HWND, 3> buttons_{};
  platform::UniqueFont labelFont_;
  platform::UniqueIcon icon_;
  std::array<platform::UniqueImageList, 3> glyphs_;
};

}  // namespace process
