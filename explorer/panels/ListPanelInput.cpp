// The list pane's input: its messages and reflected notifications, the d-pad keys, taps and double taps,
// the keyboard focus, tap-and-hold menus and in-place renaming.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/PopupMenu.h"
#include "explorer/core/Settings.h"
#include "platform/shell/AygShell.h"
#include "platform/device/DevicePaths.h"

namespace {

// Posted at the end of a drag of a column header: the screen is painted again once the header is done.
constexpr UINT WM_LISTPANEL_HEADERDRAGGED = WM_APP + 0x149;

} // namespace

LRESULT CListPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT at = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    // Keys reach the list with its edit open only when they were queued as the box closed and opened again on
    // its item's new row: they are typed into that edit (the Return ending it among them).
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) {
        if (HWND edit = LabelEditControl()) return ::SendMessageW(edit, message, wParam, lParam);
    }
    switch (message) {
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(lParam)->hwndFrom == GetHeaderCtrl()) OnHeaderNotice(reinterpret_cast<NMHDR*>(lParam)->code);
        break;
    case WM_LISTPANEL_HEADERDRAGGED:
        // The header's drag picture is drawn and taken away on the screen, not in the header, and the
        // device's display gets black where it took it away: everything is painted again.
        ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return 0;
    case WM_LISTWORKER_ICON:
        if (IsCurrentResult()) SetRowIcon((int)wParam, (int)lParam);
        return 0;
    case WM_LISTWORKER_FOLDERSIZE:
        if (IsCurrentResult()) SetFolderSize((int)wParam, (ULONGLONG)lParam);
        return 0;
    case WM_LISTWORKER_SIZESDONE:
        if (IsCurrentResult() && GetProfileSettings().m_bListAutoSizeColumn) AutoSizeColumns();
        return 0;
    case WM_KEYUP:
        if (wParam == VK_APPS) {
            ::SendMessageW(m_hWnd, WM_CONTEXTMENU, (WPARAM)m_hWnd, (LPARAM)-1);
            return 0;
        }
        OnKeyUp((UINT)wParam);
        return 0;
    case WM_CONTEXTMENU:
        // The menu key, Shift+F10 or a right tap: the menu a hold gives.
        if (lParam == -1)
            OnKeyboardContextMenu();
        else
            OnContextMenu(at);
        return 0;
    case WM_KILLFOCUS:
        m_bReturnDown = FALSE;
        break;
    case WM_LBUTTONDOWN:
        OnButtonDown((UINT)wParam, at);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp((UINT)wParam, at);
        return 0;
    case WM_ERASEBKGND:
        if (GetProfileSettings().m_bListDoubleBuffer) return 1;
        break;
    case WM_PAINT:
        if (GetProfileSettings().m_bListDoubleBuffer && OnPaintBuffered()) return 0;
        break;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) m_offscreen.Release();
        break;
    case WM_SETFOCUS: {
        LRESULT result = Default();
        if (m_pOwner) m_pOwner->SetActivePanel(m_nPaneId);
        return result;
    }
    case WM_FILECHANGEINFO:
        OnDeviceChange(reinterpret_cast<FILECHANGENOTIFY*>(lParam));
        return 0;
    case WM_DESTROY:
        WatchFolder(CString());
        // Results need the window: the worker ends with it, before the shared icon lists can go.
        if (m_pWorker) m_pWorker->Stop();
        break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN: {
        if (message == WM_KEYDOWN && wParam == VK_RETURN) m_bReturnDown = TRUE;
        LRESULT result = Default();
        RowsScrolled();
        return result;
    }
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

BOOL CListPanel::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY) return FALSE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    *result = 0;
    switch (header->code) {
    case LVN_GETDISPINFOW:
        GetModeDispInfo(reinterpret_cast<NMLVDISPINFOW*>(lParam));
        return TRUE;
    case NM_CUSTOMDRAW:
        *result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        return TRUE;
    case LVN_COLUMNCLICK:
        if (m_bHeaderSort) SortByColumn(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem, TRUE);
        return TRUE;
    case NM_DBLCLK:
        OnDoubleTap();
        return TRUE;
    case GN_CONTEXTMENU:
        OnContextMenu(reinterpret_cast<NMRGINFO*>(lParam)->ptAction);
        *result = 1;
        return TRUE;
    case LVN_BEGINLABELEDITW: {
        LISTITEM* item = GetListItem(reinterpret_cast<NMLVDISPINFOW*>(lParam)->item.iItem);
        const BOOL editable = item && IsLabelEditable(item->kind);
        if (editable) {
            const int row = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item.iItem;
            if (!m_bReopeningEdit) {
                SipShowIM(SIPF_OFF);
                m_strEditOpenText = GetItemText(row, 0);
            }
            BeginLabelEdit(row);
        }
        *result = editable ? FALSE : TRUE;
        return TRUE;
    }
    case LVN_ENDLABELEDITW:
        *result = EndLabelEdit(reinterpret_cast<NMLVDISPINFOW*>(lParam));
        return TRUE;
    case LVN_ENDSCROLL:
        RowsScrolled();
        return TRUE;
    case LVN_ODFINDITEMW:
        *result = FindTypedRow(*reinterpret_cast<NMLVFINDITEMW*>(lParam));
        return TRUE;
    // Keys, taps and commands all change the selection through the control; the pane with the focus is the
    // active one, whose selection the Edit commands act on.
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
        if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) &&
            ::GetFocus() == m_hWnd)
            UpdateEditPermissions();
        return TRUE;
    }
    case LVN_ODSTATECHANGED: {
        const auto* change = reinterpret_cast<NMLVODSTATECHANGE*>(lParam);
        if (((change->uOldState ^ change->uNewState) & LVIS_SELECTED) && ::GetFocus() == m_hWnd)
            UpdateEditPermissions();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CListPanel::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (OnModeCommand(id)) return TRUE;
    return CListCtrl::OnCmdMsg(id, code, extra, handlerInfo);
}

void CListPanel::OnKeyUp(UINT key)
{
    if (GetProfileSettings().m_bListDPadSupport) {
        if (key == VK_LEFT && m_eState == eListFS) {
            m_bNotify = TRUE;
            GoUpFolder();
            m_bNotify = FALSE;
            return;
        }
        if (key == VK_RETURN) {
            // Only a Return pressed here: the one that ends a rename went down in the edit box.
            const BOOL pressedHere = m_bReturnDown;
            m_bReturnDown = FALSE;
            if (pressedHere && GetSelectedCount() == 1) {
                const int row = GetNextItem(-1, LVNI_SELECTED);
                m_bNotify = TRUE;
                ActivateItem(row, GetListItem(row));
                m_bNotify = FALSE;
            }
            return;
        }
    }
    Default();
}

void CListPanel::OnHeaderNotice(UINT code)
{
    // A tap on a header whose stylus drifts a few pixels is a drag already.
    if (code == (UINT)HDN_BEGINDRAG) m_bHeaderDragged = TRUE;
    else if (m_bHeaderDragged && (code == (UINT)HDN_ENDDRAG || code == (UINT)NM_RELEASEDCAPTURE)) {
        m_bHeaderDragged = FALSE;
        ::PostMessageW(m_hWnd, WM_LISTPANEL_HEADERDRAGGED, 0, 0);
    }
}

int CListPanel::FindTypedRow(const NMLVFINDITEMW& find) const
{
    // The letters typed in the list: the first row from the start row on (then from the top, when asked to
    // wrap) whose name begins with them, or is them for an exact search.
    const LVFINDINFOW& info = find.lvfi;
    if (!(info.flags & (LVFI_STRING | LVFI_PARTIAL)) || !info.psz || !*info.psz) return -1;
    const int count = m_rows.GetCount();
    const int length = lstrlenW(info.psz);
    const int start = (find.iStart >= 0 && find.iStart < count) ? find.iStart : 0;
    const int span = (info.flags & LVFI_WRAP) ? count : count - start;
    for (int i = 0; i < span; ++i) {
        const int row = (start + i) % count;
        const CString& name = m_rows[row]->name;
        const BOOL match = (info.flags & LVFI_PARTIAL)
                               ? name.GetLength() >= length &&
                                     CompareStringOrdinal(name, length, info.psz, length, TRUE) == CSTR_EQUAL
                               : CeSameDevicePath(name, info.psz);
        if (match) return row;
    }
    return -1;
}

void CListPanel::AskGesture(POINT at)
{
    SHRGINFO gesture = {sizeof(gesture), m_hWnd, at, SHRG_RETURNCMD};
    if (SHRecognizeGesture(&gesture) != GN_CONTEXTMENU) return;
    POINT screen = at;
    ::ClientToScreen(m_hWnd, &screen);
    OnContextMenu(screen);
}

void CListPanel::OnButtonDown(UINT, POINT at)
{
    m_bHoldMenuShown = FALSE;
    if (GetProfileSettings().m_bDoubleClickActivation) {
        Default();
        return;
    }
    SetFocus();
    // A hold opens the menu at once; the button-up that ends it then does nothing.
    AskGesture(at);
    if (m_bHoldMenuShown) return;
    LVHITTESTINFO hit = {};
    hit.pt = at;
    const int row = HitTest(&hit);
    if (row < 0) {
        Default();
    } else if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
        SetItemState(-1, 0, LVIS_SELECTED);
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    UpdateEditPermissions();
}

void CListPanel::OnButtonUp(UINT, POINT at)
{
    Default();
    UpdateEditPermissions();
    if (m_bHoldMenuShown) {
        m_bHoldMenuShown = FALSE;
        return;
    }
    LVHITTESTINFO hit = {};
    hit.pt = at;
    const int row = HitTest(&hit);
    if (row < 0 || GetProfileSettings().m_bDoubleClickActivation) return;
    m_bNotify = TRUE;
    ActivateItem(row, GetListItem(row));
    m_bNotify = FALSE;
}

void CListPanel::OnDoubleTap()
{
    SetFocus();
    if (!GetProfileSettings().m_bDoubleClickActivation) return;
    const DWORD position = GetMessagePos();
    LVHITTESTINFO hit = {};
    hit.pt = {(short)LOWORD(position), (short)HIWORD(position)};
    ::ScreenToClient(m_hWnd, &hit.pt);
    const int row = HitTest(&hit);
    if (row < 0) return;
    m_bNotify = TRUE;
    ActivateItem(row, GetListItem(row));
    m_bNotify = FALSE;
}

void CListPanel::OnContextMenu(const POINT& screenPoint)
{
    LVHITTESTINFO hit = {};
    hit.pt = screenPoint;
    ::ScreenToClient(m_hWnd, &hit.pt);
    const int row = HitTest(&hit);
    ShowRowMenu(row >= 0 && (hit.flags & LVHT_ONITEMLABEL) ? row : -1, screenPoint);
}

void CListPanel::OnKeyboardContextMenu()
{
    // The focused row's menu below its label; without one, the empty area's at the list's top left.
    int row = GetNextItem(-1, LVNI_FOCUSED);
    if (row < 0) row = GetNextItem(-1, LVNI_SELECTED);
    RECT label = {};
    POINT at = {0, 0};
    if (row >= 0 && GetItemRect(row, &label, LVIR_LABEL)) {
        at = {label.left + (label.bottom - label.top) / 2, label.bottom};
    } else {
        row = -1;
        if (HWND header = GetHeaderCtrl(); header && ::IsWindowVisible(header)) {
            RECT headerRect;
            ::GetWindowRect(header, &headerRect);
            at.y = headerRect.bottom - headerRect.top;
        }
    }
    ::ClientToScreen(m_hWnd, &at);
    ShowRowMenu(row, at);
}

void CListPanel::ShowRowMenu(int row, const POINT& screenPoint)
{
    LISTITEM* item = row >= 0 ? GetListItem(row) : nullptr;
    HoldRow(item ? row : -1);
    m_strHeldPath = item ? GetRowPath(row) : CString();
    if (item) {
        // The held row becomes the selection, as a tap would make it, so the menu acts on it.
        if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
            SetItemState(-1, 0, LVIS_SELECTED);
            SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        if (ShowModeContextMenu(row, item, screenPoint)) return;
    } else if (ShowModeContextMenu(-1, nullptr, screenPoint)) {
        return;
    }
    if (m_nEmptyAreaMenu && ShowPopupMenu(CommandTarget(), m_nEmptyAreaMenu, screenPoint.x, screenPoint.y))
        m_bHoldMenuShown = TRUE;
}

void CListPanel::TrackHeldMenu(HMENU popup, const POINT& screenPoint)
{
    m_bHoldMenuShown = TRUE;
    TrackPopupCommand(popup, CommandTarget(), screenPoint);
}

HWND CListPanel::CommandTarget() const
{
    return m_pCommandTarget ? m_pCommandTarget->m_hWnd : m_hWnd;
}
