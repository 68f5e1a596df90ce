// Removing a folder that another program's search holds open for a moment (Wine's searches refuse deletion
// while open), or whose entries were removed while another handle held them: the removal waits, within limits.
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

// Holds an entry open as a listing or a look at it does, sharing its deletion, for the given time.
std::thread HoldFor(const std::wstring& path, DWORD ms)
{
    HANDLE held = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, held);
    return std::thread([held, ms] {
        Sleep(ms);
        CloseHandle(held);
    });
}

} // namespace

// A folder another search lists, or whose entries were removed here while another handle held them (Wine keeps
// such an entry until the handle goes), is removed once they end; not waited for beyond the patience, nor when
// it holds an entry nobody removed.
TEST(FileWrappers, AFolderBeingListedIsRemovedOnceTheSearchEndsButNotWaitedForWithoutEnd)
{
    enum class Inner { None, Folder, File };
    struct Case {
        const char* what;
        DWORD listedMs;    // the folder's search, 0 for none
        Inner inner;       // an entry of the folder, held by another handle for heldMs
        DWORD heldMs;
        bool innerRemoved;  // removed here while held
        BOOL removed;
        DWORD error;
    } cases[] = {
        {"listed for 150 ms", 150, Inner::None, 0, false, TRUE, 0},
        {"listed beyond the patience", kSharedFolderPatienceMs + 1500, Inner::None, 0, false, FALSE,
         ERROR_SHARING_VIOLATION},
        {"a folder in it removed while held for 150 ms", 0, Inner::Folder, 150, true, TRUE, 0},
        {"a file in it deleted while held for 150 ms", 0, Inner::File, 150, true, TRUE, 0},
        {"a file in it deleted while held beyond the patience", 0, Inner::File, kSharedFolderPatienceMs + 1500, true,
         FALSE, ERROR_DIR_NOT_EMPTY},
        {"a file in it held, not deleted", 0, Inner::File, 150, false, FALSE, ERROR_DIR_NOT_EMPTY},
    };
    CreateDirectoryW(L"\\Temp", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(CreateDirectoryW(kFolder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        const std::wstring inner = std::wstring(kFolder) + L"\\inner";
        if (c.inner == Inner::Folder) {
            ASSERT_TRUE(CreateDirectoryW(inner.c_str(), nullptr));
        }
        if (c.inner == Inner::File) {
            HANDLE file = CreateFileW(inner.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file);
            CloseHandle(file);
        }
        std::thread holder = c.listedMs ? ListFor(c.listedMs) : HoldFor(inner, c.heldMs);
        if (c.innerRemoved) {
            EXPECT_TRUE(c.inner == Inner::Folder ? RemoveFolder(inner.c_str()) : DeleteFileItem(inner.c_str()));
        }
        EXPECT_EQ(c.removed, RemoveFolder(kFolder));
        if (!c.removed) {
            EXPECT_EQ(c.error, GetLastError());
        }
        holder.join();
        EXPECT_EQ(!c.removed, GetFileAttributesW(kFolder) != INVALID_FILE_ATTRIBUTES);
        RemoveDirectoryW(inner.c_str());
        DeleteFileW(inner.c_str());
        RemoveDirectoryW(kFolder);
    }
}
