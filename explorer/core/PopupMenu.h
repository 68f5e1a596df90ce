// A context menu from a menu resource.
#pragma once
#include <windows.h>

// Loads the menu resource menuId of the program and tracks its first submenu at (x, y) in screen coordinates
// for owner, then destroys it. FALSE without an owner or id, or when the menu or its submenu is missing.
BOOL ShowPopupMenu(HWND owner, UINT menuId, int x, int y);

// Tracks the popup at the screen point for target and sends target the picked command, if any.
void TrackPopupCommand(HMENU popup, HWND target, const POINT& screenPoint);
