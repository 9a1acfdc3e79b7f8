// The floor under the program's steady cost on this system: a window of the main window's size
// that does only what any live process list must do, so the side-by-side script can measure what
// the platform itself costs beside the task manager. Modes, each adding to the one before:
//   window  a shown, empty window and nothing else
//   list    a window with a report list of ten rows of Chinese text and a status bar of four
//           panels, the controls any process list with meters shows (the list's cells never change)
//   query   list + one process-information query every 2 s into a buffer kept between ticks
//   meters  query + every second the processor times and the memory status, written into a
//           status-bar panel, as the load meters read and show them
//   rows    meters, but the list holds the running processes (name and PID) in place of the
//           fixed rows: each query appends the new ones and deletes the ended ones, with plain
//           list calls (what any live list must at least do when processes come and go)
//   table   rows, but the list is shaped like the process list: its place in the main window,
//           its twelve columns, a shell icon and every cell filled; a pass that changes rows
//           stops the list's drawing at its first change and repaints only the rows from there
// Usage: bench_floor.exe [window|list|query|meters|rows|table]
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "logic/process_record.h"

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT_PTR kMeterTimer = 2;
constexpr ULONG kSystemProcessInformation = 5;
constexpr ULONG kSystemProcessorPerformanceInformation = 8;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

using QueryFunction = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

QueryFunction Query() {
  static const auto query = reinterpret_cast<QueryFunction>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  return query;
}

struct CountedText {
  USHORT length;  // in bytes
  USHORT maximumLength;
  PWSTR buffer;
};

// The head of one record of the process-information query, up to the fields read here.
struct ProcessRecordHead {
  ULONG nextEntryOffset;
  ULONG numberOfThreads;
  LARGE_INTEGER reserved[6];
  CountedText imageName;
  LONG basePriority;
  HANDLE uniqueProcessId;
};

std::vector<uint64_t> processBuffer(64 * 1024 / sizeof(uint64_t));
volatile ULONG lastProcessCount = 0;  // read so the walk is not optimised away
HWND processList = nullptr;           // rows mode: the list that follows the processes
std::vector<DWORD> rowPids;           // its rows' PIDs, in row order
bool tableRows = false;               // table mode: full rows, drawing stopped while they change
int firstChangedRow = -1;             // table mode: the pass's first changed row, -1 before any

void BeginChange(int row) {
  if (!tableRows) return;
  if (firstChangedRow < 0) ::SendMessageW(processList, WM_SETREDRAW, FALSE, 0);
  firstChangedRow = firstChangedRow < 0 ? row : std::min(firstChangedRow, row);
}

void EndChanges(bool appended) {
  if (firstChangedRow < 0) return;
  ::SendMessageW(processList, WM_SETREDRAW, TRUE, 0);
  RECT client{}, above{};
  ::GetClientRect(processList, &client);
  above.left = LVIR_BOUNDS;
  const int top = firstChangedRow > 0 && ::SendMessageW(processList, LVM_GETITEMRECT, firstChangedRow - 1,
                                                        reinterpret_cast<LPARAM>(&above))
                      ? std::max(0L, above.bottom)
                      : 0;
  ::ValidateRect(processList, nullptr);
  RECT changed{client.left, top, client.right, client.bottom};
  ::InvalidateRect(processList, &changed, TRUE);
  if (appended) ::SendMessageW(processList, LVM_ENSUREVISIBLE, rowPids.size() - 1, FALSE);
  firstChangedRow = -1;
}

int IconIndex(const std::wstring& name) {
  SHFILEINFOW info{};
  ::SHGetFileInfoW(name.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | SHGFI_SMALLICON);
  return info.iIcon;
}

void AppendRow(DWORD pid, const CountedText& name) {
  std::wstring text(name.buffer ? name.buffer : L"", name.length / sizeof(wchar_t));
  LVITEMW item{};
  item.mask = LVIF_TEXT | (tableRows ? LVIF_IMAGE : 0);
  item.iItem = static_cast<int>(rowPids.size());
  item.pszText = text.data();
  if (tableRows) item.iImage = IconIndex(text);
  BeginChange(item.iItem);
  const int row = static_cast<int>(::SendMessageW(processList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  wchar_t number[16];
  swprintf(number, 16, L"%lu", pid);
  const std::wstring path = L"C:\\windows\\system32\\" + text;
  // The rows list shows the PID beside the name; the table fills the process list's eleven
  // other columns with texts of their usual length.
  const std::vector<const wchar_t*> cells =
      tableRows
          ? std::vector<const wchar_t*>{L"",   L"",          number, L"3", L"12 mb", L"root", L"2026-12-13: 06:00:00",
                                        L"VM", path.c_str(), L"",    L""}
          : std::vector<const wchar_t*>{number};
  for (size_t column = 1; column <= cells.size(); ++column) {
    item.iSubItem = static_cast<int>(column);
    item.pszText = const_cast<wchar_t*>(cells[column - 1]);
    ::SendMessageW(processList, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  }
  rowPids.push_back(pid);
}

void FollowProcesses(const uint8_t* base) {
  std::unordered_set<DWORD> seen;
  bool appended = false;
  for (ULONG offset = 0;;) {
    const auto* record = reinterpret_cast<const ProcessRecordHead*>(base + offset);
    const auto pid = static_cast<DWORD>(reinterpret_cast<uintptr_t>(record->uniqueProcessId));
    seen.insert(pid);
    if (record->imageName.length > 0 && std::find(rowPids.begin(), rowPids.end(), pid) == rowPids.end()) {
      AppendRow(pid, record->imageName);
      appended = true;
    }
    if (record->nextEntryOffset == 0) break;
    offset += record->nextEntryOffset;
  }
  for (int row = static_cast<int>(rowPids.size()) - 1; row >= 0; --row) {
    if (seen.count(rowPids[row])) continue;
    BeginChange(row);
    ::SendMessageW(processList, LVM_DELETEITEM, row, 0);
    rowPids.erase(rowPids.begin() + row);
  }
  EndChanges(appended);
}

void QueryProcesses() {
  ULONG needed = 0;
  LONG status = 0;
  for (int attempt = 0; attempt < 6; ++attempt) {
    const auto bytes = static_cast<ULONG>(processBuffer.size() * sizeof(uint64_t));
    status = Query()(kSystemProcessInformation, processBuffer.data(), bytes, &needed);
    if (status != kStatusInfoLengthMismatch) break;
    processBuffer.resize((needed + 16 * 1024) / sizeof(uint64_t) + 1);
  }
  if (status < 0) return;
  ULONG count = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(processBuffer.data());
  for (ULONG offset = 0;; ++count) {
    const ULONG next = *reinterpret_cast<const ULONG*>(base + offset);
    if (next == 0) break;
    offset += next;
  }
  lastProcessCount = count + 1;
  if (processList) FollowProcesses(base);
}

HWND statusBar = nullptr;

void ReadMeters() {
  std::uint8_t processors[48 * 64];
  ULONG got = 0;
  Query()(kSystemProcessorPerformanceInformation, processors, sizeof processors, &got);
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  ::GlobalMemoryStatusEx(&memory);
  wchar_t text[64];
  swprintf(text, 64, L"可用内存：%llu KB", static_cast<unsigned long long>(memory.ullAvailPhys / 1024));
  ::SendMessageW(statusBar, SB_SETTEXTW, 3, reinterpret_cast<LPARAM>(text));
}

void AddControls(HWND parent, bool followProcesses) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&init);
  RECT client;
  ::GetClientRect(parent, &client);
  statusBar =
      ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
  int edges[] = {85, 170, 230, -1};
  ::SendMessageW(statusBar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
  ::SendMessageW(statusBar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"CPU使用率："));
  ::SendMessageW(statusBar, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(L"内存使用："));
  // The table sits where the process list does in the main window (below the tool bar and the
  // tabs, above the bottom panel).
  const RECT place = tableRows ? RECT{4, 70, 813, 540} : RECT{0, 0, client.right, client.bottom - 24};
  HWND list =
      ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, parent, nullptr, nullptr, nullptr);
  const wchar_t* headings[] = {L"进程", L"进程ID", L"线程", L"优先级", L"描述"};
  const int columns = tableRows ? static_cast<int>(process::kProcessColumns.size()) : 5;
  for (int c = 0; c < columns; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = tableRows ? process::kProcessColumns[c].width : 120;
    column.pszText = const_cast<wchar_t*>(tableRows ? process::kProcessColumns[c].caption : headings[c]);
    ::SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  if (tableRows) {
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    SHFILEINFOW info{};
    const auto icons = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ::SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
  }
  if (followProcesses) {
    processList = list;
    return;
  }
  for (int r = 0; r < 10; ++r) {
    wchar_t text[32];
    swprintf(text, 32, L"程序%d.exe", r);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = r;
    item.pszText = text;
    ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (item.iSubItem = 1; item.iSubItem < 5; ++item.iSubItem) {
      swprintf(text, 32, item.iSubItem == 4 ? L"系统进程 %d" : L"%d", r * 10 + item.iSubItem);
      ::SendMessageW(list, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
    }
  }
}

LRESULT CALLBACK FloorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (wp == kRefreshTimer) QueryProcesses();
      if (wp == kMeterTimer) ReadMeters();
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  const std::wstring mode = commandLine && *commandLine ? commandLine : L"window";
  WNDCLASSW wc{};
  wc.lpfnWndProc = FloorProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"BenchFloor";
  ::RegisterClassW(&wc);
  // The main window's outer size at its layout's client size.
  HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 825,
                                689, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  tableRows = mode == L"table";
  if (mode != L"window") AddControls(hwnd, mode == L"rows" || tableRows);
  ::ShowWindow(hwnd, SW_SHOW);
  if (mode == L"query" || mode == L"meters" || mode == L"rows" || tableRows) {
    QueryProcesses();
    ::SetTimer(hwnd, kRefreshTimer, 2000, nullptr);
  }
  if (mode == L"meters" || mode == L"rows" || tableRows) ::SetTimer(hwnd, kMeterTimer, 1000, nullptr);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
