// The menu cache: pairs of menu and resource id in load order.
#include "explorer/core/MenuCache.h"

#include <vector>

namespace {

// Keeps loaded menus in a list that is searched from the front by resource id and filled on a
// miss. The cache owns the handles: callers must not destroy a menu or submenu they get, nor use
// it after FreeCachedMenus.
struct CachedMenu {
    HMENU menu;
    UINT id;
};

std::vector<CachedMenu>& Cache()
{
    static std::vector<CachedMenu> cache;
    return cache;
}

} // namespace

HMENU LoadCachedMenu(UINT resourceId)
{
    for (const CachedMenu& entry : Cache())
        if (entry.id == resourceId) return entry.menu;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    // A failed load leaves no entry, so the next call tries again.
    if (!menu) return nullptr;
    Cache().push_back({menu, resourceId});
    return menu;
}

HMENU GetCachedSubMenu(UINT resourceId, int position)
{
    HMENU menu = LoadCachedMenu(resourceId);
    return menu ? GetSubMenu(menu, position) : nullptr;
}

void EnableMenuItems(HMENU menu, BOOL enable1, BOOL enable2, BOOL enable3, BOOL enable4, UINT id1, UINT id2,
                     UINT id3, UINT id4)
{
    if (!menu) return;
    const struct {
        UINT id;
        BOOL enable;
    } items[] = {{id1, enable1}, {id2, enable2}, {id3, enable3}, {id4, enable4}};
    for (const auto& item : items)
        if (item.id) EnableMenuItem(menu, item.id, MF_BYCOMMAND | (item.enable ? MF_ENABLED : MF_GRAYED));
}

void FreeCachedMenus()
{
    for (const CachedMenu& entry : Cache()) DestroyMenu(entry.menu);
    // Emptied so that no destroyed handle can be found; a later request loads the menu anew.
    Cache().clear();
}

int GetCachedMenuCount()
{
    return static_cast<int>(Cache().size());
}
