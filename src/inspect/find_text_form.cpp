/*
 * Find dialog for a report list. The user enters text, picks one column or all, sets the case and
 * exact-match boxes, and Find searches from the focused row, then moves focus and selection to the
 * hit. OnInitDialog creates the controls. PrepareFind may run before or after it: it records the
 * list and fills the column box once that box exists. During a search the controls are disabled
 * and a progress bar is shown, and both are undone on every exit from the search.
 */
#include "inspect/find_text_form.h"

#include <commctrl.h>

#include <string>

#include "inspect/module_census_source.h"
#include "logic/inspect_find.h"
#include "logic/report_list.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace inspect {
namespace {

// The ordinary controls take ids counting up from 100.
enum ControlId : int {
  kGroupBox1 = 100,
  kLabel1,
  kLabel2,
  kSearchTextEdit,
  kColumnComboBox,
  kCaseCheckBox,
  kExactCheckBox,
  kProgressBar1,
  kFindBtn = IDOK,       // the default button: Enter finds
  kCancelBtn = IDCANCEL  // Esc and the close box close the dialog
};

// Creates a child control and gives it a name through ui::SetControlName.
HWND Make(const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w, int h, HWND parent, int id,
          const wchar_t* name, DWORD exStyle = 0) {
  HWND hwnd = ui::CreateControl(cls, text, style, x, y, w, h, parent, id, exStyle);
  ui::SetControlName(hwnd, name);
  return hwnd;
}

}  // namespace

TFindTextForm::TFindTextForm() {
  dialogStyle_ = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialogCaption_ = L"查找文本";
}

bool TFindTextForm::OnInitDialog() {
  HWND self = hwnd();
  ::SendMessageW(self, WM_SETFONT, reinterpret_cast<WPARAM>(ui::UiFont()), FALSE);
  ui::SetClientSize(self, 346, 110);
  ui::CenterOnScreen(self);
  GroupBox1 = Make(L"BUTTON", L"", WS_VISIBLE | BS_GROUPBOX, 8, 2, 250, 88, self, kGroupBox1, L"GroupBox1");
  Label1 = Make(L"STATIC", L"文本：", WS_VISIBLE | SS_LEFT, 18, 22, 40, 16, self, kLabel1, L"Label1");
  SearchTextEdit = Make(L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 60, 18, 188, 21, self, kSearchTextEdit,
                        L"SearchTextEdit", WS_EX_CLIENTEDGE);
  Label2 = Make(L"STATIC", L"列：", WS_VISIBLE | SS_LEFT, 18, 48, 40, 16, self, kLabel2, L"Label2");
  ColumnComboBox = Make(L"COMBOBOX", L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, 44, 188, 200,
                        self, kColumnComboBox, L"ColumnComboBox");
  CaseCheckBox = Make(L"BUTTON", L"忽略大小写", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 18, 68, 110, 17, self,
                      kCaseCheckBox, L"CaseCheckBox");
  ExactCheckBox = Make(L"BUTTON", L"精确匹配", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 136, 68, 110, 17, self,
                       kExactCheckBox, L"ExactCheckBox");
  FindBtn =
      Make(L"BUTTON", L"查找", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 266, 10, 72, 24, self, kFindBtn, L"FindBtn");
  CancelBtn = Make(L"BUTTON", L"取消", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 266, 40, 72, 24, self, kCancelBtn,
                   L"CancelBtn");
  // Created without WS_VISIBLE; FindNext shows it only while a search runs and sets its own range.
  ProgressBar1 = Make(PROGRESS_CLASSW, L"", 0, 8, 94, 330, 12, self, kProgressBar1, L"ProgressBar1");
  ::SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, 100);
  ::SendMessageW(ProgressBar1, PBM_SETSTEP, 20, 0);
  ::SendMessageW(CaseCheckBox, BM_SETCHECK, BST_CHECKED, 0);
  // When PrepareFind ran before the window existed, it only stored the list; the column box is
  // filled here.
  if (list_) PrepareFind(*list_);
  ::SetFocus(SearchTextEdit);
  return false;
}

// Item 0 is the all-columns entry, so column i is item i + 1. FindNext subtracts 1, which turns
// item 0 into column −1.
void TFindTextForm::PrepareFind(report::ReportList& list) {
  list_ = &list;
  if (!ColumnComboBox) return;
  ::SendMessageW(ColumnComboBox, CB_RESETCONTENT, 0, 0);
  ::SendMessageW(ColumnComboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"[all columns]"));
  for (int i = 0; i < list.ColumnCount(); ++i) {
    const std::wstring caption = list.GetColumn(i).caption;
    ::SendMessageW(ColumnComboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.c_str()));
  }
  ::SendMessageW(ColumnComboBox, CB_SETCURSEL, 0, 0);
}

void TFindTextForm::EnableControls(bool enabled) {
  for (HWND control : {SearchTextEdit, ColumnComboBox, CaseCheckBox, ExactCheckBox, GroupBox1, FindBtn, CancelBtn})
    ::EnableWindow(control, enabled);
}

// The Restore guard's destructor runs on every return: empty list, no hit, a found row, or an
// exception from a callback.
void TFindTextForm::FindNext() {
  if (!list_) return;
  report::ReportList& list = *list_;
  EnableControls(false);
  ::UpdateWindow(hwnd());
  // Whatever happens, the dialog is usable again afterwards.
  struct Restore {
    TFindTextForm& form;
    ~Restore() {
      form.EnableControls(true);
      ::ShowWindow(form.ProgressBar1, SW_HIDE);
      ::SetFocus(form.SearchTextEdit);
    }
  } restore{*this};

  const int rows = list.RowCount();
  if (rows == 0) return;
  // Without a focused row the search starts at row 0, which is focused and scrolled into view
  // first.
  int focused = list.FocusedRow();
  if (focused < 0) {
    focused = 0;
    list.SetFocusedRow(0);
    list.EnsureVisible(0);
  }
  ::SendMessageW(ProgressBar1, PBM_SETRANGE32, focused, rows);
  ::SendMessageW(ProgressBar1, PBM_SETPOS, focused, 0);
  ::ShowWindow(ProgressBar1, SW_SHOW);

  logic::FindRequest request;
  request.text = ui::GetText(SearchTextEdit);
  // E.g. item 3 selected gives column 2, and item 0 gives −1 for all columns.
  request.column = static_cast<int>(::SendMessageW(ColumnComboBox, CB_GETCURSEL, 0, 0)) - 1;
  request.ignoreCase = ::SendMessageW(CaseCheckBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
  request.exact = ::SendMessageW(ExactCheckBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
  logic::FindSource source;
  source.rowCount = rows;
  source.columnCount = list.ColumnCount();
  // These callbacks capture the list and the dialog by reference, so they are valid only during
  // FindNextRow below.
  source.cell = [&](int row, int column) { return report::CellText(list, row, column); };
  source.upper = UpperText;
  source.step = [&] { ::SendMessageW(ProgressBar1, PBM_STEPIT, 0, 0); };
  const int hit = logic::FindNextRow(source, focused, request);
  if (hit < 0) return;
  // Only the one selected row that was read is deselected before the hit is selected and focused.
  const int selected = list.SelectedRow();
  if (selected >= 0) list.SetSelected(selected, false);
  list.SetFocusedRow(hit);
  list.SetSelected(hit, true);
  list.EnsureVisible(hit);
}

INT_PTR TFindTextForm::HandleMessage(UINT msg, WPARAM wp, LPARAM /*lp*/) {
  // Any message other than these two button commands returns FALSE and is left to default dialog
  // handling.
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wp)) {
    case kFindBtn:
      FindNext();
      return TRUE;
    case kCancelBtn:
      ::EndDialog(hwnd(), IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

// The form lives on the stack for the modal run. PrepareFind only records the list here, because
// the combo box does not exist yet.
void RunFindDialog(report::ReportList& list, HWND owner) {
  TFindTextForm form;
  form.PrepareFind(list);
  form.ShowModal(owner);
}

}  // namespace inspect
