// The report list: style, row moves, owner drawing and the image toggle.
#include "ReportListCtrl.h"

#include "platform/wince/ScreenMetrics.h"

namespace {

// Turns a list view into a single-column, owner-drawn report list whose rows can be moved and
// whose row image switches on a tap. SetupStyle prepares the window on both ways in, Attach for an
// existing list and WM_CREATE for a new one. Measuring and drawing come back from the parent
// through OnChildNotify, while WindowProc deals with taps and focus changes. The Move methods all
// end in MoveItem, which puts the focus on the moved row, and the focused row is the one DrawItem
// highlights.
constexpr DWORD kRemovedStyles = LVS_EDITLABELS | LVS_SHOWSELALWAYS | LVS_TYPEMASK;  // 0x20B
constexpr DWORD kAddedStyles = LVS_NOCOLUMNHEADER | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_REPORT;  // 0x4405
// The device's notification asking a control whether a tap and hold may start a gesture (NM_RECOGNIZEGESTURE).
constexpr UINT kRecognizeGesture = UINT(NM_FIRST - 16);

} // namespace

int ReportListCtrl::RowHeight() { return CeScaleDesign(kRowHeight); }

BOOL ReportListCtrl::Attach(HWND list)
{
    if (!SubclassWindow(list)) return FALSE;
    SetupStyle();
    return TRUE;
}

void ReportListCtrl::SetupStyle()
{
    // The view type is a field of several bits, not a flag, so it has to be cleared before the
    // report type is put in.
    const DWORD style = (DWORD(GetWindowLongW(m_hWnd, GWL_STYLE)) & ~kRemovedStyles) | kAddedStyles;
    SetWindowLongW(m_hWnd, GWL_STYLE, LONG(style));
    // A width of 0 is taken to mean that there is no column yet, so a list that already has one
    // gets no second.
    if (GetColumnWidth(0) == 0) InsertColumn(0, L"Column", LVCFMT_LEFT);
    // For the last column this setting fills the remaining width of the list, and here the only
    // column is also the last.
    SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    // Rows are measured when the list is placed: a style set after creation needs a new placement.
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + 1, SWP_NOMOVE | SWP_NOZORDER);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

int ReportListCtrl::GetFocusedItem() const
{
    // Starting at -1 searches from the first row on; the result is -1 when no row has the focus.
    return int(::SendMessageW(m_hWnd, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
}

void ReportListCtrl::FocusItem(int index)
{
    LVITEMW item = {};
    item.stateMask = LVIS_FOCUSED;
    item.state = LVIS_FOCUSED;
    SendMessage(LVM_SETITEMSTATE, WPARAM(index), LPARAM(&item));
}

int ReportListCtrl::MoveItem(int from, int to)
{
    const int count = GetItemCount();
    if (from < 0 || from >= count || to < 0 || to >= count) return 0;
    // The row is carried over in this buffer, so at most 511 characters of its text move along.
    wchar_t text[512] = {};
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = from;
    item.pszText = text;
    item.cchTextMax = 512;
    GetItem(&item);
    // Deleting first makes `to` the final position in both directions: with rows A B C D, moving 0
    // to 2 leaves B C D and inserts A at 2, giving B C A D.
    DeleteItem(from);
    item.iItem = to;
    // The list reports where the row really went. Its state is not among the copied fields, so the
    // focus has to be set again.
    const int at = InsertItem(&item);
    FocusItem(at);
    return 1;
}

int ReportListCtrl::MoveUp(int index) { return index >= 1 && index < GetItemCount() ? MoveItem(index, index - 1) : 0; }

int ReportListCtrl::MoveDown(int index)
{
    return index >= 0 && index < GetItemCount() - 1 ? MoveItem(index, index + 1) : 0;
}

// A row already at the top is taken out and put back, and the result is 1, whereas MoveUp returns
// 0 for it.
int ReportListCtrl::MoveToTop(int index) { return index >= 0 && index < GetItemCount() ? MoveItem(index, 0) : 0; }

int ReportListCtrl::MoveToBottom(int index)
{
    return index >= 0 && index < GetItemCount() ? MoveItem(index, GetItemCount() - 1) : 0;
}

std::wstring ReportListCtrl::EllipsisText(HDC dc, const std::wstring& text, int width)
{
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    if (size.cx <= width) return text;
    std::wstring shown;
    // Tries the full text plus dots first, then one character less each time, down to the dots
    // alone. These are returned even if they are too wide. A shortened text must be narrower than
    // the width, while an uncut one may fill it exactly.
    for (size_t k = text.size() + 1; k-- > 0;) {
        shown = text.substr(0, k) + L"...";
        GetTextExtentPoint32W(dc, shown.c_str(), int(shown.size()), &size);
        if (size.cx < width) break;
    }
    return shown;
}

void ReportListCtrl::AddEllipsis(HDC dc, const wchar_t* text, const RECT& rect, UINT format)
{
    const std::wstring shown = EllipsisText(dc, text ? text : L"", rect.right - rect.left);
    RECT r = rect;
    DrawTextW(dc, shown.c_str(), int(shown.size()), &r, format);
}

void ReportListCtrl::DrawItem(const DRAWITEMSTRUCT* draw)
{
    HDC dc = draw->hDC;
    const int saved = SaveDC(dc);
    const int row = int(draw->itemID);
    LVITEMW item = {};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = row;
    item.stateMask = UINT(-1);
    GetItem(&item);
    // The list reads from the left field which part of the row is wanted and then overwrites the
    // rectangle, so each needs its code set anew before a call.
    RECT bounds = {LVIR_BOUNDS, 0, 0, 0}, label = {LVIR_LABEL, 0, 0, 0}, icon = {LVIR_ICON, 0, 0, 0};
    SendMessage(LVM_GETITEMRECT, WPARAM(row), LPARAM(&bounds));
    SendMessage(LVM_GETITEMRECT, WPARAM(row), LPARAM(&label));
    SendMessage(LVM_GETITEMRECT, WPARAM(row), LPARAM(&icon));
    const CString text = GetItemText(row, 0);
    SIZE blank = {};
    GetTextExtentPoint32W(dc, L" ", 1, &blank);
    // Two blanks wide, half of it used left of the text and all of it on the right: with a blank
    // of 4 pixels the label loses 4 and 8.
    const int padding = 2 * blank.cx;

    const bool focused = (item.state & LVIS_FOCUSED) != 0;
    RECT area = bounds;
    // The highlight starts at the label, so the images to its left stay outside the coloured area.
    area.left = label.left;
    if (focused) {
        ::SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        ::SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        FillRect(dc, &area, GetSysColorBrush(COLOR_HIGHLIGHT));
    } else {
        ::SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        FillRect(dc, &bounds, GetSysColorBrush(COLOR_WINDOW));
    }
    // Set after the fill, so the background covers the full row while images and text end at the
    // column's edge. RestoreDC takes the clip away again.
    IntersectClipRect(dc, bounds.left, bounds.top, bounds.left + GetColumnWidth(0), bounds.bottom);
    // The state image number sits in bits 12 to 15 and counts from 1, with 0 for none; hence the -
    // 1 for the image list index.
    const UINT stateImage = (item.state & LVIS_STATEIMAGEMASK) >> 12;
    if (HIMAGELIST states = HIMAGELIST(SendMessage(LVM_GETIMAGELIST, LVSIL_STATE)); stateImage && states)
        ImageList_Draw(states, int(stateImage) - 1, dc, bounds.left, bounds.top, ILD_TRANSPARENT);
    if (HIMAGELIST images = HIMAGELIST(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL)))
        ImageList_Draw(images, item.iImage, dc, icon.left, icon.top,
                       ILD_TRANSPARENT | (focused ? ILD_BLEND50 : 0) | (item.state & LVIS_OVERLAYMASK));
    label.left += padding / 2;
    label.right -= padding;
    SetBkMode(dc, TRANSPARENT);
    AddEllipsis(dc, text, label, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER);
    // The highlight follows the focused row even when another window has the keyboard; the dotted
    // frame needs both.
    if (focused && ::GetFocus() == m_hWnd) DrawFocusRect(dc, &area);
    RestoreDC(dc, saved);
}

void ReportListCtrl::RepaintFocused()
{
    const int focused = GetFocusedItem();
    RECT r = {LVIR_BOUNDS, 0, 0, 0};
    // No row may be focused, or the list may refuse the rectangle; then nothing is invalidated.
    // The row is repainted without an erase, since DrawItem fills its own background.
    if (focused >= 0 && SendMessage(LVM_GETITEMRECT, WPARAM(focused), LPARAM(&r))) ::InvalidateRect(m_hWnd, &r, FALSE);
    UpdateWindow();
}

BOOL ReportListCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_MEASUREITEM:
        // Asked for when the list is placed, which is why SetupStyle resizes the window by a pixel
        // and back.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(RowHeight());
        *result = TRUE;
        return TRUE;
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    case WM_NOTIFY:
        // A tap and hold on the list starts no gesture.
        if (reinterpret_cast<NMHDR*>(lParam)->code == kRecognizeGesture) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

LRESULT ReportListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT created = CListCtrl::WindowProc(message, wParam, lParam);
        if (created == -1) return -1;
        // Only after the base class has handled the message is there a working list to take styles
        // and a column.
        SetupStyle();
        return 0;
    }
    case WM_LBUTTONDOWN: {
        LVHITTESTINFO hit = {};
        // The casts to short keep coordinates left of or above the window negative.
        hit.pt = POINT{short(LOWORD(lParam)), short(HIWORD(lParam))};
        const int row = int(SendMessage(LVM_SUBITEMHITTEST, 0, LPARAM(&hit)));
        RECT icon = {LVIR_ICON, 0, 0, 0};
        // Only a tap on the image itself switches it; a miss gives row -1 and is left to the list.
        if (row >= 0 && SendMessage(LVM_GETITEMRECT, WPARAM(row), LPARAM(&icon)) && PtInRect(&icon, hit.pt)) {
            LVITEMW item = {};
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            GetItem(&item);
            // Image 1 becomes 0, and any other image becomes 1.
            item.iImage = item.iImage == 1 ? 0 : 1;
            SetItem(&item);
        }
        // The list still gets the tap, so its own focus and selection handling goes on as usual.
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        HWND other = reinterpret_cast<HWND>(wParam);
        // wParam is the window on the other side of the focus change. If it is a child of the
        // list, the focus stays within the list and the row is not redrawn. The base class runs
        // first, so the repaint sees the new state.
        if (!(other && ::IsChild(m_hWnd, other))) RepaintFocused();
        return result;
    }
    default:
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
}
