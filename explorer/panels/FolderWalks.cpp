// Counting and sizing what a folder holds.
#include "explorer/panels/FolderWalks.h"

#include "explorer/core/PathHelpers.h"
#include "platform/wince/DeviceFind.h"

namespace {

struct Totals {
    DWORD folders = 0;
    DWORD files = 0;
    ULONGLONG bytes = 0;
};

void Walk(const CString& folder, Totals& totals)
{
    if (folder.IsEmpty()) return;
    CString pattern = folder;
    AppendPathComponent(pattern, L"*.*");
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ++totals.folders;
            CString child = folder;
            AppendPathComponent(child, entry.cFileName);
            Walk(child, totals);
        } else {
            ++totals.files;
            totals.bytes += ((ULONGLONG)entry.nFileSizeHigh << 32) | entry.nFileSizeLow;
        }
    } while (CeFindNextFile(search, &entry));
    CeFindClose(search);
}

Totals WalkFolder(const wchar_t* folder)
{
    Totals totals;
    Walk(CString(folder), totals);
    return totals;
}

} // namespace

void GetFolderSize(const wchar_t* folder, ULONGLONG& total)
{
    total += WalkFolder(folder).bytes;
}

void CountFolderItems(const wchar_t* folder, DWORD& folders, DWORD& files)
{
    Totals totals = WalkFolder(folder);
    folders += totals.folders;
    files += totals.files;
}

void CountFolderItemsAndSize(const wchar_t* folder, DWORD& folders, DWORD& files, ULONGLONG& bytes)
{
    Totals totals = WalkFolder(folder);
    folders += totals.folders;
    files += totals.files;
    bytes += totals.bytes;
}
