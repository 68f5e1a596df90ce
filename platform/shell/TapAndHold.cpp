// Tap-and-hold: the recognizer, and list and tree views that raise GN_CONTEXTMENU and pass the button-up
// on. Desktop list and tree views take the button-up out of the queue in their own drag-detection loop
// while they handle the button-down; the device's controls leave it for the window procedure, and the
// programs act on it. A message hook, set only while a button-down is handled, notes such a button-up and
// the control gets it again afterwards.
#include "platform/shell/TapAndHold.h"

#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/WatchedWindows.h"

#include <commctrl.h>

namespace {

struct Watched {
    WNDPROC own = nullptr;
    bool isTree = false;
};
WatchedWindows<Watched> g_watched;

struct LastHold {
    HWND window = nullptr;
    LONG messageTime = 0;
    bool held = false;
};
thread_local LastHold t_last;
thread_local HWND t_inButtonDown = nullptr;
thread_local bool t_sawButtonUp = false;
thread_local MSG t_buttonUp = {};
thread_local HHOOK t_messageHook = nullptr;

bool MovedTooFar(POINT from, LPARAM to, int slop)
{
    int x = static_cast<short>(LOWORD(to)), y = static_cast<short>(HIWORD(to));
    return abs(x - from.x) > slop || abs(y - from.y) > slop;
}

// Waits while the stylus stays down near the point; true when the hold completes.
bool WaitForHold(HWND window, POINT down, DWORD holdMs)
{
    // A button-down sent without a press of the stylus (a SendMessage) has no hold to wait for: the key
    // state at the message being handled tells.
    if (!(GetKeyState(VK_LBUTTON) & 0x8000)) return false;
    const int slop = CeScale(kHoldSlop96);
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, window, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) return false;
        while (PeekMessageW(&msg, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE)) {
            if (MovedTooFar(down, msg.lParam, slop)) return false;
            PeekMessageW(&msg, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
        }
        if (GetTickCount() - start >= holdMs) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSE | QS_POSTMESSAGE);
    }
}

// The row or node under a client point: list row index, tree item handle, or -1.
DWORD ItemAt(HWND control, POINT at, bool isTree)
{
    if (isTree) {
        TVHITTESTINFO hit = {};
        hit.pt = at;
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(control, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (item) SendMessageW(control, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        return item ? static_cast<DWORD>(reinterpret_cast<UINT_PTR>(item)) : static_cast<DWORD>(-1);
    }
    LVHITTESTINFO hit = {};
    hit.pt = at;
    int row = static_cast<int>(SendMessageW(control, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row >= 0) {
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        if (!(SendMessageW(control, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED)) {
            LVITEMW none = {};
            none.stateMask = LVIS_SELECTED;
            SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        }
        SendMessageW(control, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    }
    return static_cast<DWORD>(row);
}

void NotifyContextMenu(HWND control, POINT client, DWORD item)
{
    NMRGINFO info = {};
    info.hdr.hwndFrom = control;
    info.hdr.idFrom = GetDlgCtrlID(control);
    info.hdr.code = GN_CONTEXTMENU;
    info.ptAction = client;
    ClientToScreen(control, &info.ptAction);
    info.dwItemSpec = item;
    SendMessageW(GetParent(control), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

LRESULT CALLBACK NoteButtonUp(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && t_inButtonDown && msg->hwnd == t_inButtonDown &&
        msg->message == WM_LBUTTONUP) {
        t_sawButtonUp = true;
        t_buttonUp = *msg;
    }
    return CallNextHookEx(t_messageHook, code, wParam, lParam);
}

LRESULT CALLBACK GestureProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Watched watched = g_watched.Find(control);
    if (!watched.own) return DefWindowProcW(control, message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN: {
        POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        SHRGINFO hold = {sizeof(hold), control, at, SHRG_RETURNCMD};
        if (SHRecognizeGesture(&hold) == GN_CONTEXTMENU) {
            SetFocus(control);
            NotifyContextMenu(control, at, ItemAt(control, at, watched.isTree));
            return 0;
        }
        HWND outer = t_inButtonDown;
        t_inButtonDown = control;
        t_sawButtonUp = false;
        const bool hooked = !t_messageHook;
        if (hooked) t_messageHook = SetWindowsHookExW(WH_GETMESSAGE, NoteButtonUp, nullptr, GetCurrentThreadId());
        LRESULT result = CallWindowProcW(watched.own, control, message, wParam, lParam);
        if (hooked && t_messageHook) {
            UnhookWindowsHookEx(t_messageHook);
            t_messageHook = nullptr;
        }
        t_inButtonDown = outer;
        if (t_sawButtonUp && IsWindow(control)) {
            t_sawButtonUp = false;
            PostMessageW(control, WM_LBUTTONUP, t_buttonUp.wParam, t_buttonUp.lParam);
        }
        return result;
    }
    case WM_RBUTTONDOWN: {
        POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        SetFocus(control);
        NotifyContextMenu(control, at, ItemAt(control, at, watched.isTree));
        return 0;
    }
    case WM_NCDESTROY:
        g_watched.Forget(control);
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC)) == GestureProc)
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watched.own));
        break;
    default:
        break;
    }
    return CallWindowProcW(watched.own, control, message, wParam, lParam);
}

} // namespace

void CeWatchGestures(HWND window, const wchar_t* className)
{
    bool isList = lstrcmpiW(className, WC_LISTVIEWW) == 0;
    bool isTree = lstrcmpiW(className, WC_TREEVIEWW) == 0;
    if (!isList && !isTree) return;
    Watched watched;
    watched.isTree = isTree;
    watched.own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    g_watched.Keep(window, watched);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GestureProc));
}

DWORD SHRecognizeGesture(SHRGINFO* info)
{
    if (!info || info->cbSize != sizeof(SHRGINFO) || !IsWindow(info->hwndClient)) return 0;
    // A window's own handler and the control beneath it may both ask about the same button-down.
    LONG time = GetMessageTime();
    bool held;
    if (t_last.window == info->hwndClient && t_last.messageTime == time) {
        held = t_last.held;
    } else {
        held = WaitForHold(info->hwndClient, info->ptDown,
                           (info->dwFlags & SHRG_LONGDELAY) ? kLongHoldTimeMs : kHoldTimeMs);
        t_last = {info->hwndClient, time, held};
    }
    if (!held) return 0;
    if (info->dwFlags & SHRG_RETURNCMD) return GN_CONTEXTMENU;
    NotifyContextMenu(info->hwndClient, info->ptDown, static_cast<DWORD>(-1));
    return 0;
}
