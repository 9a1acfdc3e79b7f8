#include "process/process_list_view.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace process {
namespace {

constexpr int kPidColumn = 3;
// The list views' own window procedures, by window. A comctl32 subclass would keep this in a
// window property, and on some systems reading a property costs a trip to a server on every
// message the list gets.
std::unordered_map<HWND, WNDPROC>& OriginalProcs() {
  static std::unordered_map<HWND, WNDPROC> procs;
  return procs;
}

// The header tells the list view before a column's width changes; refusing a PID column wider
// than the cap (and setting the cap instead) holds it for drags and programmatic changes alike.
LRESULT CALLBACK CapPidColumn(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = OriginalProcs().find(hwnd);
  if (it == OriginalProcs().end()) return ::DefWindowProcW(hwnd, msg, wp, lp);
  const WNDPROC original = it->second;
  if (msg == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHEADERW*>(lp);
    if ((hdr->hdr.code == HDN_ITEMCHANGINGW || hdr->hdr.code == HDN_ITEMCHANGINGA) && hdr->iItem == kPidColumn &&
        hdr->pitem && (hdr->pitem->mask & HDI_WIDTH) && hdr->pitem->cxy > kPidColumnMaxWidth) {
      HDITEMW current{};
      current.mask = HDI_WIDTH;
      if (::SendMessageW(hdr->hdr.hwndFrom, HDM_GETITEMW, kPidColumn, reinterpret_cast<LPARAM>(&current)) &&
          current.cxy != kPidColumnMaxWidth) {
        HDITEMW capped{};
        capped.mask = HDI_WIDTH;
        capped.cxy = kPidColumnMaxWidth;
        ::SendMessageW(hdr->hdr.hwndFrom, HDM_SETITEMW, kPidColumn, reinterpret_cast<LPARAM>(&capped));
      }
      return TRUE;
    }
  } else if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    OriginalProcs().erase(hwnd);
  }
  return ::CallWindowProcW(original, hwnd, msg, wp, lp);
}

}  // namespace

void SetUpProcessListView(HWND list) {
  LONG_PTR style = ::GetWindowLongPtrW(list, GWL_STYLE);
  style = (style & ~(LVS_TYPEMASK | LVS_EDITLABELS)) | LVS_REPORT | LVS_SHOWSELALWAYS;
  ::SetWindowLongPtrW(list, GWL_STYLE, style);
  ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);

  for (int i = 0; i < static_cast<int>(kProcessColumns.size()); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = kProcessColumns[i].width;
    column.pszText = const_cast<wchar_t*>(kProcessColumns[i].caption);
    column.iSubItem = i;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  if (!OriginalProcs().count(list)) {
    const auto original =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CapPidColumn)));
    if (original) OriginalProcs()[list] = original;
  }
}

int ListViewProcessRows::RowCount() const { return static_cast<int>(::SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

uint32_t ListViewProcessRows::RowPid(int row) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!::SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 0;
  return static_cast<uint32_t>(item.lParam);
}

void ListViewProcessRows::AppendRow(const ProcessRecord& record) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  item.iItem = RowCount();
  item.pszText = const_cast<wchar_t*>(record.ImageName.c_str());
  item.lParam = static_cast<LPARAM>(record.ProcessId);
  // -1 would ask the parent for the image on every paint; a row without icon shows none.
  item.iImage = record.IconIndex >= 0 ? record.IconIndex : I_IMAGENONE;
  StopDrawingForPass(item.iItem);
  const int row = static_cast<int>(::SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return;

  const std::vector<std::wstring> subItems = record.SubItems();
  for (size_t i = 0; i < subItems.size(); ++i) {
    LVITEMW sub{};
    sub.iSubItem = static_cast<int>(i + 1);
    sub.pszText = const_cast<wchar_t*>(subItems[i].c_str());
    ::SendMessageW(list_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
  }
}

void ListViewProcessRows::DeleteRow(int row) {
  StopDrawingForPass(row);
  ::SendMessageW(list_, LVM_DELETEITEM, row, 0);
}

void ListViewProcessRows::StopDrawingForPass(int changedRow) {
  if (!inPass_) return;
  if (drawingStopped_) {
    firstChangedRow_ = std::min(firstChangedRow_, changedRow);
    return;
  }
  firstChangedRow_ = changedRow;
  topBeforePass_ = static_cast<int>(::SendMessageW(list_, LVM_GETTOPINDEX, 0, 0));
  // What was waiting to be painted before the pass stays so, whatever rows the pass keeps.
  waitingPaint_.reset(::CreateRectRgn(0, 0, 0, 0));
  if (waitingPaint_ && ::GetUpdateRgn(list_, waitingPaint_.get(), FALSE) == ERROR) waitingPaint_.reset();
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  drawingStopped_ = true;
}

void ListViewProcessRows::RepaintChangedRows() {
  ::InvalidateRect(list_, nullptr, TRUE);
  // Rows above the first one added or removed kept their text and place (a scroll to come
  // moves them with their pixels): leave them as they are on screen. Under churn this is most
  // of the list.
  if (static_cast<int>(::SendMessageW(list_, LVM_GETTOPINDEX, 0, 0)) != topBeforePass_ || !waitingPaint_) return;
  RECT first{};
  first.left = LVIR_BOUNDS;
  const int count = RowCount();
  const int row = std::min(firstChangedRow_, count);
  if (row <= 0 || !::SendMessageW(list_, LVM_GETITEMRECT, row - 1, reinterpret_cast<LPARAM>(&first))) return;
  RECT client{};
  ::GetClientRect(list_, &client);
  RECT header{};
  if (HWND headerWindow = ListView_GetHeader(list_); headerWindow && ::IsWindowVisible(headerWindow))
    ::GetWindowRect(headerWindow, &header);
  const int rowsTop = client.top + (header.bottom - header.top);
  if (first.bottom <= rowsTop) return;
  platform::UniqueRgn unchanged(
      ::CreateRectRgn(client.left, rowsTop, client.right, std::min(first.bottom, client.bottom)));
  if (!unchanged) return;
  ::CombineRgn(unchanged.get(), unchanged.get(), waitingPaint_.get(), RGN_DIFF);
  ::ValidateRgn(list_, unchanged.get());
}

void ListViewProcessRows::DeleteAll() { ::SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0); }

void ListViewProcessRows::BeginUpdate() {
  if (updateDepth_++ == 0) ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
}

void ListViewProcessRows::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) {
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);  // first: a list that does not draw may not scroll
    if (scrollPending_) ScrollNow();
    ::InvalidateRect(list_, nullptr, TRUE);
  }
}

void ListViewProcessRows::SetRedraw(bool redraw) {
  // A pass that finds nothing to change leaves the list alone; one that changes rows stops
  // drawing at the first of them and repaints the rows it changed once at its end (see
  // StopDrawingForPass).
  inPass_ = !redraw;
  if (!redraw) return;
  const bool repaint = std::exchange(drawingStopped_, false);
  if (repaint) {
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);  // first: a list that does not draw may not scroll
    // Before the scroll, which carries what waits to be painted along with the rows and may
    // paint at once: marked after it, the rows would be painted twice.
    RepaintChangedRows();
  }
  if (scrollPending_) ScrollNow();
  waitingPaint_.reset();
}

void ListViewProcessRows::ScrollToEnd() {
  if (inPass_ || updateDepth_ > 0)
    scrollPending_ = true;
  else
    ScrollNow();
}

void ListViewProcessRows::ScrollNow() {
  scrollPending_ = false;
  const LPARAM perPage = ::SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0);
  ::SendMessageW(list_, LVM_SCROLL, 0, RowCount() * perPage);
}

}  // namespace process
