// Check boxes and radio buttons painted at the dpi of their dialog.
#include "platform/shell/ScaledCheckBoxes.h"

#include "platform/shell/WatchedWindows.h"
#include "platform/wince/ScreenMetrics.h"

#include <string>

namespace {

// Subclasses check boxes and radio buttons and paints them itself where their dialog's dpi differs
// from the screen's. CeWatchCheckBox installs ScaledProc and keeps the button's previous procedure
// in g_watched, where ScaledProc looks it up for each message. Messages that neither paint nor
// change the look go straight to that procedure. For painting, Paint replaces it; for a state
// change the previous procedure runs first with redraw off, and Paint follows. The entry lasts
// until WM_NCDESTROY.
WatchedWindows<WNDPROC> g_watched;

// Push-like, icon and bitmap buttons are left out because Paint draws a small box with a text. The
// type is a number within BS_TYPEMASK, not a set of bits, so it has to be compared as a whole.
bool IsCheckType(DWORD style)
{
    if (style & (BS_PUSHLIKE | BS_ICON | BS_BITMAP)) return false;
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return true;
    default:
        return false;
    }
}

bool IsRadio(DWORD style)
{
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The drawing flags of the button's label, as the system's check box lays it out.
UINT LabelFormat(DWORD style, DWORD exStyle)
{
    UINT format = DT_NOCLIP | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so the full value is tested first; a plain test
    // for BS_RIGHT would also match centred buttons. BS_VCENTER combines BS_TOP and BS_BOTTOM in
    // the same way.
    if ((style & BS_CENTER) == BS_CENTER)
        format |= DT_CENTER;
    else if (style & BS_RIGHT)
        format |= DT_RIGHT;
    if (exStyle & WS_EX_RIGHT) format = (format & ~DT_CENTER) | DT_RIGHT;
    // With neither vertical bit set the label is centred, like with both.
    if ((style & BS_VCENTER) == BS_BOTTOM)
        format |= DT_BOTTOM;
    else if ((style & BS_VCENTER) != BS_TOP)
        format |= DT_VCENTER;
    return format;
}

// Where a run of `size` starts between from and to: centred, or one pixel in from the side it keeps to.
int Aligned(int from, int to, int size, bool centred, bool toEnd)
{
    // For a run of 40 between 0 and 100 this gives 30 when centred, 59 at the end and 1 at the
    // start.
    return centred ? from + (to - from - size) / 2 : toEnd ? to - 1 - size : from + 1;
}

// The label's own rectangle inside the room left beside the box.
RECT LabelRect(HDC dc, const std::wstring& text, UINT format, const RECT& room)
{
    RECT r = room;
    // DT_CALCRECT measures without drawing. A single line sets its own width, while word-broken
    // text wraps at the room's width and grows in height.
    DrawTextW(dc, text.c_str(), -1, &r, format | DT_CALCRECT);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int left = Aligned(room.left, room.right, width, format & DT_CENTER, format & DT_RIGHT);
    const int top = Aligned(room.top, room.bottom, height, format & DT_VCENTER, format & DT_BOTTOM);
    return {left, top, left + width, top + height};
}

// Callback for DrawStateW, which calls it with the origin moved to the label's corner, hence the
// rectangle from 0,0. Drawing through it lets DrawStateW apply the disabled look.
BOOL CALLBACK DrawLabelText(HDC dc, LPARAM text, WPARAM format, int cx, int cy)
{
    RECT r = {0, 0, cx, cy};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text), -1, &r, (UINT)format);
    return TRUE;
}

// Background, box, label and focus, the box 12 pixels at 96 dpi plus its edge, at the dialog's dpi.
void Paint(HWND button, HDC dc, int dpi)
{
    const DWORD style = (DWORD)GetWindowLongPtrW(button, GWL_STYLE);
    const DWORD exStyle = (DWORD)GetWindowLongPtrW(button, GWL_EXSTYLE);
    const LRESULT state = SendMessageW(button, BM_GETSTATE, 0, 0);
    RECT client;
    GetClientRect(button, &client);
    // The context may belong to the caller, and the clip region, the font and the parent's colours
    // are all changed below; RestoreDC takes them back together.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    if (HFONT font = (HFONT)SendMessageW(button, WM_GETFONT, 0, 0)) SelectObject(dc, font);
    HWND parent = GetParent(button) ? GetParent(button) : button;
    // The parent sets text and background colours in dc and returns a brush, which stays its
    // property and is not deleted here. The default procedure answers when the parent gives none.
    HBRUSH brush = (HBRUSH)SendMessageW(parent, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)button);
    if (!brush) brush = (HBRUSH)DefWindowProcW(parent, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)button);
    FillRect(dc, &client, brush);

    // Gives 13 at 96 dpi, 19 at 144 and 25 at 192.
    const int box = 12 * dpi / 96 + 1;
    int gap = 0;
    // The gap is half the width of a zero in the label's font, so the font has to be selected
    // before this.
    GetCharWidthW(dc, L'0', L'0', &gap);
    gap /= 2;
    RECT room = client, boxRect = client;
    // With a client width of 100, a box of 13 and a gap of 4, the label's room is 0 to 83 and the
    // box 87 to 100 here; otherwise the box is 0 to 13 and the room 17 to 100.
    if ((style & BS_LEFTTEXT) || (exStyle & WS_EX_RIGHT)) {
        room.right -= box + gap;
        boxRect.left = boxRect.right - box;
    } else {
        room.left += box + gap;
        boxRect.right = box;
    }
    // The extra character makes room for the terminator, and resizing to the copied count removes
    // it again.
    std::wstring text(GetWindowTextLengthW(button) + 1, L'\0');
    text.resize(GetWindowTextW(button, &text[0], (int)text.size()));
    const UINT format = LabelFormat(style, exStyle);
    const RECT label = text.empty() ? RECT{} : LabelRect(dc, text, format, room);
    // The box is centred on the label's lines, or on the button without one.
    const RECT along = text.empty() ? client : label;
    boxRect.top = along.top + (along.bottom - along.top - box) / 2;
    boxRect.bottom = boxRect.top + box;

    UINT flags = IsRadio(style) ? DFCS_BUTTONRADIO : (state & BST_INDETERMINATE) ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK;
    if (state & (BST_CHECKED | BST_INDETERMINATE)) flags |= DFCS_CHECKED;
    if (state & BST_PUSHED) flags |= DFCS_PUSHED;
    if (style & WS_DISABLED) flags |= DFCS_INACTIVE;
    DrawFrameControl(dc, &boxRect, DFC_BUTTON, flags);

    if (!text.empty()) {
        DrawStateW(dc, nullptr, DrawLabelText, (LPARAM)text.c_str(), format, label.left, label.top,
                   label.right - label.left, label.bottom - label.top,
                   DST_COMPLEX | (IsWindowEnabled(button) ? DSS_NORMAL : DSS_DISABLED));
        if (state & BST_FOCUS) {
            // The frame is one pixel wider than the label on both sides and is cut to the room, so
            // it does not run into the box.
            RECT focus = {label.left - 1, label.top, label.right + 1, label.bottom};
            IntersectRect(&focus, &focus, &room);
            DrawFocusRect(dc, &focus);
        }
    }
    RestoreDC(dc, saved);
}

// The system paints a check box's small box itself (not through WM_PAINT) when these change its state.
bool PaintsDirectly(UINT message)
{
    switch (message) {
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_UPDATEUISTATE:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK ScaledProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC own = g_watched.Find(button);
    if (!own) return DefWindowProcW(button, message, wParam, lParam);
    // The last message a window gets. The previous procedure was read above, so it can still be
    // called after its entry is dropped.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        g_watched.Forget(button);
        return CallWindowProcW(own, button, message, wParam, lParam);
    }
    const bool paint = message == WM_PAINT || message == WM_PRINTCLIENT;
    if (!paint && !PaintsDirectly(message)) return CallWindowProcW(own, button, message, wParam, lParam);
    // Dpi and style are read afresh for each such message, so a button whose type changes later is
    // handled by its current one.
    const int dpi = CeWindowDpi(button);
    if (dpi == CeScreenDpi() || !IsCheckType((DWORD)GetWindowLongPtrW(button, GWL_STYLE)))
        return CallWindowProcW(own, button, message, wParam, lParam);
    // A nonzero wParam is a device context supplied by the sender, so BeginPaint is not used for
    // it.
    if (message == WM_PRINTCLIENT || (message == WM_PAINT && wParam)) {
        Paint(button, (HDC)wParam, dpi);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(button, &ps);
        Paint(button, dc, dpi);
        EndPaint(button, &ps);
        return 0;
    }
    // The system's small box would be on the window until the paint below; it draws nothing while redraw is off.
    const bool shown = IsWindowVisible(button);
    // DefWindowProcW implements this by clearing and setting WS_VISIBLE. A hidden button must
    // therefore skip both calls, or the second would make it visible, and shown has to be read
    // before the first.
    if (shown) DefWindowProcW(button, WM_SETREDRAW, FALSE, 0);
    const LRESULT result = CallWindowProcW(own, button, message, wParam, lParam);
    if (shown) DefWindowProcW(button, WM_SETREDRAW, TRUE, 0);
    if (IsWindowVisible(button)) {
        HDC dc = GetDC(button);
        Paint(button, dc, dpi);
        ReleaseDC(button, dc);
    }
    return result;
}

} // namespace

// Class names are compared without regard to case, as the system does. The test of the two dpi
// values leaves buttons unsubclassed on a screen where they agree.
void CeWatchCheckBox(HWND window, const wchar_t* className, DWORD style)
{
    if (lstrcmpiW(className, L"Button") != 0 || !IsCheckType(style)) return;
    const ScreenMetrics screen = CeScreenMetrics();
    if (screen.designDpi == screen.dpi) return;
    g_watched.Keep(window, reinterpret_cast<WNDPROC>(
                               SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ScaledProc))));
}
