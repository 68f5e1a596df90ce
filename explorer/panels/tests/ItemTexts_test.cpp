// Path strings, size texts and storage-type texts of the panes.
#include "explorer/panels/ItemTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemTexts, DirectChildrenAreFoundWithoutRegardToCase)
{
    // \ab\x begins with the text \a, but the next character is no separator, so it is no child of
    // \a. The root needs care of its own, since it already ends in the separator that other
    // folders lack.
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
        BOOL child;
    } cases[] = {
        {L"\\a\\b", L"\\a", TRUE},
        {L"\\a\\b\\c", L"\\a", FALSE},
        {L"\\a", L"\\", TRUE},
        {L"\\a\\b", L"\\", FALSE},
        {L"\\My Documents\\x.txt", L"\\my documents", TRUE},
        {L"\\MY DOCUMENTS\\x.txt", L"\\My Documents", TRUE},
        {L"\\ab\\x", L"\\a", FALSE},
        {L"\\a", L"\\a", FALSE},
        {L"name", L"\\", FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(c.child, IsDirectChildOf(c.path, c.folder)) << c.path << L" in " << c.folder;
    // The same path with a trailing separator is accepted by one function and refused by the
    // other, so they are not interchangeable.
    EXPECT_TRUE(IsDirectChildOfFolder(L"\\a\\b\\", L"\\a"));
    EXPECT_FALSE(IsDirectChildOf(L"\\a\\b\\", L"\\a"));
}

TEST(ItemTexts, PathStrings)
{
    const struct {
        const wchar_t* in;
        const wchar_t* normalized;
    } paths[] = {{L"/", L"\\"}, {L"\\a\\", L"\\a"}, {L"/a/b/", L"\\a\\b"}, {L"\\", L"\\"}};
    // Slashes become backslashes and a trailing one is dropped, except where it is the whole path:
    // the root must not turn into an empty string.
    for (const auto& c : paths) {
        CString p = c.in;
        NormalizePath(p);
        EXPECT_EQ(CString(c.normalized), p) << c.in;
    }
    EXPECT_EQ(CString(L"b.txt"), GetFileNamePart(L"\\a\\b.txt"));
    EXPECT_EQ(CString(L""), GetFileNamePart(L"\\a\\"));
    EXPECT_EQ(CString(L"plain"), GetFileNamePart(L"plain"));
    // The dot in the folder name a.b must survive; only the extension of the last part is cut.
    EXPECT_EQ(CString(L"\\a.b\\c"), StripExtension(L"\\a.b\\c.txt"));
    EXPECT_EQ(CString(L"noext"), StripExtension(L"noext"));
    CString name = L"a\\b/c:d*e?f\"g<h>i|j'k\tl";
    StripInvalidNameChars(name);
    EXPECT_EQ(CString(L"abcdefghij'kl"), name);
}

TEST(ItemTexts, NamesThatWouldLeaveTheirFolderAreBad)
{
    // Only one or two dots alone have a meaning as a path, so "..." is an ordinary name.
    for (const wchar_t* bad : {L"", L".", L"..", L"x\\y", L"..\\y", L"a/b", L"\\"}) EXPECT_TRUE(IsBadItemName(bad)) << bad;
    for (const wchar_t* good : {L"New Folder", L"a.b", L"...", L"x;y[1]", L"  spaced"}) EXPECT_FALSE(IsBadItemName(good)) << good;
}

TEST(ItemTexts, FileSizesHaveTwoDecimalsCutNotRounded)
{
    // 100 / 1024 is 0.0976, cut to 0.09 where rounding would give 0.10. The 4.50 GB value is
    // computed in 64 bits from left to right: 3 GB halved, then tripled.
    const struct {
        ULONGLONG bytes;
        const wchar_t* text;
    } cases[] = {
        {1536, L"1.50 KB"},
        {100, L"0.09 KB"},
        {1024, L"1.00 KB"},
        {1048577, L"1.00 MB"},
        {3ull * 1024 * 1024 * 1024 / 2 * 3, L"4.50 GB"},
        {5ull << 30, L"5.00 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(CString(c.text), FormatFileSize(c.bytes)) << c.bytes;
}

TEST(ItemTexts, FoldersOutsideVolumesAreFileFolders)
{
    EXPECT_EQ(CString(L"File folder"), GetStorageTypeName(L"\\Temp"));
    EXPECT_FALSE(IsNetworkVolumeRoot(L"\\Temp"));
}

} // namespace
