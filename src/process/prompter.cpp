#include "process/prompter.h"

#include "ui/app.h"

namespace process {
namespace {

// The hook lives only while one standard dialog is being shown (message boxes are modal, so
// there is never more than one at a time on this thread).
HHOOK g_hook = nullptr;

LRESULT CALLBACK LabelYesNo(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wp);
    ::SetDlgItemTextW(box, IDYES, L"&Yes");
    ::SetDlgItemTextW(box, IDNO, L"&No");
    const HHOOK hook = g_hook;
    g_hook = nullptr;
    ::UnhookWindowsHookEx(hook);
    return 0;
  }
  return ::CallNextHookEx(g_hook, code, wp, lp);
}

}  // namespace

int MessageBoxPrompter::Ask(const std::wstring& text, const std::wstring& caption, UINT flags) {
  const bool standard = caption == kWarningCaption || caption == kConfirmCaption;
  if (standard && !g_hook) g_hook = ::SetWindowsHookExW(WH_CBT, &LabelYesNo, nullptr, ::GetCurrentThreadId());
  const int answer = ::MessageBoxW(ui::MainWindow(), text.c_str(), caption.c_str(), flags);
  if (g_hook) {
    ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
  return answer;
}

Prompter& RealPrompter() {
  static MessageBoxPrompter prompter;
  return prompter;
}

}  // namespace process
