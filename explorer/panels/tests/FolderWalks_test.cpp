// Folder sizes and counts through the device's folder search: hidden and read-only entries count, "." and
// ".." never do, and totals past 4 GB keep their high part.
#include "explorer/panels/FolderWalks.h"

#include "TempFolder.h"
#include "platform/device/DevicePaths.h"

#include <gtest/gtest.h>

TEST(FolderWalks, CountsAndSizesAtEveryDepth)
{
    // The start folder itself is never counted: hidden, hidden\deeper and archived make 3 folders,
    // and the four files hold 1000 + 200 + 30 + 4 = 1234 bytes.
    TempFolder folder(L"folder-walks");
    ASSERT_TRUE(folder.AddFolder(L"hidden\\deeper"));
    ASSERT_TRUE(folder.AddFolder(L"archived"));
    ASSERT_TRUE(folder.AddFile(L"top.bin", 1000));
    ASSERT_TRUE(folder.AddFile(L"hidden\\inner.bin", 200, FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(folder.AddFile(L"hidden\\deeper\\ro.bin", 30, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(folder.AddFile(L"archived\\a.bin", 4));
    ASSERT_TRUE(SetFileAttributesW(folder / L"hidden", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
    ASSERT_TRUE(SetFileAttributesW(folder / L"archived", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY));

    ULONGLONG total = 5;  // added to what the caller passes
    GetFolderSize(folder.Path(), total);
    EXPECT_EQ(5u + 1234u, total);

    // The counts start above zero because the walk adds to what it is given: 1 + 3 folders and 2 +
    // 4 files. A walk that reset its outputs would give 3 and 4 and fail here.
    DWORD folders = 1, files = 2;
    CountFolderItems(folder.Path(), folders, files);
    EXPECT_EQ(1u + 3u, folders);
    EXPECT_EQ(2u + 4u, files);

    folders = files = 0;
    ULONGLONG bytes = 0;
    CountFolderItemsAndSize(folder.Path(), folders, files, bytes);
    EXPECT_EQ(3u, folders);
    EXPECT_EQ(4u, files);
    EXPECT_EQ(1234u, bytes);
}

TEST(FolderWalks, AFolderLeftOutIsNotCountedWithAllItHolds)
{
    TempFolder folder(L"folder-walks-leave-out");
    ASSERT_TRUE(folder.AddFolder(L"Bin\\item"));
    ASSERT_TRUE(folder.AddFolder(L"kept"));
    ASSERT_TRUE(folder.AddFile(L"top.bin", 10));
    ASSERT_TRUE(folder.AddFile(L"kept\\k.bin", 20));
    ASSERT_TRUE(folder.AddFile(L"Bin\\b.bin", 300));
    ASSERT_TRUE(folder.AddFile(L"Bin\\item\\i.bin", 4000));
    // The folder left out is named in another letter case, as a stored setting may spell it.
    const std::wstring bin = CeResolveDevicePath((folder.Path() + L"\\bIN").str());
    // Leaving out Bin drops the folder itself, its subfolder item and the 300 + 4000 bytes below
    // it. What remains is the folder kept plus top.bin and k.bin, so 10 + 20 = 30 bytes.
    DWORD folders = 0, files = 0;
    ULONGLONG bytes = 0;
    CountFolderItemsAndSize(folder.Path(), folders, files, bytes, bin.c_str());
    EXPECT_EQ(1u, folders);
    EXPECT_EQ(2u, files);
    EXPECT_EQ(30u, bytes);
}

TEST(FolderWalks, TotalsPastFourGigabytesDoNotWrap)
{
    TempFolder folder(L"folder-walks-big");
    // One file of 3221225472 bytes still fits in 32 bits, but the two together make 6442450951. A
    // total kept in 32 bits would come out as 2147483655.
    const ULONGLONG three = 3ull << 30;
    ASSERT_TRUE(folder.AddFile(L"one.img", three));
    ASSERT_TRUE(folder.AddFolder(L"sub"));
    ASSERT_TRUE(folder.AddFile(L"sub\\two.img", three + 7));
    ULONGLONG total = 0;
    GetFolderSize(folder.Path(), total);
    EXPECT_EQ(2 * three + 7, total);
    DWORD folders = 0, files = 0;
    ULONGLONG bytes = 0;
    CountFolderItemsAndSize(folder.Path(), folders, files, bytes);
    EXPECT_EQ(2 * three + 7, bytes);
}

TEST(FolderWalks, MissingOrEmptyFoldersAddNothing)
{
    TempFolder folder(L"folder-walks-empty");
    // The paths are an existing folder with nothing in it, a folder that does not exist and an
    // empty string. The total must keep its 9, so a failed search may not clear or set it.
    for (const wchar_t* path : {folder.Path().GetString(), L"\\No such folder", L""}) {
        ULONGLONG total = 9;
        DWORD folders = 0, files = 0;
        GetFolderSize(path, total);
        CountFolderItems(path, folders, files);
        EXPECT_EQ(9u, total);
        EXPECT_EQ(0u, folders + files);
    }
}
