// The priority dialog: four priority classes as radio items, "确定" sets the chosen one.
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>

#include "platform/process_api.h"
#include "process/prompter.h"
#include "ui/window.h"

namespace process {

class TChangePriorityDlg : public ui::Dialog<TChangePriorityDlg> {
 public:
  static constexpr int kClientWidth = 236;
  static constexpr int kClientHeight = 118;
  static constexpr int kFirstRadioId = 200;

  // The dialog is made fresh for each use and keeps the process it was opened for.
  TChangePriorityDlg(platform::ProcessApi& api, Prompter& prompter, uint32_t pid);

  bool OnInitDialog();
  INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  uint32_t Pid() const { return pid_; }
  // The checked radio item (0 … 3), or -1.
  int SelectedChoice() const;
  void SelectChoice(int choice);
  // "确定": sets the chosen class; closes with IDOK on success, otherwise says so and stays.
  void OkClick();
  // What the dialog closed with (IDOK, IDCANCEL), 0 while open.
  INT_PTR Result() const { return result_; }

 private:
  void Close(INT_PTR result);

  platform::ProcessApi& api_;
  Prompter& prompter_;
  uint32_t pid_;
  std::array<HWND, 4> radios_{};
  INT_PTR result_ = 0;
};

// ChangePriority1Execute: the dialog for the focused row's process, shown modally.
INT_PTR ChangePriority1Execute(HWND owner, uint32_t pid, platform::ProcessApi& api, Prompter& prompter);

}  // namespace process
