// File-system wrappers: existence, attributes, sizes, moves and deletes through the device's calls.
#include "explorer/panels/FileWrappers.h"

#include "explorer/panels/ItemFilters.h"
#include "platform/shell/ShellExecute.h"
#include "platform/wince/DeviceDiskSpace.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

BOOL FileExists(const wchar_t* path)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(path, &entry);
    if (search == INVALID_HANDLE_VALUE) return FALSE;
    // An unclosed search would leak its handle and could keep the folder from being removed.
    CeFindClose(search);
    return TRUE;
}

BOOL IsFolder(const wchar_t* path)
{
    DWORD attributes = CeGetFileAttributes(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsNotInRom(const wchar_t* path)
{
    DWORD attributes = CeGetFileAttributes(path);
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & CE_FILE_ATTRIBUTE_INROM);
}

BOOL IsModifiableFile(const wchar_t* path)
{
    DWORD attributes = CeGetFileAttributes(path);
    // An unreadable path, such as a name not yet in use, counts as modifiable; TRUE does not prove
    // that the file exists.
    if (attributes == INVALID_FILE_ATTRIBUTES) return TRUE;
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) return FALSE;
    return !(attributes & CE_FILE_ATTRIBUTE_INROM);
}

BOOL FolderHasNoVisibleEntries(const wchar_t* pattern, BOOL filter)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(pattern, &entry);
    // A search that fails for any reason counts as "nothing there".
    if (search == INVALID_HANDLE_VALUE) return TRUE;
    BOOL none = TRUE;
    do {
        // One matching entry settles the answer. The break still leads to CeFindClose; a return
        // here would leak the search.
        if (!filter || IsVisibleInTree(entry)) {
            none = FALSE;
            break;
        }
    } while (CeFindNextFile(search, &entry));
    CeFindClose(search);
    return none;
}

BOOL ShellOpenFile(const wchar_t* path)
{
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // Asks the shell for the process handle, which this function then has to close.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = path;
    info.nShow = SW_SHOW;
    info.hInstApp = GetModuleHandleW(nullptr);
    if (!CeShellExecuteEx(&info)) return FALSE;
    // The handle can be null even on success, for instance when no new process was started.
    // Closing it does not end the process.
    if (info.hProcess) CloseHandle(info.hProcess);
    return TRUE;
}

BOOL GetFileSize64(const wchar_t* path, ULONGLONG* size)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // On failure *size is left as it was, so callers must test the result or preset the value.
    if (!path || !GetFileAttributesExW(CeHostPath(path).c_str(), GetFileExInfoStandard, &data)) return FALSE;
    *size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    return TRUE;
}

int GetFileSize32(const wchar_t* path)
{
    ULONGLONG size = 0;
    // Only the low half survives the cast: a file of 5 GB (5368709120 bytes) comes back as
    // 1073741824.
    return GetFileSize64(path, &size) ? (int)(DWORD)size : -1;
}

BOOL MoveFileItem(const wchar_t* from, const wchar_t* to)
{
    return CeMoveFile(from, to);
}

BOOL DeleteFileItem(const wchar_t* path)
{
    return CeDeleteFile(path);
}

BOOL RemoveFolder(const wchar_t* path)
{
    return CeRemoveDirectory(path);
}

ULONGLONG GetFreeDiskSpace(const wchar_t* path)
{
    ULARGE_INTEGER free = {}, total = {}, totalFree = {};
    // The first value is what the caller may use, which quotas can make smaller than the volume's
    // free space. A full volume also gives 0, like a failure.
    return CeGetDiskFreeSpaceEx(path, &free, &total, &totalFree) ? free.QuadPart : 0;
}
