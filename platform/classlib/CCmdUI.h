// Command update: before a popup opens (and when the menu bar is redrawn) each item or button is offered to
// the frame's OnCmdMsg with code CN_UPDATE_COMMAND_UI and a CCmdUI, whose handler may grey, check or
// rename it. Items no handler touches keep their state.
#pragma once
#include <windows.h>

// OnCmdMsg code of the update pass; extra is the CCmdUI*.
constexpr int CN_UPDATE_COMMAND_UI = -1;

class CCmdUI {
public:
    UINT m_nID = 0;
    // A popup item (menu and position) or a menu-bar button (the bar's toolbar and command id).
    HMENU m_pMenu = nullptr;
    UINT m_nIndex = 0;
    HWND m_toolbar = nullptr;

    void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1);
    // Menu items only.
    void SetText(const wchar_t* text);
};
