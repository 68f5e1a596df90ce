// The room a dialog has: scrolling to controls below its client area, moving a box above the input panel.
#include "platform/classlib/DialogRoom.h"

#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"

#include <algorithm>

namespace {

// The lowest edge of a shown child in the dialog's client area. A combo box counts its closed part: Wine
// reports the height of the drop-down list with it.
LONG ChildBottom(HWND dialog, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    wchar_t className[16] = L"";
    GetClassNameW(child, className, 16);
    COMBOBOXINFO combo = {};
    combo.cbSize = sizeof(combo);
    if (lstrcmpiW(className, L"ComboBox") == 0 && GetComboBoxInfo(child, &combo))
        return r.top + combo.rcButton.bottom + combo.rcButton.top;
    return r.bottom;
}

// The lowest edge of the dialog's shown controls.
int ControlsExtent(HWND dialog)
{
    LONG bottom = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) bottom = std::max(bottom, ChildBottom(dialog, child));
    return bottom;
}

int ClientHeight(HWND dialog)
{
    RECT client;
    GetClientRect(dialog, &client);
    return client.bottom - client.top;
}

bool IsTopLevel(HWND dialog)
{
    return !(GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD);
}

} // namespace

void CDialogRoom::ScrollTo(HWND dialog, int position)
{
    const int delta = m_position - position;
    m_position = position;
    if (GetWindowLongW(dialog, GWL_STYLE) & WS_VSCROLL) SetScrollPos(dialog, SB_VERT, position, TRUE);
    if (!delta) return;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(child, nullptr, r.left, r.top + delta, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDialogRoom::BeforeLayout(HWND dialog)
{
    if (m_busy) return;
    RestoreWidths();
    ScrollTo(dialog, 0);
}

void CDialogRoom::NarrowUnderBar(HWND dialog)
{
    RECT client;
    GetClientRect(dialog, &client);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        if (r.right <= client.right || r.left >= client.right) continue;
        const auto known = std::find_if(m_narrowed.begin(), m_narrowed.end(),
                                        [child](const Narrowed& n) { return n.control == child; });
        if (known == m_narrowed.end()) m_narrowed.push_back({child, int(r.right - r.left)});
        SetWindowPos(child, nullptr, 0, 0, client.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDialogRoom::RestoreWidths()
{
    for (const Narrowed& n : m_narrowed) {
        RECT r;
        if (!IsWindow(n.control) || !GetWindowRect(n.control, &r)) continue;
        SetWindowPos(n.control, nullptr, 0, 0, n.width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_narrowed.clear();
}

void CDialogRoom::AfterLayout(HWND dialog)
{
    if (m_busy) return;
    m_busy = true;
    const int room = ClientHeight(dialog);
    const int extent = ControlsExtent(dialog);
    m_extent = room > 0 && extent > room ? extent : 0;
    // Showing or hiding the bar resizes the client area (a nested WM_SIZE, which m_busy leaves alone).
    const bool hasBar = (GetWindowLongW(dialog, GWL_STYLE) & WS_VSCROLL) != 0;
    if (hasBar != (m_extent != 0)) ShowScrollBar(dialog, SB_VERT, m_extent != 0);
    if (m_extent) {
        SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, m_extent - 1, (UINT)room, 0, 0};
        SetScrollInfo(dialog, SB_VERT, &info, TRUE);
        NarrowUnderBar(dialog);
    } else {
        RestoreWidths();
    }
    m_busy = false;
    HWND focus = GetFocus();
    if (m_extent && focus && IsChild(dialog, focus)) ShowControl(dialog, focus);
}

void CDialogRoom::OnScroll(HWND dialog, WORD code)
{
    if (!m_extent) return;
    const int room = ClientHeight(dialog);
    const int line = CeScale(13);
    int position = m_position;
    switch (code) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= room; break;
    case SB_PAGEDOWN: position += room; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = m_extent; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info = {sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(dialog, SB_VERT, &info)) position = info.nTrackPos;
        break;
    }
    default: return;
    }
    ScrollTo(dialog, std::max(0, std::min(position, m_extent - room)));
}

void CDialogRoom::ShowControl(HWND dialog, HWND control)
{
    if (!m_extent || m_busy) return;
    // The dialog's own child holding the control.
    while (control && GetParent(control) != dialog) control = GetParent(control);
    if (!control) return;
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    const int room = ClientHeight(dialog);
    int position = m_position;
    if (r.bottom > room) position += std::min<int>(r.bottom - room, r.top);
    else if (r.top < 0) position += r.top;
    ScrollTo(dialog, std::max(0, std::min(position, m_extent - room)));
}

void CDialogRoom::KeepAbovePanel(HWND dialog)
{
    if (!IsTopLevel(dialog) || !CeDeviceScreenStarted()) return;
    SIPINFO sip = {};
    sip.cbSize = sizeof(sip);
    if (!SipGetInfo(&sip)) return;
    RECT now;
    GetWindowRect(dialog, &now);
    const bool up = (sip.fdwFlags & SIPF_ON) != 0;
    if (!m_moved) {
        if (!up || now.bottom <= sip.rcVisibleDesktop.bottom) return;
        m_home = now;
    }
    RECT target = m_home;
    if (up) {
        // Up by what the panel covers, no higher than the room's top, shortened (and so scrolling) when taller.
        const RECT& room = sip.rcVisibleDesktop;
        OffsetRect(&target, 0, -std::max<LONG>(0, target.bottom - room.bottom));
        if (target.top < room.top) OffsetRect(&target, 0, room.top - target.top);
        target.bottom = std::min(target.bottom, room.bottom);
    }
    m_moved = up;
    if (EqualRect(&now, &target)) return;
    SetWindowPos(dialog, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
