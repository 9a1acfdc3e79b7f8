/*
 * Keeps one NOTIFYICONDATAW for icon id 1 of the owner window: Show fills every field and adds the
 * icon, SetIcon and SetTip change one field and send it only while the icon is shown, and Hide
 * deletes it. visible_ holds whether the last add succeeded.
 */
#include "app/tray_icon.h"

namespace app {

void TrayIcon::Show(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip) {
  data_ = {};
  data_.cbSize = sizeof data_;
  data_.hWnd = owner;
  data_.uID = 1;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = callbackMessage;
  data_.hIcon = icon;
  lstrcpynW(data_.szTip, tip.c_str(), ARRAYSIZE(data_.szTip));
  // Removing first keeps a repeated Show from adding a second icon with the same id.
  if (visible_) ::Shell_NotifyIconW(NIM_DELETE, &data_);
  visible_ = ::Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
}

void TrayIcon::Hide() {
  if (visible_) ::Shell_NotifyIconW(NIM_DELETE, &data_);
  visible_ = false;
}

void TrayIcon::SetIcon(HICON icon) {
  data_.hIcon = icon;
  // Only the icon is sent; the tip and callback message stay as Show set them.
  data_.uFlags = NIF_ICON;
  if (visible_) ::Shell_NotifyIconW(NIM_MODIFY, &data_);
}

void TrayIcon::SetTip(const std::wstring& tip) {
  lstrcpynW(data_.szTip, tip.c_str(), ARRAYSIZE(data_.szTip));
  data_.uFlags = NIF_TIP;
  if (visible_) ::Shell_NotifyIconW(NIM_MODIFY, &data_);
}

}  // namespace app
