// The popup-menu watcher of the pane tests.
#include "explorer/panels/tests/MenuWatcher.h"

#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"

std::vector<std::wstring> g_menuItems;

MenuWatcher::MenuWatcher(std::wstring pick, std::wstring screenshot)
    : m_pick(std::move(pick)), m_screenshot(std::move(screenshot))
{
    g_menuItems.clear();
    m_thread = std::thread([this] { Watch(); });
}

MenuWatcher::~MenuWatcher()
{
    testing_support::WaitUntil([this] { return m_done.load(); }, 8000);
    m_stop = true;
    m_thread.join();
}

void MenuWatcher::Watch()
{
    DWORD start = GetTickCount();
    while (!m_stop && GetTickCount() - start < 8000) {
        // The visible one: a menu that just closed may keep its hidden window a moment, ahead of the new one.
        HWND popup = FindWindowExW(nullptr, nullptr, L"#32768", nullptr);
        while (popup && !IsWindowVisible(popup)) popup = FindWindowExW(nullptr, popup, L"#32768", nullptr);
        if (popup) {
            Sleep(100);
            if (!m_screenshot.empty()) testing_support::CaptureWindowToPng(nullptr, m_screenshot);
            auto menu = (HMENU)SendMessageW(popup, MN_GETHMENU, 0, 0);
            int pickPosition = -1, count = menu ? GetMenuItemCount(menu) : 0;
            for (int i = 0; i < count; ++i) {
                wchar_t text[128] = {};
                GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
                UINT state = GetMenuState(menu, i, MF_BYPOSITION);
                std::wstring item = (state & MF_SEPARATOR) ? L"-" : text;
                if ((state & MF_GRAYED) && !(state & MF_SEPARATOR)) item += L" (greyed)";
                if (!m_pick.empty() && m_pick == text && pickPosition < 0) pickPosition = i;
                g_menuItems.push_back(item);
            }
            // The highlight is moved until it is on the pick: a stylus still over the menu may have
            // highlighted an item already, so a counted number of moves could land elsewhere.
            auto highlighted = [menu, count] {
                for (int i = 0; i < count; ++i)
                    if (GetMenuState(menu, i, MF_BYPOSITION) & MF_HILITE) return i;
                return -1;
            };
            bool onPick = false;
            for (int moves = 0; pickPosition >= 0 && moves <= 2 * count; ++moves) {
                int before = highlighted();
                onPick = before == pickPosition;
                if (onPick) break;
                Key(VK_DOWN);
                // The menu loop runs on another thread: each move is awaited before the next.
                for (DWORD wait = GetTickCount(); highlighted() == before && GetTickCount() - wait < 2000;) Sleep(10);
            }
            Key(onPick ? VK_RETURN : VK_ESCAPE);
            m_done = true;
            return;
        }
        Sleep(30);
    }
}

void MenuWatcher::Key(BYTE key)
{
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    Sleep(60);
}
