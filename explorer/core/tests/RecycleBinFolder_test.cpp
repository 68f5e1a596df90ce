// The recycle-bin folder test against the profile's "RecycleBinPath", as a table of cases.
#include "explorer/core/RecycleBinFolder.h"

#include "explorer/core/Settings.h"

#include <gtest/gtest.h>

TEST(RecycleBinFolder, OnlyTheBinFolderIgnoringCaseIsExcluded)
{
    struct Case {
        const wchar_t* path;
        BOOL notBin;
    } cases[] = {
        {L"\\RecycleBin", FALSE},
        {L"\\recyclebin", FALSE},
        {L"\\RECYCLEBIN", FALSE},
        {L"\\RecycleBin\\", TRUE},
        {L"\\RecycleBin\\Old", TRUE},
        {L"\\Storage Card\\RecycleBin", TRUE},
        {L"\\", TRUE},
        {L"", TRUE},
    };
    ProfileSettings& p = GetProfileSettings();
    CString saved = p.m_strRecycleBinPath;
    p.m_strRecycleBinPath = L"\\RecycleBin";
    for (const Case& c : cases) EXPECT_EQ(c.notBin, IsNotRecycleBinFolder(c.path)) << c.path;
    p.m_strRecycleBinPath = saved;
}
