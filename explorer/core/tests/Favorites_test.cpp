// The favourites list from the profile, the favourites menu and the menu cache.
#include "explorer/core/CfgAccess.h"
#include "explorer/core/Favorites.h"
#include "explorer/core/MenuCache.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/resources/MainWindowIds.h"
#include "platform/wince/DeviceRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The tests write a favourites list into the profile's registry key, load it, and check both the
// loaded list and the menu built from it; the last test covers the cache of resource menus. Store
// fills the key from Stored entries, LoadFavorites reads it, and the getters and the menu builder
// work from what was loaded, so the favourites tests keep to that order. The loaded list and the
// menu cache are shared by the whole process, so each test sets up its own starting state.
struct Stored {
    DWORD kind;
    const wchar_t* name;
    const wchar_t* path;
};

// Drops the whole profile key first, so a longer list stored by an earlier test leaves no FavN or
// FavSD values behind.
void Store(DWORD builtIn, const std::vector<Stored>& favourites)
{
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, GetProfileKeyPath());
    CfgWriteDword(L"FavFS", builtIn);
    CfgWriteDword(L"NumFavorites", static_cast<DWORD>(favourites.size()));
    for (size_t i = 0; i < favourites.size(); ++i) {
        CString kind, name, path;
        kind.Format(L"FavT%d", static_cast<int>(i));
        name.Format(L"FavN%d", static_cast<int>(i));
        path.Format(L"FavSD%d", static_cast<int>(i));
        CfgWriteDword(kind, favourites[i].kind);
        // A null name leaves the FavN value absent altogether; the first test expects such a
        // favourite to be listed under its path.
        if (favourites[i].name) CfgWriteString(name, favourites[i].name);
        CfgWriteString(path, favourites[i].path);
    }
}

std::vector<std::wstring> MenuTexts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // The buffer is zeroed because a separator has no text; it then reads as an empty string,
        // which the expected lists write as L"".
        wchar_t text[64] = {};
        GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

} // namespace

TEST(Favorites, BuiltInFoldersThenTheStoredOnesThatQualify)
{
    // Four built-in folders and five stored entries give 7 and not 9: the entry of kind 9 and the
    // one with an empty path are left out, while kinds 2, 4 and 11 stay.
    Store(1, {{2, L"Temp", L"\\Temp"}, {4, nullptr, L"\\Temp\\a.txt"}, {9, L"Root", L"\\Root"},
              {11, L"Key", L"Software\\Kessrow"}, {2, L"Empty", L""}});
    LoadFavorites();
    ASSERT_EQ(7, GetFavoriteCount());
    const wchar_t* names[] = {L"My Documents", L"Programs", L"Startup", L"Windows", L"Temp", L"\\Temp\\a.txt", L"Key"};
    const wchar_t* paths[] = {L"\\My Documents", L"\\Windows\\Start Menu\\Programs", L"\\Windows\\StartUp",
                              L"\\Windows", L"\\Temp", L"\\Temp\\a.txt", L"Software\\Kessrow"};
    for (int i = 0; i < 7; ++i) {
        FavoriteItem item;
        ASSERT_TRUE(GetFavorite(i, item));
        EXPECT_EQ(CString(names[i]), item.name) << i;
        EXPECT_EQ(CString(paths[i]), item.path) << i;
    }
    FavoriteItem item;
    EXPECT_FALSE(GetFavorite(7, item)) << "an index at the count";
    EXPECT_FALSE(GetFavorite(-1, item));

    HMENU menu = BuildFavoritesMenu();
    ASSERT_NE(nullptr, menu);
    const std::vector<std::wstring> expected = {L"Edit...", L"", L"My Documents", L"Programs", L"Startup",
                                                L"Windows", L"Temp", L"\\Temp\\a.txt", L"Key"};
    EXPECT_EQ(expected, MenuTexts(menu));
    EXPECT_TRUE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
    // Edit and the separator take positions 0 and 1, so position 6 is list index 4, the first
    // stored favourite after the four built-in ones.
    EXPECT_EQ(kFirstFavoriteCommand + 4, GetMenuItemID(menu, 6));
    DestroyMenu(menu);
}

TEST(Favorites, TheListHoldsTheTenFavouritesTheMenuCanOpenWhateverTheStoredCount)
{
    std::vector<Stored> stored;
    std::vector<std::wstring> paths;
    // All paths are in place before the next loop takes their c_str pointers; a vector that grew
    // afterwards could move the strings and leave those pointers dangling.
    for (int i = 0; i < 12; ++i) paths.push_back(L"\\Temp\\f" + std::to_wstring(i));
    for (const std::wstring& path : paths) stored.push_back({2, nullptr, path.c_str()});
    struct Case {
        const char* what;
        DWORD builtIn;
        DWORD count;
        int listed;
        int firstStored;  // the index of the first stored favourite in the list
    } cases[] = {
        {"twelve stored", 0, 12, 10, 0},
        {"twelve stored after the built-in four", 1, 12, 10, 4},
        {"a damaged count", 0, 4000000000u, 10, 0},
        {"the largest count", 1, 0xFFFFFFFFu, 10, 4},
    };
    for (const Case& c : cases) {
        Store(c.builtIn, stored);
        // Replaces the count that Store wrote, so in the last two cases the profile claims
        // billions of favourites while only twelve exist.
        CfgWriteDword(L"NumFavorites", c.count);
        // The time limit shows that loading does not walk through the claimed count. The unsigned
        // difference stays right even if the tick counter wraps.
        const DWORD start = GetTickCount();
        LoadFavorites();
        EXPECT_LT(GetTickCount() - start, 1000u) << c.what;
        ASSERT_EQ(c.listed, GetFavoriteCount()) << c.what;
        // With the built-in four, list positions 4 to 9 must hold stored paths 0 to 5, so only six
        // of the twelve fit.
        for (int i = c.firstStored; i < c.listed; ++i) {
            FavoriteItem item;
            ASSERT_TRUE(GetFavorite(i, item)) << c.what;
            EXPECT_EQ(CString(paths[i - c.firstStored].c_str()), item.path) << c.what << ": " << i;
        }
        HMENU menu = BuildFavoritesMenu();
        EXPECT_EQ((UINT)ID_FAVORITE_LAST, GetMenuItemID(menu, GetMenuItemCount(menu) - 1))
            << c.what << ": the last item is the last command the menu handles";
        DestroyMenu(menu);
    }
}

TEST(Favorites, WithoutBuiltInsAndStoredOnesOnlyEditRemains)
{
    Store(0, {});
    LoadFavorites();
    EXPECT_EQ(0, GetFavoriteCount());
    HMENU menu = BuildFavoritesMenu();
    const std::vector<std::wstring> expected = {L"Edit...", L""};
    EXPECT_EQ(expected, MenuTexts(menu));
    DestroyMenu(menu);
}

TEST(MenuCache, LoadsEachMenuOnceAndFreesThemAll)
{
    // Another test may have filled the shared cache, and the counts below start from an empty one.
    FreeCachedMenus();
    HMENU first = LoadCachedMenu(128);
    ASSERT_NE(nullptr, first) << "the frame's menu";
    EXPECT_EQ(first, LoadCachedMenu(128)) << "asked again, the same menu";
    EXPECT_EQ(1, GetCachedMenuCount());
    EXPECT_EQ(GetSubMenu(first, 1), GetCachedSubMenu(128, 1));
    EXPECT_EQ(nullptr, LoadCachedMenu(9999)) << "a missing resource";
    EXPECT_EQ(nullptr, GetCachedSubMenu(9999, 0));
    EXPECT_EQ(1, GetCachedMenuCount()) << "nothing cached for it";

    HMENU edit = GetCachedSubMenu(128, 1);
    // Flags and ids pair up by position: 32960 is enabled and 32961 grayed. The third id is 0, and
    // the pair after it must still take effect, so 32962 is grayed.
    EnableMenuItems(edit, TRUE, FALSE, TRUE, FALSE, 32960, 32961, 0, 32962);
    EXPECT_FALSE(GetMenuState(edit, 32960, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(edit, 32961, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(edit, 32962, MF_BYCOMMAND) & MF_GRAYED);
    // There is nothing to compare here; the check is that a null menu does not bring the call
    // down.
    EnableMenuItems(nullptr, TRUE, TRUE, TRUE, TRUE, 1, 2, 3, 4);

    FreeCachedMenus();
    EXPECT_EQ(0, GetCachedMenuCount());
    EXPECT_FALSE(IsMenu(first)) << "destroyed at exit";
}
