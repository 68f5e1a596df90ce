// The context menus of the panes, each menu resource loaded once and kept until program exit.
#pragma once
#include <windows.h>

// The cached menu of the resource id, loading it on first use; null when the resource cannot be loaded
// (nothing is cached then).
HMENU LoadCachedMenu(UINT resourceId);
// The submenu at position of the cached menu, or null.
HMENU GetCachedSubMenu(UINT resourceId, int position);
// For each non-zero id: enabled when its flag is set, greyed otherwise. A null menu does nothing.
void EnableMenuItems(HMENU menu, BOOL enable1, BOOL enable2, BOOL enable3, BOOL enable4, UINT id1, UINT id2,
                     UINT id3, UINT id4);
// Destroys every cached menu (program exit).
void FreeCachedMenus();
// Menus in the cache.
int GetCachedMenuCount();
