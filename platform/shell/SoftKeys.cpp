// The device's hardware keys for the menu bar: F1 and F2 are the soft keys under the bar's two buttons; F10 and
// Alt pressed alone open the bar's menu, as on a desktop.
#include "platform/shell/DeviceScreenParts.h"

namespace {

HHOOK g_keyHook = nullptr;
bool g_altAlone = false;

bool InMenu()
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE));
}

// The key the bar takes, or -2 for none.
int BarKey(WPARAM key, bool down)
{
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0, control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (key == VK_MENU) {
        if (down) g_altAlone = true;
        const bool alone = g_altAlone;
        if (!down) g_altAlone = false;
        return !down && alone ? kMenuKey : -2;
    }
    if (down) g_altAlone = false;
    if (!down || shift || control) return -2;  // Shift+F10 is the menu of the focused control
    if (key == VK_F1) return 0;
    if (key == VK_F2) return 1;
    if (key == VK_F10) return kMenuKey;
    return -2;
}

LRESULT CALLBACK KeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const bool down = !(lParam & 0x80000000), repeat = down && (lParam & 0x40000000);
        const int key = repeat ? -2 : BarKey(wParam, down);
        if (key != -2 && !InMenu() && PressSoftKey(GetActiveWindow(), key)) return 1;
    }
    return CallNextHookEx(g_keyHook, code, wParam, lParam);
}

} // namespace

void WatchSoftKeys()
{
    if (!g_keyHook) g_keyHook = SetWindowsHookExW(WH_KEYBOARD, KeyHook, nullptr, GetCurrentThreadId());
}
