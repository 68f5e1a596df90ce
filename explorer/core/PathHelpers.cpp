// Path helpers over the device's folder searches.
#include "explorer/core/PathHelpers.h"

#include "platform/wince/DeviceFind.h"

#include <cwchar>

// Builds and takes apart path strings, and searches folders through the CeFind functions. The
// string helpers work on a CString supplied by the caller. MatchesAttributeFilter judges a single
// entry, and IsFolderEmptyFiltered applies it until one entry passes. WalkFolderEntries hands
// entries to a callback and calls itself for subfolders.
const wchar_t* FindLastChar(const wchar_t* text, wchar_t ch)
{
    return text ? wcsrchr(text, ch) : nullptr;
}

void AddTrailingBackslash(CString& path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] != L'\\') path += L'\\';
}

void RemoveTrailingBackslash(CString& path)
{
    // The length test keeps the root "\" whole.
    if (path.GetLength() > 1 && path[path.GetLength() - 1] == L'\\') path = path.Left(path.GetLength() - 1);
}

void AppendPathComponent(CString& path, const wchar_t* name)
{
    AddTrailingBackslash(path);
    if (name) path += name;
}

void GetExtension(const wchar_t* path, CString& extension)
{
    const wchar_t* dot = FindLastChar(path, L'.');
    extension = dot ? dot : L"";
}

void GetNameWithoutExtension(const wchar_t* name, const WIN32_FIND_DATAW& entry, CString& result)
{
    result = name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return;
    int dot = result.ReverseFind(L'.');
    // A dot in first place does not count, so ".profile" keeps its full name.
    if (dot > 0) result = result.Left(dot);
}

void GetParentPath(const wchar_t* path, CString& parent)
{
    // The result is emptied before path is copied, so path must not point into parent.
    parent.Empty();
    CString p = path;
    if (p.GetLength() < 3) return;
    if (p[p.GetLength() - 1] == L'\\') p = p.Left(p.GetLength() - 1);
    int last = p.ReverseFind(L'\\');
    // "\a\b\" loses its last backslash and gives "\a". For "\abc" the only backslash is at 0, so
    // the parent stays empty.
    if (last > 0) parent = p.Left(last);
}

BOOL MatchesAttributeFilter(const WIN32_FIND_DATAW& entry, const DWORD* filterMask)
{
    // A null mask counts as 0, which lets through only folders with none of the attributes tested
    // below. Each attribute needs its own bit: a hidden system file passes only if 0x80, 0x100 and
    // 0x200 are all set.
    DWORD mask = filterMask ? *filterMask : 0;
    DWORD a = entry.dwFileAttributes;
    if (!(a & FILE_ATTRIBUTE_DIRECTORY) && !(mask & eFilterFiles)) return FALSE;
    if ((a & FILE_ATTRIBUTE_SYSTEM) && !(mask & eFilterSystem)) return FALSE;
    if ((a & FILE_ATTRIBUTE_HIDDEN) && !(mask & eFilterHidden)) return FALSE;
    if ((a & CE_FILE_ATTRIBUTE_INROM) && !(mask & eFilterRom)) return FALSE;
    if (mask & eFilterReadOnly) return TRUE;
    return (a & FILE_ATTRIBUTE_READONLY) ? FALSE : TRUE;
}

int GetEntryKind(const WIN32_FIND_DATAW& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? eEntryFolder : eEntryFile;
}

BOOL IsFolderEmptyFiltered(const wchar_t* searchPattern, const DWORD* filterMask)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(searchPattern, &entry);
    // A search that cannot start counts as an empty folder.
    if (search == INVALID_HANDLE_VALUE) return TRUE;
    BOOL empty = TRUE;
    do {
        // A null filter counts every entry here, unlike in MatchesAttributeFilter.
        if (!filterMask || MatchesAttributeFilter(entry, filterMask)) {
            empty = FALSE;
            break;
        }
    } while (CeFindNextFile(search, &entry));
    CeFindClose(search);
    return empty;
}

void WalkFolderEntries(const wchar_t* folder, const wchar_t* pattern, CFolderWalkCallback* callback, BOOL recurse)
{
    if (!callback) return;
    CString search = folder;
    AppendPathComponent(search, pattern);
    WIN32_FIND_DATAW entry;
    HANDLE h = CeFindFirstFile(search, &entry);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (!callback->OnFolderEntry(entry, folder)) break;
        // Subfolders come from the same search, so one whose name does not fit the pattern is
        // neither reported nor entered.
        if (recurse && CeWalkEnters(entry.dwFileAttributes) && wcscmp(entry.cFileName, L".") != 0 &&
            wcscmp(entry.cFileName, L"..") != 0) {
            CString sub = folder;
            AppendPathComponent(sub, entry.cFileName);
            WalkFolderEntries(sub, pattern, callback, recurse);
        }
    } while (CeFindNextFile(h, &entry));
    // Each level holds its own search open while deeper ones run, and closes it even after the
    // callback stops the loop.
    CeFindClose(h);
}
