// The startup page in a test frame over the real registry, folders, shell facts and icons;
// messages, shell hand-offs and the registry editor are recorded by fakes.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/process_api.h"
#include "platform/shell_api.h"
#include "support/page_host.h"
#include "sysconfig/startup_page.h"
#include "ui/controls.h"

namespace startup_test {

// Members are built in declaration order: the host, then services that mix real process, shell,
// registry and folder APIs with the host's fakes, then the context and finally the page, which is
// built from them. That order must stay.
struct RealPage {
  testing_support::PageHost host;
  ui::BusyMark busy;
  platform::Services services{
      platform::RealProcessApi(), platform::RealShellApi(), host.fake.shell, host.fake.system,
      host.fake.serviceControl,   host.fake.topWindows,     host.fake.load,  host.fake.files, platform::RealRegistryApi(),
      platform::RealFolderApi(),  host.fake.windows,      host.fake.memory};
  ui::PageContext context{services, host.Panel(), host.Status(), host, busy, host.Actions(), host.Frame()};
  sysconfig::StartupPage page{context, services.registry, services.folders, services.windows};

  // Placing the page in the host happens only after every member exists.
  RealPage() { host.Place(page); }
  HWND LV() const { return page.List(); }
  int Rows() const { return ListView_GetItemCount(LV()); }
  std::wstring Cell(int row, int column) const {
    // Reads at most 1023 characters of a cell; longer text is cut.
    wchar_t text[1024] = {};
    ListView_GetItemText(LV(), row, column, text, 1024);
    return text;
  }
  // Returns the first row whose caption matches exactly, or -1; tests use Find(...) + 1 to reach a
  // second row with the same name.
  int Find(const std::wstring& name) const {
    for (int i = 0; i < Rows(); ++i)
      if (Cell(i, 0) == name) return i;
    return -1;
  }
  // Clears selection and focus from every row (index -1) first, so a negative row leaves nothing
  // selected.
  void Select(int row) {
    ListView_SetItemState(LV(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0) ListView_SetItemState(LV(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  std::wstring Label(int n) { return ui::GetText(host.Panel().Label(n)); }
  // Tests the WS_VISIBLE style bit, so the result does not depend on whether the host window is
  // shown.
  bool Image1Visible() { return (::GetWindowLongPtrW(host.Panel().Image1(), GWL_STYLE) & WS_VISIBLE) != 0; }
  // Returns the visibility of the first four popup menu entries in their order.
  std::vector<bool> DeleteAndJumpVisible() const {
    const auto menu = page.PopupMenu1();
    return {menu[0].visible, menu[1].visible, menu[2].visible, menu[3].visible};
  }
};

}  // namespace startup_test
