// Folder searches: no dot entries, storage-card folders marked at the root only.
#include "platform/wince/DeviceFind.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Drives one search from first match to close and keeps the attributes under each name. A failed
// first call gives an empty map, so a search that failed and one that matched nothing look the
// same here; the tests call CeFindFirstFile directly where the error matters.
std::map<std::wstring, DWORD> List(const wchar_t* pattern)
{
    std::map<std::wstring, DWORD> found;
    WIN32_FIND_DATAW data;
    HANDLE h = CeFindFirstFile(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) return found;
    // The first call has already filled data, so the body must run once before CeFindNextFile
    // overwrites it.
    do {
        found[data.cFileName] = data.dwFileAttributes;
    } while (CeFindNextFile(h, &data));
    CeFindClose(h);
    return found;
}

} // namespace

TEST(DeviceFind, RootListsCardsWithCardAttributesAndNoDotEntries)
{
    auto root = List(L"\\*");
    ASSERT_TRUE(root.count(L"Storage Card"));
    EXPECT_EQ(CE_FILE_ATTRIBUTE_STORAGE_CARD, root[L"Storage Card"] & CE_FILE_ATTRIBUTE_STORAGE_CARD);
    // Indexing a map with a missing name inserts a zero, which would satisfy the attribute check
    // below, so the entry's presence is asserted first.
    ASSERT_TRUE(root.count(L"Temp"));
    EXPECT_EQ(0u, root[L"Temp"] & FILE_ATTRIBUTE_TEMPORARY);
    EXPECT_FALSE(root.count(L"."));
    EXPECT_FALSE(root.count(L".."));
    // Asking for attributes by path must agree with what the search reported, for the card and for
    // the ordinary folder.
    EXPECT_EQ(CE_FILE_ATTRIBUTE_STORAGE_CARD, CeGetFileAttributes(L"\\Storage Card") & CE_FILE_ATTRIBUTE_STORAGE_CARD);
    EXPECT_EQ(0u, CeGetFileAttributes(L"\\Temp") & FILE_ATTRIBUTE_TEMPORARY);
}

TEST(DeviceFind, SubfoldersHaveNoDotEntriesAndEmptyFolderFindsNothing)
{
    // Results are not checked because a folder left by an earlier run makes the call fail
    // harmlessly, and CREATE_ALWAYS replaces an old file.
    CreateDirectoryW(L"\\Temp\\find", nullptr);
    CreateDirectoryW(L"\\Temp\\find\\Storage Card", nullptr);
    CloseHandle(CreateFileW(L"\\Temp\\find\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    auto sub = List(L"\\Temp\\find\\*");
    // The file and the folder make two; "." and ".." would make it four.
    ASSERT_EQ(2u, sub.size());
    EXPECT_TRUE(sub.count(L"a.txt"));
    EXPECT_EQ(0u, sub[L"Storage Card"] & FILE_ATTRIBUTE_TEMPORARY) << "only root folders are cards";

    CreateDirectoryW(L"\\Temp\\find-empty", nullptr);
    WIN32_FIND_DATAW data;
    // A desktop search of an empty folder still finds "."; with dot entries dropped nothing
    // remains, so already the first call fails, with the code that normally ends a search.
    EXPECT_EQ(INVALID_HANDLE_VALUE, CeFindFirstFile(L"\\Temp\\find-empty\\*", &data));
    EXPECT_EQ((DWORD)ERROR_NO_MORE_FILES, GetLastError());
    EXPECT_EQ(INVALID_HANDLE_VALUE, CeFindFirstFile(nullptr, &data));
}

// A folder being searched can be renamed and removed by another program meanwhile: Wine's own search holds
// the folder open without delete sharing, which made those fail with a sharing violation. The search goes on
// with what the folder held; a single name is still found, and a search of a file or a missing folder finds
// nothing.
TEST(DeviceFind, AFolderBeingSearchedCanBeRenamedAndRemoved)
{
    CreateDirectoryW(L"\\Temp\\searched", nullptr);
    for (const wchar_t* name : {L"\\Temp\\searched\\one.txt", L"\\Temp\\searched\\two.txt"})
        CloseHandle(CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(L"\\Temp\\searched\\*", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    std::wstring names = data.cFileName;
    // One name has been read and the other is still due, so the rename falls in the middle of the
    // search.
    EXPECT_TRUE(MoveFileW(L"\\Temp\\searched", L"\\Temp\\searched2")) << "renamed: error " << GetLastError();
    while (CeFindNextFile(search, &data)) names += std::wstring(L",") + data.cFileName;
    // Shows that the loop stopped at the regular end and not because the folder had moved.
    EXPECT_EQ((DWORD)ERROR_NO_MORE_FILES, GetLastError());
    EXPECT_TRUE(CeFindClose(search));
    // The order of names within a folder is not fixed, so both orders pass.
    EXPECT_TRUE(names == L"one.txt,two.txt" || names == L"two.txt,one.txt") << testing::PrintToString(names);

    search = CeFindFirstFile(L"\\Temp\\searched2\\*.txt", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    // RemoveDirectoryW takes only empty folders, so both files go first, while the search is still
    // open.
    for (const wchar_t* name : {L"\\Temp\\searched2\\one.txt", L"\\Temp\\searched2\\two.txt"})
        EXPECT_TRUE(DeleteFileW(name)) << GetLastError();
    EXPECT_TRUE(RemoveDirectoryW(L"\\Temp\\searched2")) << "removed: error " << GetLastError();
    EXPECT_TRUE(CeFindClose(search));
    // Windows may keep a removed folder's name until the last handle to it closes, so this is
    // checked after CeFindClose.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\Temp\\searched2")) << "gone once the search ended";

    CloseHandle(CreateFileW(L"\\Temp\\single.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    search = CeFindFirstFile(L"\\Temp\\single.txt", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    EXPECT_STREQ(L"single.txt", data.cFileName);
    CeFindClose(search);
    EXPECT_EQ(INVALID_HANDLE_VALUE, CeFindFirstFile(L"\\Temp\\single.txt\\*", &data));
    EXPECT_EQ(INVALID_HANDLE_VALUE, CeFindFirstFile(L"\\Temp\\no such folder\\*", &data));
    DeleteFileW(L"\\Temp\\single.txt");
}
