// The favourites that the header bar's "Navigate" button offers: four built-in device folders and those
// stored in the current profile ("FavFS", "NumFavorites", "FavT%d", "FavN%d", "FavSD%d"), read only.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

struct FavoriteItem {
    int kind = 0;  // 2 folder, 4 file, 11 registry key
    CString name;  // the menu text
    CString path;
    int reserved1 = 0;
    int reserved2 = 0;
};

// First command of a favourite's menu item (62465 + index); "Edit..." is the one before.
constexpr UINT kFavoritesEditCommand = 62464;
constexpr UINT kFirstFavoriteCommand = 62465;

// Rebuilds the list from the profile: at most the ten favourites the menu's commands reach, built-in ones
// first; the stored ones beyond are logged and ignored.
void LoadFavorites();
int GetFavoriteCount();
// Copies favourite index into item; FALSE for an index outside the list.
BOOL GetFavorite(int index, FavoriteItem& item);
// A new popup menu: "Edit..." greyed, a separator, then one item per favourite. The caller destroys it.
HMENU BuildFavoritesMenu();
