// The modal find dialog of the inspection windows: searches a list's rows forward from the
// focused row and selects the first row that matches.
#pragma once
#include <windows.h>

#include "ui/window.h"

namespace report {
class ReportList;
}

namespace inspect {

class TFindTextForm : public ui::Dialog<TFindTextForm> {
 public:
  TFindTextForm();

  // Remembers the list and offers "[all columns]" and every column's caption.
  void PrepareFind(report::ReportList& list);
  // The Find button: searches from the row after the focused one; the dialog stays open.
  void FindNext();

  // Controls, named as the user knows them.
  HWND GroupBox1 = nullptr, Label1 = nullptr, Label2 = nullptr;
  HWND SearchTextEdit = nullptr, ColumnComboBox = nullptr, CaseCheckBox = nullptr, ExactCheckBox = nullptr;
  HWND FindBtn = nullptr, CancelBtn = nullptr, ProgressBar1 = nullptr;

  bool OnInitDialog();
  INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

 private:
  void EnableControls(bool enabled);
  report::ReportList* list_ = nullptr;
};

// Creates the dialog, prepares it for the list, shows it modally and destroys it when it returns.
void RunFindDialog(report::ReportList& list, HWND owner);

}  // namespace inspect
