// The notification-area icon: shown from start-up, calls back into its window.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace app {

class TrayIcon {
 public:
  TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon() { Hide(); }

  // Adds the icon (or puts it back after the shell restarted).
  void Show(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip);
  void Hide();
  void SetIcon(HICON icon);
  void SetTip(const std::wstring& tip);
  bool Visible() const { return visible_; }

 private:
  NOTIFYICONDATAW data_{};
  bool visible_ = false;
};

}  // namespace app
