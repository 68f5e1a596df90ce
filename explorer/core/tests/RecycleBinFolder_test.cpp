// The recycle-bin folder tests against the profile's "RecycleBinPath", as a table of spellings of the bin and
// of the path asked about.
#include "explorer/core/RecycleBinFolder.h"

#include "explorer/core/Settings.h"

#include <gtest/gtest.h>
#include <string>

// Checks that a path is matched with the configured bin folder by the folder it means, not by its
// letters: case, slashes, dot parts, a trailing separator and short names make no difference. Each
// row sets the bin path in the shared profile settings and then asks both functions, so the
// setting must be in place before the calls.
TEST(RecycleBinFolder, TheBinFolderIsKnownHoweverEitherIsSpelled)
{
    // A bin folder with a long name, so that its short name is a spelling of it too.
    const wchar_t* longBin = L"\\Recycled Things";
    CreateDirectoryW(longBin, nullptr);
    wchar_t shortName[MAX_PATH] = L"";
    ASSERT_GT(GetShortPathNameW(longBin, shortName, MAX_PATH), 0u);
    std::wstring shortBin = shortName;
    // Drops a drive prefix such as C: so that the short spelling starts at the root like the long
    // one.
    if (shortBin.size() > 1 && shortBin[1] == L':') shortBin = shortBin.substr(2);
    // Without a tilde the short name would be no second spelling, and the last three rows would
    // prove nothing.
    ASSERT_NE(std::wstring::npos, shortBin.find(L'~'));

    struct Case {
        const wchar_t* bin;
        std::wstring path;
        BOOL theBin, inBin;
    } cases[] = {
        {L"\\RecycleBin", L"\\RecycleBin", TRUE, TRUE},
        {L"\\RecycleBin", L"\\recyclebin", TRUE, TRUE},
        {L"\\RecycleBin", L"\\RecycleBin\\", TRUE, TRUE},
        {L"\\RecycleBin", L"\\Temp\\..\\RecycleBin", TRUE, TRUE},
        {L"\\RecycleBin\\", L"\\RecycleBin", TRUE, TRUE},
        {L"\\.\\RecycleBin", L"\\RECYCLEBIN", TRUE, TRUE},
        {L"\\RecycleBin\\", L"\\RecycleBin\\Old", FALSE, TRUE},
        {L"\\RecycleBin", L"\\RecycleBinOld", FALSE, FALSE},
        {L"\\RecycleBin", L"\\Storage Card\\RecycleBin", FALSE, FALSE},
        {L"\\RecycleBin", L"\\", FALSE, FALSE},
        {L"\\RecycleBin", L"", FALSE, FALSE},
        {L"/RecycleBin", L"\\RecycleBin", TRUE, TRUE},
        {L"/RecycleBin/", L"\\RecycleBin\\Old", FALSE, TRUE},
        {L"\\RecycleBin", L"/RecycleBin/a.txt", FALSE, TRUE},
        {L"/RecycleBin", L"/RecycleBinOld", FALSE, FALSE},
        {longBin, shortBin, TRUE, TRUE},
        {shortBin.c_str(), longBin, TRUE, TRUE},
        {longBin, shortBin + L"\\a.txt", FALSE, TRUE},
    };
    ProfileSettings& p = GetProfileSettings();
    const CString saved = p.m_strRecycleBinPath;
    for (const Case& c : cases) {
        p.m_strRecycleBinPath = c.bin;
        // This function answers the opposite question, hence the negation. A folder below the bin
        // is in it but is not the bin, while RecycleBinOld merely shares its first letters and is
        // neither.
        EXPECT_EQ(!c.theBin, IsNotRecycleBinFolder(c.path.c_str())) << c.path << L" with the bin at " << c.bin;
        EXPECT_EQ(c.inBin, IsInRecycleBinFolder(c.path.c_str())) << c.path << L" with the bin at " << c.bin;
    }
    // The settings object outlives this test, so its path is put back.
    p.m_strRecycleBinPath = saved;
    RemoveDirectoryW(longBin);
}
