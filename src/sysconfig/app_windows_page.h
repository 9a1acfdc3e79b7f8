// The tab "应用": the top-level application windows in ListView1, rebuilt every second while
// the tab is shown, with ending a window's process and hiding, minimising or maximising it.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/unique_handle.h"
#include "sysconfig/app_info.h"
#include "ui/list_view.h"
#include "ui/page.h"

namespace sysconfig {

class AppWindowsPage final : public ui::Page {
 public:
  // PopupMenu4's items.
  enum Command : int { kClose1 = 4401, kHidden1, kMaximized1, kMaximized2 };

  explicit AppWindowsPage(ui::PageContext& context);
  ~AppWindowsPage() override;

  HWND ListView1() const { return listView1_; }
  HMENU PopupMenu4() const { return popupMenu4_.get(); }
  TAppInfo& AppInfo() { return *appInfo_; }

  // Handlers.
  void TabSheet1Show();
  void TabSheet1Hide();
  void AppInfoBeforeUpdate(TAppInfo& sender, bool& cancel);
  void AppInfoAfterUpdate(TAppInfo& sender);
  void Close1Click();
  void Hidden1Click();
  void Maximized1Click();
  void Maximized2Click();

  // Shows a message box (owner, text, caption, flags); tests replace it.
  std::function<int(HWND, const std::wstring&, const std::wstring&, UINT)> messageBox;

  ui::PanelMode Panel() const override { return ui::PanelMode::Hidden; }
  report::ReportList* FocusedList() override;
  HWND DefaultFocus() const override { return listView1_; }
  bool OnCommand(int id) override;

 protected:
  void CreateControls() override;
  void OnShow() override { TabSheet1Show(); }
  void OnHide() override { TabSheet1Hide(); }
  void OnContextMenu(HWND from, POINT at) override;

 private:
  // The window item of the selected row, or null.
  TWindowItem* SelectedItem();
  // Shows the selected row's own window with the command, when that window still exists.
  void ShowSelectedWindow(int command);

  HWND listView1_ = nullptr;
  std::unique_ptr<ui::ListViewAdapter> adapter_;
  std::unique_ptr<TAppInfo> appInfo_;
  platform::UniqueMenu popupMenu4_;
};

}  // namespace sysconfig
