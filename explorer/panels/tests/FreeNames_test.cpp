// Free names for copies, shortcuts and new folders, against what the folder holds.
#include "explorer/panels/FreeNames.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(FreeNames, EachSeriesSkipsTheNamesTaken)
{
    TempFolder folder(L"free-names");
    // Nothing taken: the first name of each series.
    EXPECT_EQ(CString(L"Copy of a.txt"), MakeCopyName(L"a.txt", folder.Path()));
    EXPECT_EQ(CString(L"Shortcut to a.txt"), MakeShortcutName(L"\\My Documents\\a.txt", folder.Path()));
    EXPECT_EQ(CString(L"New Folder"), MakeNewFolderName(folder.Path()));

    ASSERT_TRUE(folder.AddFile(L"Copy of a.txt"));
    ASSERT_TRUE(folder.AddFile(L"Copy (2) of a.txt"));
    EXPECT_EQ(CString(L"Copy (3) of a.txt"), MakeCopyName(L"a.txt", folder.Path()));

    ASSERT_TRUE(folder.AddFile(L"Shortcut to a.txt.lnk"));
    EXPECT_EQ(CString(L"Shortcut (2) to a.txt"), MakeShortcutName(L"\\My Documents\\a.txt", folder.Path()));
    // Without ".lnk" the same name does not count as a shortcut taken.
    ASSERT_TRUE(folder.AddFile(L"Shortcut (2) to a.txt"));
    EXPECT_EQ(CString(L"Shortcut (2) to a.txt"), MakeShortcutName(L"a.txt", folder.Path()));

    // A folder takes a name as a file does; names differing only in case are the same name.
    ASSERT_TRUE(folder.AddFolder(L"New Folder"));
    ASSERT_TRUE(folder.AddFile(L"new folder (2)"));
    EXPECT_EQ(CString(L"New Folder (3)"), MakeNewFolderName(folder.Path()));
}

TEST(FreeNames, RootAndMissingFolders)
{
    // Under the root the candidate is "\New Folder", never "\\New Folder" (a network path).
    EXPECT_EQ(CString(L"New Folder"), MakeNewFolderName(L"\\"));
    EXPECT_EQ(CString(L"Copy of x"), MakeCopyName(L"x", L"\\No such folder here"));
}
