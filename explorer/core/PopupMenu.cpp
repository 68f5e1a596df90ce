// A context menu from a menu resource.
#include "explorer/core/PopupMenu.h"

// Shows popup menus through TrackPopupMenu, either from a loaded menu whose pick the system posts
// to the owner, or from a caller's menu whose pick is returned and sent on.
BOOL ShowPopupMenu(HWND owner, UINT menuId, int x, int y)
{
    if (!owner || menuId == 0) return FALSE;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
    if (!menu) return FALSE;
    HMENU popup = GetSubMenu(menu, 0);
    if (popup) TrackPopupMenu(popup, 0, x, y, 0, owner, nullptr);
    // Destroying the loaded menu also destroys its submenus, so popup is not freed separately.
    DestroyMenu(menu);
    return popup != nullptr;
}

void TrackPopupCommand(HMENU popup, HWND target, const POINT& screenPoint)
{
    // With TPM_RETURNCMD the result is the picked id, or 0 when the menu is dismissed.
    const UINT command = (UINT)TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, screenPoint.x,
                                              screenPoint.y, 0, target, nullptr);
    if (command) ::SendMessageW(target, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}
