/*
 * A modal dialog shows the four priority choices of one process as radio buttons, checks the one
 * for its current class, and on 确定 tries to give the process the chosen class. OnInitDialog builds
 * every control at run time. HandleMessage sends IDOK to OkClick and IDCANCEL to Close, and Close
 * records the result before ending the dialog. ChangePriority1Execute builds a fresh dialog for
 * each call and runs it modally.
 */
#include "process/change_priority_dialog.h"

#include "logic/process_action_texts.h"
#include "logic/process_priority.h"
#include "process/process_actions.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace process {

TChangePriorityDlg::TChangePriorityDlg(platform::ProcessApi& api, Prompter& prompter, uint32_t pid)
    : api_(api), prompter_(prompter), pid_(pid) {
  dialogCaption_ = L"更改进程优先级";
  dialogStyle_ = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

bool TChangePriorityDlg::OnInitDialog() {
  ui::SetClientSize(hwnd(), kClientWidth, kClientHeight);
  ui::CenterOnScreen(hwnd());
  HWND group = ui::CreateControl(L"BUTTON", L"优先级", WS_VISIBLE | BS_GROUPBOX, 8, 8, 129, 102, hwnd(), -1);
  ui::SetControlName(group, L"RadioGroup1");
  // Only the first radio gets WS_GROUP, so the four form one group for the arrow keys and for
  // auto-radio exclusion; the 确定 button's WS_GROUP ends that group. The radios take IDs
  // kFirstRadioId to kFirstRadioId + 3.
  for (int i = 0; i < static_cast<int>(radios_.size()); ++i) {
    const DWORD style = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0);
    radios_[i] = ui::CreateControl(L"BUTTON", logic::kPriorityChoices[i].caption, style, 20, 26 + i * 20, 100, 18,
                                   hwnd(), kFirstRadioId + i);
  }
  HWND ok = ui::CreateControl(L"BUTTON", L"确定", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 150, 14, 75,
                              25, hwnd(), IDOK);
  ui::SetControlName(ok, L"OKBtn");
  HWND cancel =
      ui::CreateControl(L"BUTTON", L"取消", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 150, 46, 75, 25, hwnd(), IDCANCEL);
  ui::SetControlName(cancel, L"CancelBtn");
  ::SendMessageW(hwnd(), DM_SETDEFID, IDOK, 0);
  // The class the process runs in now; any other class, or none, shows "正常".
  SelectChoice(logic::PriorityChoiceOf(ReadPriorityClass(pid_, api_)));
  ::SetFocus(radios_[SelectedChoice() < 0 ? logic::kNormalChoice : SelectedChoice()]);
  // Returns false because focus has already been set here.
  return false;
}

int TChangePriorityDlg::SelectedChoice() const {
  for (int i = 0; i < static_cast<int>(radios_.size()); ++i)
    if (::SendMessageW(radios_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return i;
  return -1;
}

void TChangePriorityDlg::SelectChoice(int choice) {
  for (int i = 0; i < static_cast<int>(radios_.size()); ++i)
    ::SendMessageW(radios_[i], BM_SETCHECK, i == choice ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TChangePriorityDlg::OkClick() {
  const int choice = SelectedChoice();
  // With no item checked (-1), nothing is changed and the error is shown.
  if (choice >= 0 && ChangePriorityClass(pid_, logic::PriorityClassOf(choice), api_)) {
    Close(IDOK);
    return;
  }
  // The dialog stays open, so the user can pick again or cancel.
  prompter_.Ask(logic::kCouldNotChangePriority, ui::ApplicationTitle(), MB_ICONERROR);
}

void TChangePriorityDlg::Close(INT_PTR result) {
  // result_ is set before EndDialog so that Result() holds it once ShowModal returns.
  result_ = result;
  ::EndDialog(hwnd(), result);
}

INT_PTR TChangePriorityDlg::HandleMessage(UINT msg, WPARAM wp, LPARAM) {
  // Any message other than WM_COMMAND returns FALSE and gets default handling.
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wp)) {
    case IDOK:
      OkClick();
      return TRUE;
    case IDCANCEL:
      Close(IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

INT_PTR ChangePriority1Execute(HWND owner, uint32_t pid, platform::ProcessApi& api, Prompter& prompter) {
  TChangePriorityDlg dialog(api, prompter, pid);
  return dialog.ShowModal(owner);
}

}  // namespace process
