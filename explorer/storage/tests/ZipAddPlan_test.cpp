// Proposed archive names and the checks made before an archive is written.
#include "explorer/storage/ZipAddPlan.h"
#include "explorer/storage/tests/ZipHostTools.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace zip_test;

namespace {

// Checks the planning step that comes before an archive is written: the name proposed for it, the
// entries a folder yields, and the refusals. A CZipAddPlan is built with the path of the archive
// to come, filled by AddFile and AddFolder, and then asked by Check whether it may be written.
// Because the plan knows its own archive, a folder walk can leave that file out, while adding the
// same file by hand is refused. The tests work on real files, since paths are compared in whatever
// spelling, letter case or short form they arrive.
TEST(ZipAddPlan, ProposedNames)
{
    struct Case {
        const wchar_t* what;
        const wchar_t* source;
        BOOL folder;
        const wchar_t* proposal;
    } cases[] = {
        {L"file", L"report.txt", FALSE, L"report.zip"},
        {L"archive itself", L"x.zip", FALSE, L"x (2).zip"},
        {L"archive in capitals", L"X.ZIP", FALSE, L"X (2).zip"},
        {L"folder with a dot", L"v1.2", TRUE, L"v1.2.zip"},
        {L"file without extension", L"README", FALSE, L"README.zip"},
        {L"the root", L"\\", TRUE, L"Archive.zip"},
        {L"nothing", L"", TRUE, L"Archive.zip"},
    };
    // A file loses its extension and a folder keeps its dot, so report.txt gives report.zip but
    // the folder v1.2 gives v1.2.zip. A source that already ends in .zip would be proposed as its
    // own target, hence "x (2).zip".
    for (const Case& c : cases) EXPECT_STREQ(c.proposal, ProposeArchiveName(c.source, c.folder)) << c.what;
    EXPECT_STREQ(L"\\My Documents", ZipFolderOf(L"\\My Documents\\report.txt"));
    // The folder of a path directly below the root keeps its backslash, and the join at the root
    // adds no second one. The two functions therefore fit together: "\" and "Data.zip" give
    // "\Data.zip".
    EXPECT_STREQ(L"\\", ZipFolderOf(L"\\Data"));
    EXPECT_STREQ(L"Data", ZipNameOf(L"\\Data"));
    EXPECT_STREQ(L"\\Data.zip", ZipJoinPath(L"\\", L"Data.zip"));
    EXPECT_STREQ(L"\\a\\b", ZipJoinPath(L"\\a", L"b"));
}

TEST(ZipAddPlan, EntriesOfAFolderLeaveTheArchiveOut)
{
    std::wstring folder = FreshFolder(L"PlanFolder") + L"\\Data";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\Sub").c_str(), nullptr);
    WriteFileBytes(folder + L"\\a.txt", "12345", 1709633731);
    WriteFileBytes(folder + L"\\Sub\\b.txt", "123");
    // The archive to be written already exists inside the folder being added; the walk must pass
    // over it, or the archive would take in its own old content.
    WriteFileBytes(folder + L"\\Data.zip", "old archive");
    CZipAddPlan plan((folder + L"\\Data.zip").c_str());
    plan.AddFolder(folder.c_str(), L"");
    std::vector<std::wstring> names;
    for (const ZipPlanItem& item : plan.GetItems()) names.push_back(item.entryName.GetString());
    // The order of the walk is not part of the check. Sorting is by character code, which puts
    // "Data\Sub\" before "Data\a.txt" because 'S' is less than 'a'.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"Data\\", L"Data\\Sub\\", L"Data\\Sub\\b.txt", L"Data\\a.txt"}), names);
    // Folder entries are items but not files: the four items hold two files, and their sizes are 5
    // + 3 = 8 bytes. The 11 bytes of Data.zip are not counted.
    EXPECT_EQ(2, plan.GetFileCount());
    EXPECT_EQ(8u, plan.GetTotalBytes());
    // Each file carries what the walk found of it, for the writer.
    for (const ZipPlanItem& item : plan.GetItems()) {
        if (item.entryName != L"Data\\a.txt") continue;
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExW(item.source, GetFileExInfoStandard, &data));
        EXPECT_EQ(5u, item.facts.nFileSizeLow);
        EXPECT_EQ(data.dwFileAttributes, item.facts.dwFileAttributes);
        EXPECT_EQ(0, CompareFileTime(&data.ftLastWriteTime, &item.facts.ftLastWriteTime));
    }
    EXPECT_EQ(eZipPlanOk, plan.Check());
}

TEST(ZipAddPlan, RefusalsBeforeWriting)
{
    std::wstring folder = FreshFolder(L"PlanChecks");
    WriteFileBytes(folder + L"\\x.zip", "an archive");
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    // However either path is spelled.
    for (const wchar_t* spelled : {L"\\X.ZIP", L"\\.\\x.zip", L"\\sub\\..\\x.zip", L"\\..\\PlanChecks\\x.zip"}) {
        CZipAddPlan itself((folder + spelled).c_str());
        itself.AddFile(L"x.zip", (folder + L"\\sub\\..\\.\\x.zip").c_str());
        EXPECT_EQ(eZipPlanIntoItself, itself.Check()) << std::wstring(spelled).c_str();
        CZipAddPlan inside((folder + spelled).c_str());
        inside.AddFolder((folder + L"\\sub\\..").c_str(), L"");
        // The count is 0 because the folder holds just x.zip and the empty "sub" at this point.
        // The files made further down must stay after this loop, or they would be counted here.
        EXPECT_EQ(0, inside.GetFileCount()) << "left out of its folder";
    }

    // Another case of a letter outside ASCII names the same archive and folder, as the file system folds it.
    CreateDirectoryW((folder + L"\\\u00e4rger").c_str(), nullptr);
    WriteFileBytes(folder + L"\\\u00e4rger\\M\u00fcll.zip", "an archive");
    CZipAddPlan folded((folder + L"\\\u00c4RGER\\M\u00dcLL.ZIP").c_str());
    folded.AddFile(L"m.zip", (folder + L"\\\u00e4rger\\M\u00fcll.zip").c_str());
    EXPECT_EQ(eZipPlanIntoItself, folded.Check());
    CZipAddPlan foldedInside((folder + L"\\\u00c4RGER\\M\u00dcLL.ZIP").c_str());
    foldedInside.AddFolder((folder + L"\\\u00e4rger").c_str(), L"");
    EXPECT_EQ(0, foldedInside.GetFileCount()) << "left out of its folder";

    // A short name of the archive is its long one.
    std::wstring longName = folder + L"\\archive with a long name.zip";
    WriteFileBytes(longName, "an archive");
    wchar_t shortName[MAX_PATH];
    ASSERT_NE(0u, GetShortPathNameW(longName.c_str(), shortName, MAX_PATH));
    // A path without '~' has no shortened part, and the check below would then compare the long
    // path with itself.
    ASSERT_NE(nullptr, wcschr(shortName, L'~')) << shortName;
    CZipAddPlan shortly(shortName);
    shortly.AddFile(L"a.zip", longName.c_str());
    EXPECT_EQ(eZipPlanIntoItself, shortly.Check());

    CZipAddPlan named((folder + L"\\named.zip").c_str());
    named.AddFile(L"x.zip", (folder + L"\\x.zip").c_str());
    // 260 characters is the longest entry name accepted. One source file can stand behind several
    // entries, so x.zip serves for each name here.
    named.AddFile(std::wstring(260, L'n').c_str(), (folder + L"\\x.zip").c_str());
    EXPECT_EQ(eZipPlanOk, named.Check()) << "260 characters";
    named.AddFile((std::wstring(260, L'o') + L"1").c_str(), (folder + L"\\x.zip").c_str());
    named.AddFile((std::wstring(260, L'p') + L"2").c_str(), (folder + L"\\x.zip").c_str());
    EXPECT_EQ(eZipPlanNameTooLong, named.Check());
    // Both names of 261 characters are too long; GetLongName keeps the one added first, with its
    // last character intact.
    EXPECT_EQ(std::wstring(260, L'o') + L"1", named.GetLongName().GetString()) << "the first one is named";

    CZipAddPlan many((folder + L"\\many.zip").c_str());
    // 65536 entries are one more than the 16-bit count in a ZIP end record can hold (65535). They
    // share one source file, so nothing else has to be made on disk.
    for (int i = 0; i < 65536; ++i) many.AddFile(std::to_wstring(i).c_str(), (folder + L"\\x.zip").c_str());
    EXPECT_EQ(eZipPlanTooMany, many.Check());

    std::wstring huge = folder + L"\\huge.bin";
    HANDLE file = CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    LARGE_INTEGER size;
    // 0xFFFFFFA0 is 96 bytes short of 4 GB. With an 8-character name the local header takes 30 + 8
    // bytes, the directory record 46 + 8 and the end record 22, together 114, so the whole passes
    // the limit although the data does not.
    size.QuadPart = 0xFFFFFFA0ll;
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    // Moving the file pointer and setting the end there gives the file its size without writing 4
    // GB of data.
    SetEndOfFile(file);
    CloseHandle(file);
    CZipAddPlan large((folder + L"\\large.zip").c_str());
    large.AddFile(L"huge.bin", huge.c_str());
    EXPECT_EQ(eZipPlanTooLarge, large.Check()) << "the data fits 4 GB, its records do not";
    DeleteFileW(huge.c_str());
}

}  // namespace
