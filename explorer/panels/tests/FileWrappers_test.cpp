// Removing a folder that another program's search holds open for a moment (Wine's searches refuse deletion
// while open): the removal waits for the search, within limits.
#include "explorer/panels/FileWrappers.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

const wchar_t kFolder[] = L"\\Temp\\fw-listed";

// Holds a search open in the folder for the given time, on a thread of its own.
std::thread ListFor(DWORD ms)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((std::wstring(kFolder) + L"\\*").c_str(), &data);
    EXPECT_NE(INVALID_HANDLE_VALUE, search);
    return std::thread([search, ms] {
        Sleep(ms);
        FindClose(search);
    });
}

} // namespace

TEST(FileWrappers, AFolderBeingListedIsRemovedOnceTheSearchEndsButNotWaitedForWithoutEnd)
{
    struct Case {
        const char* what;
        DWORD listedMs;
        BOOL removed;
    } cases[] = {{"listed for 150 ms", 150, TRUE}, {"listed beyond the patience", kSharedFolderPatienceMs + 1500, FALSE}};
    CreateDirectoryW(L"\\Temp", nullptr);
    for (const Case& c : cases) {
        ASSERT_TRUE(CreateDirectoryW(kFolder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) << c.what;
        std::thread search = ListFor(c.listedMs);
        EXPECT_EQ(c.removed, RemoveFolder(kFolder)) << c.what;
        if (!c.removed) {
            EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError()) << c.what;
        }
        search.join();
        EXPECT_EQ(!c.removed, GetFileAttributesW(kFolder) != INVALID_FILE_ATTRIBUTES) << c.what;
        RemoveDirectoryW(kFolder);
    }
}
