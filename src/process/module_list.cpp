/*
 * Sets up a report-view list of a process's modules, fills it, and answers its notifications.
 * SetUpModuleListView sets the style and columns. FillModuleList takes a module snapshot, turns
 * each entry into row text through ModuleRow and logic::BuildModuleRow, and inserts it with its
 * file type's system icon. The relocated tag stored as each item's data is what
 * ModulesListViewCustomDraw reads to underline a row, while RefuseModuleColumnWidth and
 * ModulesListViewInfoTip handle header drags and hover tips.
 */
#include "process/module_list.h"

#include <vector>

#include "process/process_facts.h"
#include "report/global_module.h"
#include "ui/list_view.h"

namespace process {

void SetUpModuleListView(HWND list, std::span<const ModuleColumn> columns) {
  LONG_PTR style = ::GetWindowLongPtrW(list, GWL_STYLE);
  // The view-type bits and label editing are cleared first; OR-ing LVS_REPORT onto another view
  // type would mix the bits.
  style = (style & ~(LVS_TYPEMASK | LVS_EDITLABELS)) | LVS_REPORT | LVS_SHOWSELALWAYS;
  ::SetWindowLongPtrW(list, GWL_STYLE, style);
  ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    // Column 0 is always left-aligned, whatever its right flag says.
    column.fmt = i == 0 ? LVCFMT_LEFT : (columns[i].right ? LVCFMT_RIGHT : LVCFMT_LEFT);
    // A negative width is an LVSCW_ code. Such a column starts at 100 and is resized in the second
    // pass, once every column exists, so the last column can take the width the others leave.
    column.cx = columns[i].width < 0 ? 100 : columns[i].width;
    column.pszText = const_cast<wchar_t*>(columns[i].caption);
    column.iSubItem = i;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  for (int i = 0; i < static_cast<int>(columns.size()); ++i)
    if (columns[i].width < 0) ListView_SetColumnWidth(list, i, columns[i].width);
}

bool RefuseModuleColumnWidth(const NMHEADERW& header, std::span<const ModuleColumn> columns) {
  // Only width changes to a known column are judged; everything else passes.
  if (header.iItem < 0 || header.iItem >= static_cast<int>(columns.size()) || !header.pitem ||
      !(header.pitem->mask & HDI_WIDTH))
    return false;
  const ModuleColumn& column = columns[header.iItem];
  const int width = header.pitem->cxy;
  // For example, MID has a cap of 65, so a drag to 70 is refused. 路径 has both limits at 320, which
  // holds it at 320. A limit of 0 imposes nothing.
  return (column.maxWidth > 0 && width > column.maxWidth) || (column.minWidth > 0 && width < column.minWidth);
}

std::wstring LocaleThousandsSeparator() {
  wchar_t separator[8] = L"";
  // The count includes the terminating zero, so 1 means an empty separator and 0 a failure; both
  // fall back to ",".
  if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8) <= 1) return L",";
  return separator;
}

logic::ModuleRowText ModuleRow(const platform::ModuleEntry& entry, bool checkImageBase,
                               const ImageBaseReader& readImageBase, const std::wstring& thousandsSeparator) {
  // Lower-cased the way the system's locale does it.
  std::wstring name = entry.moduleName;
  // The name is lowered in place over its length, without the terminator; an empty name is
  // skipped.
  if (!name.empty()) ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  const logic::ModuleFacts facts{name,
                                 entry.moduleId,
                                 entry.baseAddress,
                                 entry.baseSize,
                                 entry.globalUsage,
                                 entry.processUsage,
                                 entry.moduleHandle,
                                 entry.exePath};
  std::optional<uint32_t> preferred;
  // preferred stays empty when the option is off. With the option on but no reader, 0 is passed,
  // the same as an unreadable file.
  if (checkImageBase) preferred = readImageBase ? readImageBase(entry.exePath) : 0;
  return logic::BuildModuleRow(facts, preferred, thousandsSeparator);
}

void FillModuleList(HWND list, uint32_t pid, platform::ProcessApi& api, bool checkImageBase,
                    const ImageBaseReader& readImageBase) {
  // The debug privilege is turned on and is not turned off again here.
  api.SetPrivilege(platform::kDebugPrivilege, true);
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  // Redraw stays off while rows are added; it is turned back on and the list invalidated
  // afterwards.
  ListView_DeleteAllItems(list);
  const std::wstring separator = LocaleThousandsSeparator();
  if (const auto modules = api.SnapshotModules(pid)) {
    for (const platform::ModuleEntry& entry : *modules) {
      const logic::ModuleRowText row = ModuleRow(entry, checkImageBase, readImageBase, separator);
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
      // Each row is appended at the end, which keeps snapshot order.
      item.iItem = ListView_GetItemCount(list);
      item.pszText = const_cast<wchar_t*>(row.cells[0].c_str());
      item.lParam = static_cast<LPARAM>(row.relocatedTag);
      item.iImage = SystemIconIndex(entry.exePath, api);
      const int at = static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      // A failed insertion skips that row's other cells.
      if (at < 0) continue;
      // Column 0 came with the item itself; the remaining cells are set as subitems.
      for (int column = 1; column < logic::kModuleColumnCount; ++column)
        ListView_SetItemText(list, at, column, const_cast<wchar_t*>(row.cells[column].c_str()));
    }
  }
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
  if (ListView_GetItemCount(list) > 0) {
    ::SetFocus(list);
    ListView_SetItemState(list, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ListView_EnsureVisible(list, 0, FALSE);
  }
}

LRESULT ModulesListViewCustomDraw(NMLVCUSTOMDRAW& draw, HFONT underlined) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      // A non-zero tag together with a font selects the underlined font, and CDRF_NEWFONT makes
      // the list use it for that item.
      if (draw.nmcd.lItemlParam != 0 && underlined) {
        ::SelectObject(draw.nmcd.hdc, underlined);
        return CDRF_NEWFONT;
      }
      return CDRF_DODEFAULT;
  }
  return CDRF_DODEFAULT;
}

void ModulesListViewInfoTip(NMLVGETINFOTIPW& tip, platform::ShellApi& shell) {
  if (tip.cchTextMax <= 0 || !tip.pszText) return;
  // In both column sets the last column holds the module's file path.
  const std::wstring path = ui::ListViewAdapter(tip.hdr.hwndFrom).ItemText(tip.iItem, logic::kModuleColumnCount - 1);
  const std::wstring text = report::TGlobalModule::VersionTip(path, shell);
  // lstrcpynW cuts the text to the buffer's size and always ends it with a zero.
  lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
}

}  // namespace process
