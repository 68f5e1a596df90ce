// The navigation bar: the active program's title on the left, its "ok" (or "x") button on the right.
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/DeviceScreenParts.h"
#include "platform/wince/DeviceDisplay.h"

#include <string>

namespace {

// Paints a title band and keeps it in step with the foreground window of this process. A 200 ms
// timer, and CeRefreshNavigationBar after a state change, run Refresh, which gathers target, title
// and button state, compares them with g_shown and repaints on a difference. SHDoneButton and
// SHFullScreen store their state as properties on the program's window, so Refresh finds it on
// whichever window is active. Paint and Press work from g_shown, so a click goes to the window
// whose title is on display.
const wchar_t kNavBarClass[] = L"FvNavigationBar";
const wchar_t kDoneProp[] = L"FvDoneButton";
const wchar_t kFullScreenStateProp[] = L"FvFullScreenState";
constexpr UINT_PTR kRefreshTimer = 1;
constexpr COLORREF kTop = RGB(28, 74, 156);
constexpr COLORREF kBottom = RGB(10, 40, 104);

// The state last handed to Paint. The target may be destroyed between two refreshes, so its handle
// has to be tested before use, as Press does.
struct BarState {
    HWND target = nullptr;
    std::wstring title;
    DWORD done = 0;
};
BarState g_shown;

// Shared by Paint and Press so that the area that reacts is the area drawn. With a client width of
// 480 and a scale of 1 the button runs from 480 - 30 - 3 = 447 to 477.
RECT ButtonRect(HWND bar)
{
    RECT client;
    GetClientRect(bar, &client);
    int width = CeScale(30);
    int margin = CeScale(3);
    return {client.right - width - margin, client.top + margin, client.right - margin, client.bottom - margin};
}

// The caller owns the font and must delete it. The negative height asks for a character height,
// without the internal leading that a positive cell height would include.
HFONT BarFont(int weight)
{
    LOGFONTW font = {};
    font.lfHeight = -CeScale(12);
    font.lfWeight = weight;
    font.lfQuality = ANTIALIASED_QUALITY;
    lstrcpyW(font.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&font);
}

void Paint(HWND bar)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    RECT client;
    GetClientRect(bar, &client);
    const int height = client.bottom - client.top;
    for (int y = 0; y < height; ++y) {
        // Each row mixes the two colours by its share of the height. At height 26, row 13 gets red
        // 28 + (10 - 28) * 13 / 26 = 19. The BYTE values are promoted to int, so the negative
        // difference works, and multiplying before dividing keeps the fraction from becoming 0.
        int r = GetRValue(kTop) + (GetRValue(kBottom) - GetRValue(kTop)) * y / (height ? height : 1);
        int g = GetGValue(kTop) + (GetGValue(kBottom) - GetGValue(kTop)) * y / (height ? height : 1);
        int b = GetBValue(kTop) + (GetBValue(kBottom) - GetBValue(kTop)) * y / (height ? height : 1);
        HBRUSH line = CreateSolidBrush(RGB(r, g, b));
        RECT row = {client.left, y, client.right, y + 1};
        FillRect(dc, &row, line);
        DeleteObject(line);
    }
    // The start mark: a small light disc.
    const int mark = CeScale(14);
    const int markLeft = CeScale(6);
    const int markTop = (height - mark) / 2;
    HBRUSH light = CreateSolidBrush(RGB(236, 242, 252));
    HGDIOBJ oldBrush = SelectObject(dc, light);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, markLeft, markTop, markLeft + mark, markTop + mark);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(light);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    HFONT titleFont = BarFont(FW_BOLD);
    HGDIOBJ oldFont = SelectObject(dc, titleFont);
    // The 36 kept free on the right covers the button's width of 30, its margin of 3 and a gap of
    // 3. It is kept without a button too, so the title does not shift when one appears.
    RECT text = {markLeft + mark + CeScale(6), 0, client.right - CeScale(36), height};
    DrawTextW(dc, g_shown.title.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (g_shown.done) {
        RECT button = ButtonRect(bar);
        HBRUSH face = CreateSolidBrush(RGB(52, 110, 204));
        HPEN edge = CreatePen(PS_SOLID, 1, RGB(200, 214, 240));
        SelectObject(dc, face);
        SelectObject(dc, edge);
        RoundRect(dc, button.left, button.top, button.right, button.bottom, CeScale(6), CeScale(6));
        // The pen and brush saved before the disc was drawn go back in first, because a GDI object
        // must not be deleted while it is selected into a device context.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(face);
        DeleteObject(edge);
        DrawTextW(dc, (g_shown.done & SHDB_SHOWCANCEL) ? L"x" : L"ok", -1, &button,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    DeleteObject(titleFont);
    EndPaint(bar, &ps);
}

// Shows the bar while a window of this process is active and has not asked to hide the task bar.
void Refresh(HWND bar)
{
    HWND target = NavigationTarget();
    BarState now;
    now.target = target;
    if (target) {
        // A window without a title of its own (a message box) shows its program's title, as the device does.
        wchar_t title[256] = L"";
        for (HWND w = target; w && !title[0]; w = GetWindow(w, GW_OWNER)) GetWindowTextW(w, title, 256);
        now.title = title;
        now.done = DoneButtonState(target);
    }
    bool hideForTarget = target && (FullScreenState(target) & SHFS_HIDETASKBAR);
    bool visible = target && !hideForTarget;
    // Acting on a change alone keeps the timer from showing the bar again at each tick. The BOOL
    // is turned into a bool first so that the two sides compare as truth values.
    if (visible != (IsWindowVisible(bar) != FALSE)) {
        ShowWindow(bar, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
        if (visible) SetWindowPos(bar, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    RefreshInputPanelButton(target);
    // This has to run before g_shown is overwritten below, since it needs the previous target. It
    // also runs when the target becomes null.
    if (now.target != g_shown.target) {
        BringMenuBarForward(target);
        RaiseInputPanelSoon();
    }
    if (now.target != g_shown.target || now.title != g_shown.title || now.done != g_shown.done) {
        g_shown = now;
        InvalidateRect(bar, nullptr, FALSE);
    }
}

// Tests the click against the state on display. The command is posted, not sent, so the bar does
// not wait for the program's handler, which may open a modal dialog.
void Press(HWND bar, POINT at)
{
    RECT button = ButtonRect(bar);
    if (!g_shown.done || !PtInRect(&button, at) || !IsWindow(g_shown.target)) return;
    // The same message an OK (or Cancel) button sends, so the window's own checks run.
    UINT id = (g_shown.done & SHDB_SHOWCANCEL) ? IDCANCEL : IDOK;
    PostMessageW(g_shown.target, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

LRESULT CALLBACK BarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint(bar);
        return 0;
    // Paint covers each row of the client area, so claiming the background as erased avoids a
    // flash before it.
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        Refresh(bar);
        return 0;
    case WM_LBUTTONUP:
        // Mouse coordinates are signed 16-bit values; without the casts a position of -1 would
        // arrive as 65535.
        Press(bar, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    // A click must leave the program's window in the foreground. If the bar took over,
    // NavigationTarget would return null and the next Refresh would hide the bar.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_DISPLAYCHANGE:
        CeForgetScreenSize();
        CeScreenChanged();
        return 0;
    default:
        return DefWindowProcW(bar, message, wParam, lParam);
    }
}

} // namespace

// The window is created hidden; the first Refresh that finds a target shows it. When creation
// fails no timer is set and null is returned.
HWND CreateNavigationBar()
{
    RegisterChromeClass(kNavBarClass, BarProc);
    RECT band = CeScreenBands().navBar;
    HWND bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kNavBarClass, L"", WS_POPUP,
                               band.left, band.top, band.right - band.left, band.bottom - band.top, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (bar) SetTimer(bar, kRefreshTimer, 200, nullptr);
    return bar;
}

void PlaceNavigationBar(HWND bar)
{
    if (!bar) return;
    RECT band = CeScreenBands().navBar;
    SetWindowPos(bar, HWND_TOPMOST, band.left, band.top, band.right - band.left, band.bottom - band.top,
                 SWP_NOACTIVATE);
}

// Returns null when there is no foreground window, when it belongs to another process, or when it
// is the bar itself. Refresh hides the bar on null, so it disappears while another program is in
// front.
HWND NavigationTarget()
{
    HWND active = GetForegroundWindow();
    DWORD process = 0;
    if (active) GetWindowThreadProcessId(active, &process);
    if (!active || process != GetCurrentProcessId()) return nullptr;
    wchar_t className[64] = L"";
    GetClassNameW(active, className, 64);
    if (lstrcmpW(className, kNavBarClass) == 0) return nullptr;
    return active;
}

// A missing property reads as null and so as 0, which means no button.
DWORD DoneButtonState(HWND window)
{
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(GetPropW(window, kDoneProp)));
}

DWORD FullScreenState(HWND window)
{
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(GetPropW(window, kFullScreenStateProp)));
}

// Cancel wins when both flags are given, and with neither the property is removed. The refresh at
// the end shows the change at once instead of at the next timer tick.
BOOL SHDoneButton(HWND window, DWORD state)
{
    if (!IsWindow(window)) return FALSE;
    DWORD shown = (state & SHDB_SHOWCANCEL) ? DWORD(SHDB_SHOWCANCEL) : (state & SHDB_SHOW) ? DWORD(SHDB_SHOW) : 0;
    if (shown)
        SetPropW(window, kDoneProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(shown)));
    else
        RemovePropW(window, kDoneProp);
    CeRefreshNavigationBar();
    return TRUE;
}

// Each pair is a switch with two opposite bits: setting one clears the other, and a pair not named
// in state keeps its earlier value. When a call names both bits of a pair, the hide bit stays,
// because it is applied second.
BOOL SHFullScreen(HWND window, DWORD state)
{
    if (!IsWindow(window)) return FALSE;
    DWORD now = FullScreenState(window);
    const DWORD pairs[][2] = {{SHFS_SHOWTASKBAR, SHFS_HIDETASKBAR},
                              {SHFS_SHOWSIPBUTTON, SHFS_HIDESIPBUTTON},
                              {SHFS_SHOWSTARTICON, SHFS_HIDESTARTICON}};
    for (const auto& pair : pairs) {
        if (state & pair[0]) now = (now & ~pair[1]) | pair[0];
        if (state & pair[1]) now = (now & ~pair[0]) | pair[1];
    }
    SetPropW(window, kFullScreenStateProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(now)));
    CeRefreshNavigationBar();
    return TRUE;
}

void CeRefreshNavigationBar()
{
    HWND bar = CeNavigationBar();
    if (bar) Refresh(bar);
}
