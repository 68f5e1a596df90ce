// CFSUtil::EnumFS: the file-system folder walker.
#include "explorer/storage/FSUtil.h"

#include "explorer/core/AppLog.h"
#include "platform/wince/DeviceFind.h"

namespace {

// Walks a folder depth first and hands each entry matching the mask to the caller's sink. EnumFS
// refuses a null sink, then starts Walk, which calls itself for subfolders after the sink has seen
// the folder's own entry. A FALSE from the sink ends the walk at every level; EnumFS still returns
// TRUE then.
bool IsDotName(const wchar_t* name)
{
    return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

// FALSE when the sink stopped the walk.
BOOL Walk(const CString& folder, const wchar_t* mask, CFSEnumSink* sink, BOOL recursive)
{
    CString pattern = folder;
    if (pattern.IsEmpty() || pattern[pattern.GetLength() - 1] != L'\\') pattern += L"\\";
    pattern += mask;
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(pattern, &entry);
    // A search that cannot start counts as an empty folder, so the levels above carry on with
    // their next entry.
    if (search == INVALID_HANDLE_VALUE) return TRUE;
    BOOL go = TRUE;
    do {
        if (!sink->EnumItemFS(&entry, folder)) {
            go = FALSE;
            // Leaves the loop rather than returning, so that this level's search handle still
            // reaches CeFindClose.
            break;
        }
        if (recursive && CeWalkEnters(entry.dwFileAttributes) && !IsDotName(entry.cFileName)) {
            CString sub = folder;
            if (sub.IsEmpty() || sub[sub.GetLength() - 1] != L'\\') sub += L"\\";
            if (!Walk(sub + entry.cFileName, mask, sink, recursive)) {
                go = FALSE;
                break;
            }
        }
    } while (CeFindNextFile(search, &entry));
    CeFindClose(search);
    return go;
}

} // namespace

BOOL CFSUtil::EnumFS(const wchar_t* folder, const wchar_t* mask, CFSEnumSink* sink, BOOL recursive)
{
    if (!sink) {
        LogWarn(L"  pEnumFS is NULL, exiting...");
        return FALSE;
    }
    Walk(folder, mask, sink, recursive);
    return TRUE;
}
