// The popup menu helper: its refusals, and a tracked menu that a timer closes.
#include "explorer/core/PopupMenu.h"

#include "explorer/resources/ExplorerIds.h"

#include <gtest/gtest.h>

namespace {

// Opens a real popup menu with nobody at the keyboard. CloseMenu is a timer procedure that runs
// inside the menu's own message loop: it stops the timer that fired, then ends the menu, so the
// ShowPopupMenu call under test can return.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    EndMenu();
}

} // namespace

TEST(PopupMenu, RefusesWithoutOwnerIdOrMenu)
{
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
    EXPECT_FALSE(ShowPopupMenu(nullptr, 1, 0, 0)) << "no owner";
    EXPECT_FALSE(ShowPopupMenu(owner, 0, 0, 0)) << "no id";
    EXPECT_FALSE(ShowPopupMenu(owner, 60000, 0, 0)) << "no such menu";
    DestroyWindow(owner);
}

TEST(PopupMenu, TracksTheFirstSubmenuOfALoadedMenu)
{
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
    SetForegroundWindow(owner);
    // Must be set before the call below, which is held up while the menu is tracked. Without a
    // window the system picks the timer's id, the one CloseMenu gets and kills.
    SetTimer(nullptr, 0, 200, CloseMenu);
    EXPECT_TRUE(ShowPopupMenu(owner, IDR_MAINFRAME, 5, 5));
    DestroyWindow(owner);
}
