// The favourites list, rebuilt from the profile at start-up.
#include "explorer/core/Favorites.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/MainWindowIds.h"
#include "platform/classlib/CArray.h"
#include "platform/device/DevicePaths.h"

#include <shlobj.h>

namespace {

// The one list that the loader, the readers and the menu share. It is built on the first call, so
// use during start-up doesn't depend on the order in which static objects are constructed.
CArray<FavoriteItem>& Favorites()
{
    static CArray<FavoriteItem> list;
    return list;
}

void AddFolder(UINT nameId, const CString& path)
{
    FavoriteItem item;
    item.kind = 2;
    item.name = LoadResourceString(nameId);
    item.path = path;
    Favorites().Add(item);
}

// The buffer starts zeroed, so a folder the call writes nothing for comes back as an empty string.
CString SpecialFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    CeGetSpecialFolderPath(nullptr, path, csidl, FALSE);
    return path;
}

// Keeps what stands before the last backslash: \Windows\x.dll gives \Windows. A path without a
// backslash gives an empty string.
CString CoreLibraryFolder()
{
    CString path = CeGetCoreLibraryPath().c_str();
    int slash = path.ReverseFind(L'\\');
    return slash >= 0 ? path.Left(slash) : CString();
}

constexpr int kMaxFavorites = ID_FAVORITE_LAST - ID_FAVORITE_FIRST + 1;

bool IsListedKind(DWORD kind)
{
    return kind == 2 || kind == 4 || kind == 11;
}

} // namespace

void LoadFavorites()
{
    // Emptied first, so that loading again replaces the list instead of doubling it.
    Favorites().RemoveAll();
    DWORD builtIn = 1;
    CfgReadDword(builtIn, L"FavFS", 1);
    if (builtIn == 1) {
        AddFolder(IDS_FAV_MY_DOCUMENTS, SpecialFolder(CSIDL_PERSONAL));
        AddFolder(IDS_FAV_PROGRAMS, SpecialFolder(CSIDL_PROGRAMS));
        AddFolder(IDS_FAV_STARTUP, SpecialFolder(CSIDL_STARTUP));
        AddFolder(IDS_FAV_WINDOWS, CoreLibraryFolder());
    }
    // The menu's commands reach ten favourites: more are never read, so a damaged count costs nothing.
    DWORD count = 0;
    CfgReadDword(count, L"NumFavorites", 0);
    if (count > kMaxFavorites) {
        LogWarn(L"NumFavorites is %u: only the first %d stored favourites are read", count, kMaxFavorites);
        count = kMaxFavorites;
    }
    for (DWORD i = 0; i < count; ++i) {
        // The built-in folders count too: with those four and only usable stored entries, FavT0 to
        // FavT5 fill the ten places and reading stops at FavT6. Skipped entries take no place.
        if (Favorites().GetCount() >= kMaxFavorites) {
            LogWarn(L"The favourites menu is full: stored favourites from FavT%u on are ignored", i);
            break;
        }
        CString name, kindName, nameName, pathName;
        kindName.Format(L"FavT%d", i);
        nameName.Format(L"FavN%d", i);
        pathName.Format(L"FavSD%d", i);
        DWORD kind = 0;
        FavoriteItem item;
        CfgReadDword(kind, kindName, 0);
        CfgReadString(item.name, nameName, L"");
        CfgReadString(item.path, pathName, L"");
        // The path stands in for a missing name, so that the menu item has text.
        if (item.name.IsEmpty()) item.name = item.path;
        // A skipped entry leaves no gap, so a list index need not match the number in the
        // profile's keys.
        if (item.path.IsEmpty() || !IsListedKind(kind)) continue;
        item.kind = static_cast<int>(kind);
        Favorites().Add(item);
    }
}

int GetFavoriteCount()
{
    return Favorites().GetCount();
}

BOOL GetFavorite(int index, FavoriteItem& item)
{
    if (index < 0 || index >= Favorites().GetCount()) return FALSE;
    item = Favorites()[index];
    return TRUE;
}

// An item's command is kFirstFavoriteCommand plus its list index: index 2 gets 62467. A menu built
// before a reload must not be used after it, since its commands may then mean other favourites.
HMENU BuildFavoritesMenu()
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendMenuW(menu, MF_STRING | MF_GRAYED, kFavoritesEditCommand, LoadResourceString(IDS_FAVORITES_EDIT));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (int i = 0; i < Favorites().GetCount(); ++i)
        AppendMenuW(menu, MF_STRING, kFirstFavoriteCommand + i, Favorites()[i].name);
    return menu;
}
