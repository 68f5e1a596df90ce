// The owner-drawn button.
#include "explorer/core/OwnerButton.h"

#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"

#include <shellapi.h>

namespace {

// Turns a dialog button into an owner-drawn one with hover, menu, link and check-box behaviour.
// Attach subclasses the control and changes its style; after that OnChildNotify leads WM_DRAWITEM
// to DrawItem and clicks to OnClicked, while WindowProc handles the button's own messages.
// DrawItem works from state the other methods leave behind, such as m_bHover, m_bChecked,
// m_bMenuShowing and the icons. Hover starts in OnMouseMove and stops in EndHover, with a timer in
// between that watches for the pointer leaving.
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverPeriod = 50;
constexpr DWORD kTypeBits = 0x1F;

// Shrinks r by the pixel just painted, so repeated calls nest their frames and r ends as the area
// inside them.
void Frame(HDC dc, RECT& r)
{
    FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    InflateRect(&r, -1, -1);
}

// Draws one continuous path and changes pens at the top right corner: up the left side, along the
// top, down the right side, back along the bottom. LineTo leaves out its end pixel, hence the
// final r.left - 1.
void Edge(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    HPEN light = CreatePen(PS_SOLID, 1, topLeft);
    HPEN dark = CreatePen(PS_SOLID, 1, bottomRight);
    HGDIOBJ old = SelectObject(dc, light);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, dark);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left - 1, r.bottom - 1);
    // The pens have to leave the context before they can be deleted.
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

} // namespace

COwnerButton::COwnerButton()
{
    ApplyGlobalStyle();
    SetDefaultColors(FALSE);
}

COwnerButton::~COwnerButton()
{
    if (m_nHoverTimer && m_hWnd) KillTimer(m_nHoverTimer);
    FreeIcons();
    if (m_hOldCursor) SetCursor(m_hOldCursor);
    if (m_hCursor) DestroyCursor(m_hCursor);
    if (m_hMenu) DestroyMenu(m_hMenu);
}

// Overwrites a flat state chosen earlier through SetFlat, since the global settings are copied
// into the live flags as well.
void COwnerButton::ApplyGlobalStyle()
{
    const GlobalSettings& g = GetGlobalSettings();
    m_bShowIcons = g.m_bBtnHasIcons != 0;
    m_bFlatSetting = g.m_bBtnIsFlat != 0;
    m_bFlatBorderSetting = g.m_bBtnDrawFlatBorder != 0;
    m_bFlatFocusSetting = g.m_bBtnDrawFlatFocus != 0;
    // A live button takes the new look at once.
    m_bFlat = m_bFlatSetting;
    m_bDrawBorderWhenFlat = m_bFlatBorderSetting;
    m_bDrawFocusWhenFlat = m_bFlatFocusSetting;
}

BOOL COwnerButton::IsCheckBoxType(DWORD style)
{
    // The type is a number in the low four bits, not a set of flags, so it is compared whole:
    // BS_AUTOCHECKBOX is 3, which also contains the bit of BS_DEFPUSHBUTTON (1).
    switch (style & 0xF) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return TRUE;
    default: return FALSE;
    }
}

BOOL COwnerButton::Attach(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent)) return FALSE;
    DWORD style = GetStyle();
    // Both flags are read before the style changes, because BS_OWNERDRAW replaces the type bits
    // that tell them.
    m_bCheckBox = IsCheckBoxType(style);
    m_bDefault = (style & kTypeBits) == BS_DEFPUSHBUTTON;
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, (LONG_PTR)((style & ~kTypeBits) | BS_OWNERDRAW));
    // Makes the window take up the changed style; the flags leave position, size and order alone,
    // so the zeros are ignored.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

void COwnerButton::DestroyEachIconOnce(Icon (&icons)[3])
{
    // Slots may share one icon (one picture for every state).
    for (int i = 0; i < 3; ++i) {
        // An icon is destroyed at the first slot that holds it: with slots A, A, B the second A is
        // found at j = 0 and skipped.
        bool shared = false;
        for (int j = 0; j < i; ++j) shared = shared || icons[j].icon == icons[i].icon;
        if (icons[i].icon && !shared) DestroyIcon(icons[i].icon);
    }
    // The slots are cleared only after the loop, since its comparisons need the old handles.
    for (Icon& slot : icons) slot = Icon();
}

void COwnerButton::FreeIcons()
{
    DestroyEachIconOnce(m_icons);
}

void COwnerButton::SetIcons(HICON icon, int cx, int cy, HICON outIcon, int outCx, int outCy, HICON disabledIcon,
                            int disabledCx, int disabledCy)
{
    // Without a main icon nothing changes, and the button does not take over the other two
    // handles.
    if (!icon) return;
    // All three old icons go, so an out or disabled icon not passed again is gone too. The new
    // handles must not be ones the button already holds.
    FreeIcons();
    m_icons[0] = {icon, cx, cy};
    if (outIcon) m_icons[1] = {outIcon, outCx, outCy};
    if (disabledIcon) m_icons[2] = {disabledIcon, disabledCx, disabledCy};
    if (m_hWnd) Redraw();
}

void COwnerButton::SetIconResources(UINT icon, UINT outIcon, UINT disabledIcon)
{
    Icon loaded[3];
    const UINT ids[3] = {icon, outIcon, disabledIcon};
    for (int i = 0; i < 3; ++i) {
        if (!ids[i]) continue;
        // A picture named again shares the icon loaded first: loading one and reading its size costs Wine
        // several milliseconds.
        int same = 0;
        while (same < i && ids[same] != ids[i]) ++same;
        // With ids 5, 5, 0 the second slot stops at same = 0 and copies the first; the third is
        // skipped above and stays null.
        if (same < i) {
            loaded[i] = loaded[same];
            continue;
        }
        loaded[i].icon = (HICON)LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ids[i]), IMAGE_ICON, 0, 0, 0);
        ICONINFO info = {};
        if (loaded[i].icon && GetIconInfo(loaded[i].icon, &info)) {
            BITMAP bm = {};
            GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
            loaded[i].cx = bm.bmWidth;
            // A monochrome icon has no colour bitmap, and its mask bitmap stacks two masks one
            // above the other: a 16 by 32 mask means a 16 by 16 icon.
            loaded[i].cy = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
            // GetIconInfo creates both bitmaps for the caller, who has to delete them.
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
    }
    // SetIcons would refuse the set without a main icon, so whatever else was loaded is destroyed
    // here.
    if (!loaded[0].icon) {
        DestroyEachIconOnce(loaded);
        return;
    }
    SetIcons(loaded[0].icon, loaded[0].cx, loaded[0].cy, loaded[1].icon, loaded[1].cx, loaded[1].cy, loaded[2].icon,
             loaded[2].cx, loaded[2].cy);
}

void COwnerButton::SetFlat(BOOL flat, BOOL redraw)
{
    m_bFlat = flat;
    if (redraw && m_hWnd) Redraw();
}

int COwnerButton::SetAlign(int alignment, BOOL redraw)
{
    if (alignment < 0 || alignment > eAlignIconRight) return kOwnerButtonBadAlign;
    m_nAlign = alignment;
    if (redraw && m_hWnd) Redraw();
    return 0;
}

// Takes the system colours as they are now; a later change of them needs another call.
void COwnerButton::SetDefaultColors(BOOL redraw)
{
    m_inBk = m_outBk = m_focusBk = GetSysColor(COLOR_BTNFACE);
    m_inText = m_outText = m_focusText = GetSysColor(COLOR_BTNTEXT);
    if (redraw && m_hWnd) Redraw();
}

void COwnerButton::SetMenu(HMENU menu, HWND owner)
{
    // The menu held so far is destroyed, so the new handle must be a different one.
    if (m_hMenu) DestroyMenu(m_hMenu);
    m_hMenu = menu;
    m_hMenuOwner = owner;
}

void COwnerButton::SetLink(const wchar_t* link)
{
    // Null clears the link, and a click then opens nothing.
    m_strLink = link ? link : L"";
}

// Outside check-box mode the flag is stored but does not alter the drawing.
void COwnerButton::SetCheck(BOOL checked)
{
    m_bChecked = checked;
    if (m_hWnd) Redraw();
}

// An icon without a caption is centred for every alignment. With a caption the icon moves to its
// side and the caption rectangle gives up that room; s scales the margin of 3 pixels.
OwnerButtonLayout COwnerButton::Layout(const RECT& item, int iw, int ih, BOOL hasCaption, int alignment, int s)
{
    OwnerButtonLayout layout;
    layout.caption = item;
    int width = item.right - item.left, height = item.bottom - item.top;
    int centredX = item.left + (width - iw) / 2, centredY = item.top + (height - ih) / 2;
    switch (alignment) {
    case eAlignIconAbove:
        layout.icon.x = centredX;
        if (hasCaption) {
            layout.icon.y = 3 * s;
            layout.caption.top += ih;
        } else {
            layout.icon.y = centredY;
        }
        break;
    case eAlignIconRight:
        layout.icon.y = centredY;
        if (hasCaption) {
            // For an item 100 wide at the origin, a 16-pixel icon and s = 1, the caption runs from
            // 3 to 81 and the icon starts at 81.
            layout.caption = {3 * s, item.top, width - 3 * s - iw, item.bottom};
            layout.icon.x = width - 3 * s - iw;
        } else {
            layout.icon.x = centredX;
        }
        break;
    default:
        layout.icon.y = centredY;
        if (hasCaption) {
            // With the same item and icon, the icon starts at 3 and the caption at 19.
            layout.icon.x = item.left + 3 * s;
            layout.caption.left += 3 * s + iw;
        } else {
            layout.icon.x = centredX;
        }
        break;
    }
    return layout;
}

int COwnerButton::ChooseIconSlot(BOOL pressed, BOOL disabled) const
{
    // The disabled icon wins over every other state; without one, a disabled button is treated
    // like an enabled one.
    if (disabled && m_icons[2].icon) return 2;
    // A check box shows its main icon when checked and the out icon when not; hover plays no part.
    if (m_bCheckBox) return m_bChecked || !m_icons[1].icon ? 0 : 1;
    // A push button shows the out icon only at rest, and falls back to the main icon if there is
    // none.
    if (pressed || m_bHover) return 0;
    return m_icons[1].icon ? 1 : 0;
}

// Paints from the outside in: frames, background, edge, icon, caption and last the focus
// rectangle. Frames shrink only r, while icon and caption are placed from the full item rectangle,
// so gaining a frame does not move them.
void COwnerButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    const int s = ScaleForDpi(1);
    const BOOL hiRes = s > 1;
    BOOL selected = (item.itemState & ODS_SELECTED) != 0;
    // A checked check box and a button with its menu open look pressed although nobody holds them
    // down.
    BOOL pressed = selected || (m_bCheckBox && m_bChecked) || m_bMenuShowing;
    BOOL focused = (item.itemState & ODS_FOCUS) != 0;
    BOOL disabled = (item.itemState & ODS_DISABLED) != 0;
    SetBkMode(dc, TRANSPARENT);

    // The background starts inside the last frame, so a doubled frame stays visible.
    RECT r = item.rcItem;
    if (!m_bFlat) {
        if (focused || m_bDefault) {
            Frame(dc, r);
            if (hiRes) Frame(dc, r);
        }
    } else if (m_bDrawBorderWhenFlat) {
        // A bordered flat button has one frame even at rest. Focus or default adds one more, or
        // two on a high-resolution screen, where r is then inset by 3 pixels.
        Frame(dc, r);
        if (focused || m_bDefault) {
            Frame(dc, r);
            if (hiRes) Frame(dc, r);
        }
    }

    // Hover or press wins over focus, and focus over the resting colour.
    COLORREF bk = (m_bHover || pressed) ? m_inBk : (focused ? m_focusBk : m_outBk);
    HBRUSH brush = CreateSolidBrush(bk);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    // A flat button without a border gets no edge at all. With a border it shows the sunken edge
    // when pressed, but the raised one only under the pointer.
    if (!(m_bFlat && !m_bDrawBorderWhenFlat)) {
        if (pressed)
            Edge(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        else if (!(m_bFlat && !m_bHover))
            Edge(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }

    // Room for 256 characters and the terminator; a longer caption is cut.
    wchar_t caption[257] = {};
    ::GetWindowTextW(m_hWnd, caption, 257);
    OwnerButtonLayout layout = {{0, 0}, item.rcItem};
    // The main icon must exist, because ChooseIconSlot falls back to slot 0.
    if (m_icons[0].icon && m_bShowIcons) {
        const Icon& icon = m_icons[ChooseIconSlot(pressed, disabled)];
        layout = Layout(item.rcItem, icon.cx, icon.cy, caption[0] != 0, m_nAlign, s);
        // A pressed push button moves its icon and caption by s to the lower right; a check box
        // keeps them in place.
        int shift = pressed && !m_bCheckBox ? s : 0;
        DrawIconEx(dc, layout.icon.x + shift, layout.icon.y + shift, icon.icon, icon.cx, icon.cy, 0, nullptr,
                   DI_NORMAL);
    }

    if (caption[0]) {
        RECT text = layout.caption;
        if (pressed && !m_bCheckBox) OffsetRect(&text, s, s);
        RECT measured = text;
        // This call draws nothing and only measures the wrapped text, as DrawText centres
        // vertically for single lines only. Text of 60 by 12 in a 100 by 30 rectangle then moves
        // 20 right and 9 down.
        DrawTextW(dc, caption, -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
        OffsetRect(&measured, ((text.right - text.left) - (measured.right - measured.left)) / 2,
                   ((text.bottom - text.top) - (measured.bottom - measured.top)) / 2);
        if (disabled) {
            // The embossed look is a highlight copy s pixels to the lower right with the
            // shadow-coloured text over it, so the copy has to be drawn first.
            RECT shadow = measured;
            OffsetRect(&shadow, s, s);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextW(dc, caption, -1, &shadow, DT_CENTER | DT_WORDBREAK);
            SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        } else {
            SetTextColor(dc, (m_bHover || pressed) ? m_inText : m_outText);
        }
        DrawTextW(dc, caption, -1, &measured, DT_CENTER | DT_WORDBREAK);
    }

    if (focused && !(m_bFlat && !m_bDrawFocusWhenFlat)) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -3 * s, -3 * s);
        DrawFocusRect(dc, &focus);
    }
}

// Does one thing per click: a check box toggles, otherwise a menu opens, otherwise a link is
// started. A button with a menu therefore ignores its link.
void COwnerButton::OnClicked()
{
    if (m_bCheckBox) {
        m_bChecked = !m_bChecked;
    } else if (m_hMenu) {
        RECT r;
        GetWindowRect(&r);
        m_bMenuShowing = TRUE;
        // This only marks the button for painting; the paint comes while TrackPopupMenu runs its
        // own message loop, when m_bMenuShowing still gives the pressed look.
        Redraw();
        TrackPopupMenu(GetSubMenu(m_hMenu, 0), 0, r.left, r.bottom, 0, m_hMenuOwner, nullptr);
        m_bMenuShowing = FALSE;
    } else if (!m_strLink.IsEmpty()) {
        SHELLEXECUTEINFOW info = {};
        info.cbSize = sizeof(info);
        // A failed start shows no error message, and the result is not examined.
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = m_strLink;
        info.nShow = SW_SHOWDEFAULT;
        ShellExecuteExW(&info);
    }
    Redraw();
}

void COwnerButton::OnMouseMove()
{
    // Only flat buttons track the pointer, and one that arrives with the left button already held
    // starts no hover.
    if ((GetKeyState(VK_LBUTTON) < 0 && !m_bHover) || !m_bFlat) return;
    if (!m_bTrackAnyWindow && !GetActiveWindow()) return;
    POINT p;
    GetCursorPos(&p);
    // A window that has captured the mouse gets moves from outside it too, so the pointer must
    // really be over this button.
    if (WindowFromPoint(p) != m_hWnd || m_bHover) return;
    m_bHover = TRUE;
    Redraw();
    m_nHoverTimer = SetTimer(kHoverTimer, kHoverPeriod);
}

void COwnerButton::EndHover()
{
    // The timer is stopped even when no hover is on; the early return below then saves a repaint.
    if (m_nHoverTimer) KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
    if (!m_bHover) return;
    if (m_hOldCursor) SetCursor(m_hOldCursor);
    m_bHover = FALSE;
    Redraw();
}

BOOL COwnerButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    // The empty brush keeps the background from being filled before DrawItem paints it.
    case WM_CTLCOLORBTN:
        *result = (LRESULT)GetStockObject(NULL_BRUSH);
        return TRUE;
    case WM_COMMAND:
        // The parent still gets the command.
        if (HIWORD(wParam) == BN_CLICKED) OnClicked();
        return FALSE;
    default:
        return FALSE;
    }
}

LRESULT COwnerButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_SETSTYLE:
        // The dialog manager sends this message to move the default look between buttons. Only
        // m_bDefault follows it; the style passed on stays BS_OWNERDRAW, or the control would go
        // back to drawing itself.
        if ((wParam & kTypeBits) == BS_DEFPUSHBUTTON) m_bDefault = TRUE;
        if ((wParam & kTypeBits) == BS_PUSHBUTTON) m_bDefault = FALSE;
        return CallWindowProcW(m_pfnSuper ? m_pfnSuper : DefWindowProcW, m_hWnd, message,
                               (wParam & ~kTypeBits) | BS_OWNERDRAW, lParam);
    case WM_GETDLGCODE:
        // The owner-draw type no longer tells the dialog manager which button is the default, so
        // the answer comes from m_bDefault.
        return Default() | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SendMessage(BM_SETSTATE, TRUE);
        // The second press of a double-click is passed on as a plain press, so each of two quick
        // taps counts.
        return CallWindowProcW(m_pfnSuper ? m_pfnSuper : DefWindowProcW, m_hWnd, WM_LBUTTONDOWN, wParam, lParam);
    case WM_SETCURSOR:
        if (!m_hCursor) break;
        if (!m_hOldCursor) m_hOldCursor = SetCursor(m_hCursor);
        else SetCursor(m_hCursor);
        return TRUE;
    case WM_MOUSEMOVE: {
        LRESULT r = Default();
        OnMouseMove();
        return r;
    }
    case WM_TIMER:
        if (wParam != kHoverTimer) break;
        {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(m_hWnd, &p);
            RECT client;
            GetClientRect(&client);
            // The timer itself reports that the pointer left, and the posted message ends the
            // hover below.
            if (!PtInRect(&client, p)) PostMessage(WM_MOUSELEAVE);
        }
        return 0;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case WM_MOUSELEAVE:
        EndHover();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) EndHover();
        break;
    case WM_DESTROY:
        // Stopped while the window still exists; the zero keeps the destructor from doing it
        // again.
        if (m_nHoverTimer) KillTimer(m_nHoverTimer);
        m_nHoverTimer = 0;
        break;
    case WM_ENABLE:
        if (!wParam) {
            HWND parent = ::GetParent(m_hWnd);
            HWND next = parent ? GetNextDlgTabItem(parent, m_hWnd, FALSE) : nullptr;
            // A disabled window gets no keyboard input, so the focus moves to the next tab stop,
            // or to the parent when the search finds nothing or only this button.
            if (GetFocus() == m_hWnd) ::SetFocus(next && next != m_hWnd ? next : parent);
            EndHover();
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
