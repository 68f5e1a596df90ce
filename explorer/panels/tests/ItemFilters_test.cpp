// Visibility filters and item kinds of directory entries, and the edit permissions of one item.
#include "explorer/core/ClipboardStore.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/EditPermissions.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/panels/ItemFilters.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// The other fields stay zero, so a filter sees just the name and attributes given. The name with
// its terminator must fit cFileName, since wcscpy checks no length.
WIN32_FIND_DATAW Entry(const wchar_t* name, DWORD attributes)
{
    WIN32_FIND_DATAW entry = {};
    entry.dwFileAttributes = attributes;
    wcscpy(entry.cFileName, name);
    return entry;
}

// The settings are one shared object that the tests write to. The whole of it is saved before a
// test and put back afterwards, so an option switched off cannot leak into the next test.
class ItemFilters : public ::testing::Test {
protected:
    void SetUp() override { m_saved = GetProfileSettings(); }
    void TearDown() override { GetProfileSettings() = m_saved; }
    ProfileSettings m_saved;
};

TEST_F(ItemFilters, ListShowOptionsHideTheirEntries)
{
    const DWORD kDir = FILE_ATTRIBUTE_DIRECTORY, kRom = CE_FILE_ATTRIBUTE_INROM;
    const struct {
        const char* what;
        // A pointer to member lets a row name the option it tests, and the loop switches exactly
        // that one off.
        DWORD ProfileSettings::*option;
        DWORD attributes;
    } cases[] = {
        {"folders", &ProfileSettings::m_bListShowFolders, kDir},
        {"system", &ProfileSettings::m_bListShowSystem, FILE_ATTRIBUTE_SYSTEM},
        {"hidden", &ProfileSettings::m_bListShowHidden, FILE_ATTRIBUTE_HIDDEN},
        {"hidden folder", &ProfileSettings::m_bListShowHidden, FILE_ATTRIBUTE_HIDDEN | kDir},
        {"in ROM", &ProfileSettings::m_bListShowInRom, kRom},
        {"read-only", &ProfileSettings::m_bListShowRO, FILE_ATTRIBUTE_READONLY},
    };
    for (const auto& c : cases) {
        // Starting again from the saved settings keeps one option off at a time. The hidden folder
        // row depends on this: folders are shown there, so only the hidden option can be what
        // hides it.
        GetProfileSettings() = m_saved;
        EXPECT_TRUE(IsVisibleInList(Entry(L"x", c.attributes))) << c.what << " shown by default";
        GetProfileSettings().*c.option = 0;
        EXPECT_FALSE(IsVisibleInList(Entry(L"x", c.attributes))) << c.what << " hidden when off";
        EXPECT_TRUE(IsVisibleInList(Entry(L"x", FILE_ATTRIBUTE_ARCHIVE))) << c.what << " leaves plain files";
    }
}

TEST_F(ItemFilters, TreeShowsZipFilesWhateverTheirAttributes)
{
    // With files and hidden entries both off, the hidden a.ZIP would fail either check, so it
    // shows only if the archive option is asked first. The plain folder passes because it is
    // neither a file nor hidden.
    GetProfileSettings().m_bTreeShowFiles = 0;
    GetProfileSettings().m_bTreeShowHidden = 0;
    GetProfileSettings().m_bTreeShowZipFolder = 1;
    EXPECT_TRUE(IsVisibleInTree(Entry(L"a.ZIP", FILE_ATTRIBUTE_HIDDEN)));
    EXPECT_FALSE(IsVisibleInTree(Entry(L"a.txt", 0)));
    EXPECT_FALSE(IsVisibleInTree(Entry(L"dir", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)));
    EXPECT_TRUE(IsVisibleInTree(Entry(L"dir", FILE_ATTRIBUTE_DIRECTORY)));
}

TEST_F(ItemFilters, KindsFollowTheExtension)
{
    // The class is 0 without an extension, 2 for .zip in any letter case and 1 for another
    // extension; the last extension decides, so archive.zip.bak is 1. The class ignores
    // attributes, but the kind does not: folder.zip is class 2 and still a folder.
    const struct {
        const wchar_t* name;
        DWORD attributes;
        int extensionClass;
        ItemKind kind;
    } cases[] = {
        {L"archive.ZIP", 0, 2, eItemZip},
        {L"archive.zip.bak", 0, 1, eItemFile},
        {L"noext", 0, 0, eItemFile},
        {L"folder.zip", FILE_ATTRIBUTE_DIRECTORY, 2, eItemFolder},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.extensionClass, GetExtensionClass(c.name)) << c.name;
        EXPECT_EQ(c.kind, GetItemKindFromFindData(Entry(c.name, c.attributes))) << c.name;
    }
    // A FILETIME lists its low half first. The earlier time has the larger low half (5 against 1),
    // so comparing low halves first would turn the order round.
    FILETIME early = {5, 1}, late = {1, 2};
    EXPECT_EQ(-1, CompareFileTime64(early, late));
    EXPECT_EQ(1, CompareFileTime64(late, early));
    EXPECT_EQ(0, CompareFileTime64(late, late));
}

TEST(EditPermissions, FixedFoldersAndReadOnlyItemsCannotBeChanged)
{
    CreateDirectoryW(L"\\Temp", nullptr);
    const wchar_t* plain = L"\\Temp\\perm-plain.txt";
    const wchar_t* locked = L"\\Temp\\perm-locked.txt";
    for (const wchar_t* path : {plain, locked}) {
        // CREATE_ALWAYS fails on a read-only file, which an interrupted run may have left behind.
        // The result is not checked because the file is normally absent here.
        CeSetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
        HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, f);
        CloseHandle(f);
    }
    ASSERT_TRUE(CeSetFileAttributes(locked, FILE_ATTRIBUTE_READONLY));
    const struct {
        const wchar_t* path;
        BOOL copy, modify;
    } cases[] = {
        {L"\\", FALSE, FALSE},           {L"\\windows", FALSE, FALSE}, {L"\\PROGRAM FILES", TRUE, FALSE},
        {plain, TRUE, TRUE},             {locked, TRUE, FALSE},        {L"\\Temp", TRUE, TRUE},
    };
    // UpdateEditPermissionsForPath takes just a path, and its results are read back through this
    // object, so the store has to exist before the first update.
    CClipboardStore store;
    for (const auto& c : cases) {
        EXPECT_EQ(c.copy, CanCopyItem(c.path)) << c.path;
        EXPECT_EQ(c.modify, CanModifyItem(c.path)) << c.path;
        UpdateEditPermissionsForPath(c.path);
        EXPECT_EQ(c.copy, store.m_bCanCopy) << c.path;
        EXPECT_EQ(c.modify, store.m_bCanCut) << c.path;
        EXPECT_EQ(c.modify, store.m_bCanDelete) << c.path;
    }
    EXPECT_FALSE(IsModifiableFile(locked));
    EXPECT_TRUE(IsModifiableFile(plain));
    EXPECT_TRUE(FileExists(plain));
    EXPECT_FALSE(FileExists(L"\\Temp\\perm-missing.txt"));
    // The file was created and closed without a write, so 0 is its true size; -1 is kept for a
    // file that is missing.
    EXPECT_EQ(0, GetFileSize32(plain));
    EXPECT_EQ(-1, GetFileSize32(L"\\Temp\\perm-missing.txt"));
    // The read-only mark is taken off first, so that it cannot stop the deletion.
    CeSetFileAttributes(locked, FILE_ATTRIBUTE_NORMAL);
    DeleteFileItem(locked);
    DeleteFileItem(plain);
}

} // namespace
