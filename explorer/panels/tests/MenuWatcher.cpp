// The popup-menu watcher of the pane tests.
#include "explorer/panels/tests/MenuWatcher.h"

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
    m_stop = true;
    m_thread.join();
}

void MenuWatcher::Watch()
{
    DWORD start = GetTickCount();
    while (!m_stop && GetTickCount() - start < 8000) {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (popup && IsWindowVisible(popup)) {
            Sleep(100);
            if (!m_screenshot.empty()) testing_support::CaptureWindowToPng(nullptr, m_screenshot);
            auto menu = (HMENU)SendMessageW(popup, MN_GETHMENU, 0, 0);
            // Down moves over separators, so the pick is counted in items that can be highlighted.
            int pickIndex = -1, selectable = 0;
            for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
                wchar_t text[128] = {};
                GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
                UINT state = GetMenuState(menu, i, MF_BYPOSITION);
                std::wstring item = (state & MF_SEPARATOR) ? L"-" : text;
                if ((state & MF_GRAYED) && !(state & MF_SEPARATOR)) item += L" (greyed)";
                if (!m_pick.empty() && m_pick == text) pickIndex = selectable;
                if (!(state & MF_SEPARATOR)) ++selectable;
                g_menuItems.push_back(item);
            }
            if (pickIndex >= 0) {
                for (int i = 0; i <= pickIndex; ++i) Key(VK_DOWN);
                Key(VK_RETURN);
            } else {
                Key(VK_ESCAPE);
            }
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
