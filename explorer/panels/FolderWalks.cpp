// Counting and sizing what a folder holds.
#include "explorer/panels/FolderWalks.h"

#include "explorer/core/PathHelpers.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

namespace {

// Adds up the folders, files and bytes below a folder for the three public functions. Walk goes
// down recursively and adds to a single Totals, which WalkFolder starts at zero. The public
// functions add the result to the caller's variables, so the caller must set those beforehand.
struct Totals {
    DWORD folders = 0;
    DWORD files = 0;
    ULONGLONG bytes = 0;
};

// leaveOut: a resolved device path whose folder is not counted, with all it holds; null counts every folder.
void Walk(const CString& folder, Totals& totals, const wchar_t* leaveOut)
{
    if (folder.IsEmpty()) return;
    CString pattern = folder;
    AppendPathComponent(pattern, L"*.*");
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(pattern, &entry);
    // A folder that cannot be searched adds nothing, and the walk goes on with its siblings.
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // An entry that CeWalkEnters turns down is counted as a file.
        if (CeWalkEnters(entry.dwFileAttributes)) {
            CString child = folder;
            AppendPathComponent(child, entry.cFileName);
            // Only children are tested, not the starting folder. The continue still moves on to
            // the next entry, as it jumps to the loop's condition.
            if (leaveOut && CeIsSameOrInsideDevicePath(CeResolveDevicePath(child.str()).c_str(), leaveOut)) continue;
            ++totals.folders;
            Walk(child, totals, leaveOut);
        } else {
            ++totals.files;
            // Widened before the shift, which a 32-bit value would not survive: high 1 and low 16
            // give 4294967312 bytes.
            totals.bytes += ((ULONGLONG)entry.nFileSizeHigh << 32) | entry.nFileSizeLow;
        }
    } while (CeFindNextFile(search, &entry));
    CeFindClose(search);
}

Totals WalkFolder(const wchar_t* folder, const wchar_t* leaveOut = nullptr)
{
    Totals totals;
    Walk(CString(folder), totals, leaveOut);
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

void CountFolderItemsAndSize(const wchar_t* folder, DWORD& folders, DWORD& files, ULONGLONG& bytes,
                             const wchar_t* leaveOut)
{
    Totals totals = WalkFolder(folder, leaveOut);
    folders += totals.folders;
    files += totals.files;
    bytes += totals.bytes;
}
