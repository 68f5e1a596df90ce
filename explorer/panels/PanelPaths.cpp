// Path splitting for the panes, the workers and the file operations.
#include "explorer/panels/PanelPaths.h"

#include "explorer/core/PathHelpers.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

// Cuts device paths at their backslashes, mostly as plain text; only the search for an existing
// folder asks the file system. The splitters that fill an output string copy the path before
// clearing it, so both arguments may be the same string. An output left empty means there was
// nothing to cut.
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

// Drops the first component: "\Card\a\b.txt" gives "\a\b.txt", and "\Card" alone gives "\".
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
    // A path ending in a backslash counts as a folder already and comes back whole, unlike in
    // GetParentFolder, where "\a\b\" gives "\a".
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
    return CeSameDevicePath(holder, f);
}

CString NearestExistingFolder(const wchar_t* path)
{
    CString folder = path ? path : L"";
    // Relative and "\\server" paths come back unchecked.
    if (folder.GetLength() < 2 || folder[0] != L'\\' || folder[1] == L'\\') return folder;
    RemoveTrailingBackslash(folder);
    // Each pass shortens the path, ending at "\" at the latest, which is accepted unchecked.
    while (folder.GetLength() > 1) {
        const DWORD attributes = CeGetFileAttributes(folder);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) break;
        CString parent;
        GetParentFolder(folder, parent);
        folder = parent.IsEmpty() ? CString(L"\\") : parent;
    }
    return folder;
}

// The extension brings its own dot; null just strips the old one.
void ReplaceExtension(CString& path, const wchar_t* extension)
{
    int dot = path.ReverseFind(L'.');
    if (dot >= 0) path = path.Left(dot);
    path += extension ? extension : L"";
}
