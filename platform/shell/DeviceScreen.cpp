// The process's device screen: work area, chrome windows, full-screen windows, the caption-less frames.
#include "platform/shell/DeviceScreen.h"

#include "platform/shell/DeviceScreenParts.h"
#include "platform/shell/InputPanel.h"
#include "platform/shell/ScaledCheckBoxes.h"
#include "platform/shell/TapAndHold.h"
#include "platform/wince/DeviceDisplay.h"

#include <utility>
#include <vector>

namespace {

const wchar_t kFullScreenProp[] = L"FvFullScreenFlags";

bool g_started = false;
HWND g_navBar = nullptr;
HHOOK g_cbtHook = nullptr;
// A top-level window being created keeps its own procedure here until its WM_CREATE has returned. Kept in
// the process, not as a window property: under Wine each property read is a request to the server, and the
// procedure is read for every message of the creation.
thread_local std::vector<std::pair<HWND, WNDPROC>> t_creating;

WNDPROC CreatingOwnProc(HWND window)
{
    for (const auto& entry : t_creating)
        if (entry.first == window) return entry.second;
    return nullptr;
}

void ForgetCreating(HWND window)
{
    for (auto it = t_creating.begin(); it != t_creating.end(); ++it)
        if (it->first == window) {
            t_creating.erase(it);
            return;
        }
}

// Top-level windows that are chrome or transient by nature keep their own frame.
bool KeepsItsFrame(const wchar_t* className)
{
    static const wchar_t* const kOwnFrames[] = {L"#32768", L"tooltips_class32", L"ComboLBox", L"SysShadow"};
    for (const wchar_t* name : kOwnFrames)
        if (lstrcmpiW(className, name) == 0) return true;
    return false;
}

// Takes the caption, border and edge styles off; the caller moves the window to apply them.
void ClearFrameStyles(HWND window)
{
    SetWindowLongPtrW(window, GWL_STYLE,
                      GetWindowLongPtrW(window, GWL_STYLE) & ~(WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME));
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      GetWindowLongPtrW(window, GWL_EXSTYLE) &
                          ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
}

// The window's rectangle becomes its client area.
void StripCaption(HWND window)
{
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME))) return;
    ClearFrameStyles(window);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Runs in front of a new top-level window's procedure until its WM_CREATE returns, then takes the caption
// off and steps aside. A subclass rather than a hook on every sent message: under Wine each hook call is
// a round trip to the server.
LRESULT CALLBACK CreatingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC own = CreatingOwnProc(window);
    if (!own) return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = CallWindowProcW(own, window, message, wParam, lParam);
    const bool created = message == WM_CREATE && result != -1;
    const bool failed = message == WM_NCCREATE && !result;
    if (!created && !failed && message != WM_NCDESTROY) return result;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == CreatingProc) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        ForgetCreating(window);
    } else if (message == WM_NCDESTROY) {
        ForgetCreating(window);  // subclassed over during its creation: the handle may come back for another
    }
    if (created) StripCaption(window);
    return result;
}

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wParam);
        CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        wchar_t className[64] = L"";
        GetClassNameW(window, className, 64);
        if (!(cs->style & WS_CHILD)) {
            // Overlapped windows always get a caption at creation; it comes off once WM_CREATE returns.
            if (!KeepsItsFrame(className)) {
                LONG_PTR own = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CreatingProc));
                ForgetCreating(window);
                t_creating.emplace_back(window, reinterpret_cast<WNDPROC>(own));
            }
        } else {
            CeWatchGestures(window, className);
            CeWatchCheckBox(window, className, cs->style);
        }
    }
    return CallNextHookEx(g_cbtHook, code, wParam, lParam);
}

BOOL CALLBACK RefitWindow(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && CeGetFullScreenFlags(window)) CeFitFullScreenWindow(window);
    return TRUE;
}

} // namespace

void CeStartDeviceScreen()
{
    if (g_started) return;
    g_started = true;
    ApplyWorkArea();
    g_cbtHook = SetWindowsHookExW(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
    WatchSoftKeys();
    g_navBar = CreateNavigationBar();
    CreateInputPanelWindows();
}

bool CeDeviceScreenStarted()
{
    return g_started;
}

ScreenBands CeScreenBands()
{
    const SIZE screen = CeScreenSize();
    return ComputeScreenBands(screen.cx, screen.cy, CeScreenDpi());
}

const wchar_t* RegisterChromeClass(const wchar_t* name, WNDPROC proc, int extraBytes)
{
    WNDCLASSW wc = {};
    // Drawn to their width (the "ok" and the keyboard button sit at the right end): a turn of the screen that
    // widens a bar paints all of it again, not only the part uncovered.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.hInstance = GetModuleHandleW(nullptr);
    static const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);  // shared: the same handle every time
    wc.hCursor = arrow;
    wc.lpszClassName = name;
    RegisterClassW(&wc);
    return name;
}

void ApplyWorkArea()
{
    RECT area = CeScreenBands().workArea;
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
}

void CeSetFullScreenFlags(HWND window, DWORD flags)
{
    if (flags)
        SetPropW(window, kFullScreenProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(flags)));
    else
        RemovePropW(window, kFullScreenProp);
}

DWORD CeGetFullScreenFlags(HWND window)
{
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(GetPropW(window, kFullScreenProp)));
}

namespace {

// The window's rectangle for its sizing flags, the screen and the input panel as they are now; empty without
// sizing flags.
RECT FullScreenTarget(HWND window)
{
    return FullScreenRect(CeScreenBands(), CeGetFullScreenFlags(window), CeInputPanelUp());
}

} // namespace

void CeFitFullScreenWindow(HWND window)
{
    const RECT target = FullScreenTarget(window);
    if (IsRectEmpty(&target)) return;
    RECT now;
    GetWindowRect(window, &now);
    if (EqualRect(&now, &target)) return;
    SetWindowPos(window, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CeRemoveDesktopFrame(HWND window)
{
    // A full-screen window goes straight to its full-screen rectangle: one move instead of two.
    RECT target = FullScreenTarget(window);
    if (IsRectEmpty(&target)) {
        GetClientRect(window, &target);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&target), 2);
    }
    ClearFrameStyles(window);
    SetWindowPos(window, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CeScreenChanged()
{
    ApplyWorkArea();
    PlaceNavigationBar(g_navBar);
    PlaceInputPanelWindows();
    PlaceMenuBars();
    EnumWindows(RefitWindow, 0);
    CeRefreshNavigationBar();
}

HWND CeNavigationBar()
{
    return g_navBar;
}
