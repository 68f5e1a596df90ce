// Closes or picks from the next popup menu of the process while a pane's menu loop runs on the test's thread.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// What the last watched popup menu held when it opened, item by item ("-" for separators, " (greyed)" marks greyed items).
extern std::vector<std::wstring> g_menuItems;

// Notes the items of the next popup menu, then closes it (Escape) or picks the item with the given text;
// with a screenshot path, the screen is saved there while the menu is open. Ending the watch pumps the test
// thread's messages until the menu was handled (a hold answered late under load), for at most 8 s.
class MenuWatcher {
public:
    explicit MenuWatcher(std::wstring pick = std::wstring(), std::wstring screenshot = std::wstring());
    ~MenuWatcher();
    MenuWatcher(const MenuWatcher&) = delete;
    MenuWatcher& operator=(const MenuWatcher&) = delete;

    // Whether the menu opened and was closed or its pick made.
    bool Handled() const { return m_done; }

private:
    void Watch();
    static void Key(BYTE key);

    std::wstring m_pick, m_screenshot;
    std::atomic<bool> m_stop{false}, m_done{false};
    std::thread m_thread;
};
