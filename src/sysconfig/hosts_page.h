// The tab "Hosts编辑器": the hosts file in a plain editor, saved back or to a backup from the
// editor's popup menu.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "platform/unique_handle.h"
#include "ui/page.h"

namespace sysconfig {

class HostsPage final : public ui::Page {
 public:
  // HostMenu's items.
  enum Command : int { kSaveChange1 = 4301, kCreateBakup1, kCopy2 };

  explicit HostsPage(ui::PageContext& context);
  ~HostsPage() override;

  HWND Memo1() const { return memo1_; }
  HMENU HostMenu() const { return hostMenu_.get(); }

  // Handlers.
  void TabSheet7Show();
  void SaveChange1Click();
  void CreateBakup1Click();
  void Copy2Click();

  // Shows a message box (owner, text, caption, flags); tests replace it.
  std::function<int(HWND, const std::wstring&, const std::wstring&, UINT)> messageBox;

  ui::PanelMode Panel() const override { return ui::PanelMode::Hidden; }
  HWND DefaultFocus() const override { return memo1_; }
  bool OnCommand(int id) override;

 protected:
  void CreateControls() override;
  void OnShow() override { TabSheet7Show(); }
  void OnContextMenu(HWND from, POINT at) override;

 private:
  // Writes the editor's text to path in the ANSI code page, then shows the message.
  void WriteEditorText(const std::wstring& path, const std::wstring& message);

  HWND memo1_ = nullptr;
  platform::UniqueMenu hostMenu_;
};

}  // namespace sysconfig
