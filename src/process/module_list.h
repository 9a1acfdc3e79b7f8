// The module list of a process: one ModuleRow per module of a module snapshot, filled into a
// report-view list (the properties dialog's 模块 tab, the main window's hidden list).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "logic/process_module_rows.h"
#include "platform/process_api.h"

namespace process {

struct ModuleColumn {
  const wchar_t* caption;
  int width;
  int maxWidth;  // 0: no cap
  int minWidth;  // 0: none
  bool right;    // right-aligned
};

// The 模块 tab of the properties dialog; a width of 0 hides the column.
inline constexpr ModuleColumn kPropertiesModuleColumns[logic::kModuleColumnCount] = {
    {L"模块", 100, 0, 0, false}, {L"MID", 65, 65, 0, false},  {L"映像基址", 0, 0, 0, false},
    {L"基址", 0, 0, 0, false},   {L"大小", 70, 80, 0, true},  {L"全局", 55, 55, 0, true},
    {L"进程", 0, 0, 0, true},    {L"句柄", 70, 70, 0, false}, {L"路径", 320, 320, 320, false},
};

// The main window's hidden module list; the last column takes what is left.
inline constexpr ModuleColumn kPanelModuleColumns[logic::kModuleColumnCount] = {
    {L"模块", 70, 0, 0, false}, {L"MID", 65, 65, 0, false},  {L"映像基址", 70, 0, 0, false},
    {L"基址", 70, 0, 0, false}, {L"大小", 70, 80, 0, true},  {L"全局", 55, 55, 0, true},
    {L"进程", 60, 60, 0, true}, {L"句柄", 70, 70, 0, false}, {L"文件名", LVSCW_AUTOSIZE_USEHEADER, 0, 0, false},
};

// Reads the preferred image base of a module file (0 when unreadable).
using ImageBaseReader = std::function<uint32_t(const std::wstring& path)>;

// Report view, whole-row selection, the columns.
void SetUpModuleListView(HWND list, std::span<const ModuleColumn> columns);

// Keeps a column drag within the column's caps; call from the list parent's HDN_ITEMCHANGING.
// True when the change is refused.
bool RefuseModuleColumnWidth(const NMHEADERW& header, std::span<const ModuleColumn> columns);

// The thousands separator of the user's locale ("," when it cannot be read).
std::wstring LocaleThousandsSeparator();

// One module entry as a row. checkImageBase: the CheckImageBase1 option.
logic::ModuleRowText ModuleRow(const platform::ModuleEntry& entry, bool checkImageBase,
                               const ImageBaseReader& readImageBase, const std::wstring& thousandsSeparator);

// Empties the list and fills it with the modules of the process, in snapshot order, each with
// the system icon of its file type and the relocated tag as its data; then the first row is
// focused, selected and scrolled into view. A refused snapshot leaves the list empty.
void FillModuleList(HWND list, uint32_t pid, platform::ProcessApi& api, bool checkImageBase,
                    const ImageBaseReader& readImageBase);

// ModulesListViewCustomDrawItem: relocated modules (a non-zero tag) in the underlined font.
LRESULT ModulesListViewCustomDraw(NMLVCUSTOMDRAW& draw, HFONT underlined);
// ModulesListViewInfoTip: the version and description of the row's file.
void ModulesListViewInfoTip(NMLVGETINFOTIPW& tip, platform::ShellApi& shell);

}  // namespace process
