// The form window's scroll bars and the client size it reports to the form.
#include "forms/win32/form_window.h"

#include <algorithm>

#include "forms/scroll_bars.h"

namespace forms::win32 {

void FormWindow::AskForLayout() {
  // Whatever changed may have moved the edge of the content.
  if (layoutPending_) return;
  layoutPending_ = true;
  PostMessageW(handle_, LayoutMessage, 0, 0);
}

void FormWindow::UpdateLayout() {
  HandOverUnpainted();
  if (inLayout_) return;
  inLayout_ = true;
  layoutPending_ = false;
  RECT client{};
  GetClientRect(handle_, &client);
  const int thickness = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // The whole client area, as if no scroll bar were showing.
  const int fullW = client.right + (verticalBar_ ? thickness : 0);
  const int fullH = client.bottom + (horizontalBar_ ? barHeight : 0);
  // The content's extent and the scroll bars' ranges in window pixels; the form hears of its
  // client size in logical ones.
  const Rect extent = Mapping().ToWindow(form_.ContentExtent()).Offset(scrollX_, scrollY_);
  const ScrollBarLayout bars =
      LayOutScrollBars(extent.Right(), extent.Bottom(), fullW, fullH, thickness, barHeight);
  // Scroll bars are as thick as the system's frame is tall: where that has no room, neither
  // have they, and the window shows what fits.
  const bool scrolls = HasSystemFrames();
  const bool vertical = scrolls && bars.vertical, horizontal = scrolls && bars.horizontal;
  const int innerW = scrolls ? bars.innerWidth : fullW, innerH = scrolls ? bars.innerHeight : fullH;
  if (vertical != verticalBar_) ShowScrollBar(handle_, SB_VERT, vertical ? TRUE : FALSE);
  if (horizontal != horizontalBar_) ShowScrollBar(handle_, SB_HORZ, horizontal ? TRUE : FALSE);
  verticalBar_ = vertical;
  horizontalBar_ = horizontal;
  // A window that grew may leave the old scroll position past the end of the content.
  const int x = std::clamp(scrollX_, 0, std::max(extent.Right() - innerW, 0));
  const int y = std::clamp(scrollY_, 0, std::max(extent.Bottom() - innerH, 0));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (vertical) {
    info.nMax = extent.Bottom() - 1;
    info.nPage = static_cast<UINT>(innerH);
    info.nPos = y;
    SetScrollInfo(handle_, SB_VERT, &info, TRUE);
  }
  if (horizontal) {
    info.nMax = extent.Right() - 1;
    info.nPage = static_cast<UINT>(innerW);
    info.nPos = x;
    SetScrollInfo(handle_, SB_HORZ, &info, TRUE);
  }
  ScrollTo(x, y);
  const int clientW = Mapping().ToLogicalLength(innerW);
  const int clientH = Mapping().ToLogicalLength(innerH);
  if (clientW != clientW_ || clientH != clientH_) {
    clientW_ = clientW;
    clientH_ = clientH;
    form_.ClientResized(clientW, clientH);
  }
  inLayout_ = false;
}

void FormWindow::ScrollBy(int bar, WPARAM request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(handle_, bar, &info);
  const int page = static_cast<int>(info.nPage);
  int position = info.nPos;
  switch (LOWORD(request)) {
    case SB_LINEUP:
      position -= Scaled(ScrollStep);
      break;
    case SB_LINEDOWN:
      position += Scaled(ScrollStep);
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      return;
  }
  if (bar == SB_VERT) {
    ScrollTo(scrollX_, position);
  } else {
    ScrollTo(position, scrollY_);
  }
}

void FormWindow::ScrollTo(int x, int y) {
  const Rect extent = Mapping().ToWindow(form_.ContentExtent()).Offset(scrollX_, scrollY_);
  RECT client{};
  GetClientRect(handle_, &client);
  x = std::clamp(x, 0, std::max(extent.Right() - static_cast<int>(client.right), 0));
  y = std::clamp(y, 0, std::max(extent.Bottom() - static_cast<int>(client.bottom), 0));
  if (x == scrollX_ && y == scrollY_) return;
  scrollX_ = x;
  scrollY_ = y;
  if (verticalBar_) SetScrollPos(handle_, SB_VERT, y, TRUE);
  if (horizontalBar_) SetScrollPos(handle_, SB_HORZ, x, TRUE);
  for (const auto& child : children_) child->Sync(Mapping());
  // Simpler than moving pixels: the paint is off screen and cheap.
  InvalidateRect(handle_, nullptr, FALSE);
}

}  // namespace forms::win32
