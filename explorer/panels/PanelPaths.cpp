// Path splitting for the panes, the workers and the file operations.
#include "explorer/panels/PanelPaths.h"

#include "explorer/core/PathHelpers.h"

void GetLastPathComponent(const wchar_t* path, CString& out)
{
    CString p(path);
    out.Empty();
    if (p.IsEmpty()) return;
    if (p == L"\\") {
        out = L"\\";
        return;
    }
    RemoveTrailingBackslash(p);
    int last = p.ReverseFind(L'\\');
    if (last >= 0) out = p.Mid(last + 1);
}

void GetPathInVolume(const wchar_t* path, CString& out)
{
    CString p(path);
    out.Empty();
    if (p.IsEmpty() || p[0] != L'\\') return;
    int second = p.Find(L'\\', 1);
    out = second < 0 ? CString(L"\\") : p.Mid(second);
}

void GetFolderOfPath(const wchar_t* path, CString& out)
{
    CString p(path);
    out.Empty();
    if (p.IsEmpty()) return;
    if (p[p.GetLength() - 1] == L'\\') {
        out = p;
        return;
    }
    int last = p.ReverseFind(L'\\');
    if (last == 0)
        out = L"\\";
    else if (last > 0)
        out = p.Left(last);
}

void GetParentFolder(const wchar_t* path, CString& out)
{
    CString p(path);
    out.Empty();
    if (p.GetLength() < 2) return;
    RemoveTrailingBackslash(p);
    int last = p.ReverseFind(L'\\');
    if (last < 0)
        out = p;
    else
        out = last == 0 ? CString(L"\\") : p.Left(last);
}

BOOL IsInFolder(const wchar_t* path, const wchar_t* folder)
{
    CString holder, f(folder);
    GetFolderOfPath(path, holder);
    RemoveTrailingBackslash(f);
    return holder.CompareNoCase(f) == 0;
}

CString ResolvedPath(const wchar_t* path)
{
    // Only a device path (from the root) is resolved; anything else would be taken from the current folder.
    if (!path || path[0] != L'\\' || path[1] == L'\\') return CString(path);
    wchar_t full[MAX_PATH], resolved[MAX_PATH];
    DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
    if (!length || length >= MAX_PATH) return CString(path);
    // It gets the current drive in front; the device's paths have none.
    const wchar_t* start = full[1] == L':' ? full + 2 : full;
    // Only a path with a "~" can hold a short name; the others cost no look at the file system.
    if (!wcschr(start, L'~')) return CString(start);
    length = GetLongPathNameW(start, resolved, MAX_PATH);
    return CString(length && length < MAX_PATH ? resolved : start);
}

void ReplaceExtension(CString& path, const wchar_t* extension)
{
    int dot = path.ReverseFind(L'.');
    if (dot >= 0) path = path.Left(dot);
    path += extension ? extension : L"";
}
