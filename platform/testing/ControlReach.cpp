// Tap reach of a dialog's controls.
#include "platform/testing/ControlReach.h"

#include "platform/shell/AygShell.h"
#include "platform/testing/GuiDriver.h"

#include <set>

namespace testing_support {

namespace {

// Judges a dialog by the point a stylus would touch on each of its shown controls, asking which
// window lies there and whether the point is within the visible room. All rectangles are brought
// to screen coordinates before they are compared. The full check repeats this at each scroll
// position and reports the controls that were reached at none.
std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

POINT TapPoint(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    COMBOBOXINFO combo = {};
    combo.cbSize = sizeof(combo);
    if (ClassOf(control) == L"ComboBox" && GetComboBoxInfo(control, &combo)) {
        // rcItem is in the combo box's client coordinates, unlike the window rectangle it
        // replaces, so it is mapped to the screen as two points.
        r = combo.rcItem;
        MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&r), 2);
    }
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool IsFrameOnly(HWND control)
{
    // The low four bits of a button's style hold its kind as a number, so they are compared whole
    // and not tested as a flag.
    return ClassOf(control) == L"Button" && (GetWindowLongW(control, GWL_STYLE) & 0xF) == BS_GROUPBOX;
}

// Takes direct children only. Hidden and empty ones are left out, since nobody could tap them.
std::vector<HWND> ShownControls(HWND dialog)
{
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        if (IsWindowVisible(child) && !IsRectEmpty(&r)) controls.push_back(child);
    }
    return controls;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) out += c < 128 ? char(c) : '?';
    return out;
}

} // namespace

RECT TapRoom(HWND dialog)
{
    RECT client;
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    SIPINFO sip = {};
    sip.cbSize = sizeof(sip);
    SipGetInfo(&sip);
    RECT room = {};
    // Without an overlap the room becomes empty, and then no point lies in it.
    IntersectRect(&room, &client, &sip.rcVisibleDesktop);
    return room;
}

bool TapReaches(HWND dialog, HWND control)
{
    const POINT p = TapPoint(control);
    const RECT room = TapRoom(dialog);
    if (!PtInRect(&room, p)) return false;
    if (IsFrameOnly(control)) return true;
    HWND hit = WindowFromPoint(p);
    // The hit may be a window inside the control, such as the edit field of a combo box.
    if (hit == control || IsChild(control, hit)) return true;
    // WindowFromPoint passes over static texts and disabled windows and finds the dialog behind
    // them. If it finds another control instead, that one covers this one and the tap does not
    // count.
    return hit == dialog && (ClassOf(control) == L"Static" || !IsWindowEnabled(control));
}

namespace {

// The control's id, class, text and rectangle on the screen.
std::string Describe(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    wchar_t text[64] = L"";
    GetWindowTextW(control, text, 64);
    return "control " + std::to_string(GetDlgCtrlID(control)) + " (" + Narrow(ClassOf(control)) + " \"" +
           Narrow(text) + "\") at " + std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
           std::to_string(r.right) + "," + std::to_string(r.bottom);
}

} // namespace

SIZE TextExtent(HWND control, int width, bool wraps)
{
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    HDC dc = GetDC(control);
    // The text must be measured in the control's font, since a fresh device context holds the
    // system's. The old font goes back before the context is released.
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(control, WM_GETFONT, 0, 0));
    RECT need = {0, 0, width, 0};
    // DT_CALCRECT draws nothing and only adjusts the rectangle: wrapped text grows downwards from
    // the given width, a single line sets its own width.
    DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {need.right, need.bottom};
}

std::vector<std::string> ControlsUnderScrollBar(HWND dialog)
{
    std::vector<std::string> under;
    if (!(GetWindowLongW(dialog, GWL_STYLE) & WS_VSCROLL)) return under;
    RECT client;
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (HWND control : ShownControls(dialog)) {
        RECT r;
        GetWindowRect(control, &r);
        // The client area ends where the scroll bar begins. With its edge at 227, a control ending
        // at 227 passes and one ending at 228 is reported.
        if (r.right > client.right)
            under.push_back(Describe(control) + ", client's right edge " + std::to_string(client.right));
    }
    return under;
}

std::vector<std::string> UntappableControls(HWND dialog)
{
    const std::vector<HWND> controls = ShownControls(dialog);
    // Collects over all positions: a control needs to be reached at just one of them.
    std::set<HWND> reached;
    auto look = [&] {
        // Lets the dialog finish moving and painting its controls before they are probed.
        PumpMessagesFor(30);
        for (HWND control : controls)
            if (TapReaches(dialog, control)) reached.insert(control);
    };
    const bool scrolls = (GetWindowLongW(dialog, GWL_STYLE) & WS_VSCROLL) != 0;
    if (scrolls) SendMessageW(dialog, WM_VSCROLL, SB_TOP, 0);
    look();
    for (int page = 0; scrolls && page < 50; ++page) {
        const int before = GetScrollPos(dialog, SB_VERT);
        SendMessageW(dialog, WM_VSCROLL, SB_PAGEDOWN, 0);
        // An unchanged position means the end is reached; the limit of 50 pages stops a dialog
        // whose position keeps changing.
        if (GetScrollPos(dialog, SB_VERT) == before) break;
        look();
    }
    // Back at the top before reporting, so the rectangles named below are those of the dialog's
    // starting position.
    if (scrolls) SendMessageW(dialog, WM_VSCROLL, SB_TOP, 0);
    std::vector<std::string> missed;
    const RECT room = TapRoom(dialog);
    for (HWND control : controls) {
        if (reached.count(control)) continue;
        missed.push_back(Describe(control) + ", room " + std::to_string(room.left) + "," +
                         std::to_string(room.top) + "-" + std::to_string(room.right) + "," + std::to_string(room.bottom) +
                         (scrolls ? " (scrolled through)" : " (no scrolling)"));
    }
    return missed;
}

} // namespace testing_support
