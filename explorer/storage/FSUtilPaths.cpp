// CFSUtil's path tests and the one-pass wildcard matcher.
#include "explorer/storage/FSUtil.h"

#include "platform/device/DevicePaths.h"

#include <cwchar>

// "\Storage Card\DCIM\a.jpg" gives "\Storage Card", and a path without a second backslash comes
// back whole. A lone "\", an empty path or one without a leading backslash gives an empty string.
CString CFSUtil::GetRootFolder(const wchar_t* path)
{
    CString p(path);
    if (p.GetLength() <= 1 || p[0] != L'\\') return CString();
    int second = p.Find(L'\\', 1);
    return second < 0 ? p : p.Left(second);
}

BOOL CFSUtil::IsPathUnder(const wchar_t* path, const wchar_t* folder, BOOL prefix)
{
    if (!prefix) return CeSameDevicePath(path, folder);
    // Everything counts as lying under the root, so the path is not looked at.
    if (folder && !wcscmp(folder, L"\\")) return TRUE;
    return CeIsSameOrInsideDevicePath(path, folder);
}

BOOL CFSUtil::MatchWildcard(const wchar_t* name, const wchar_t* mask)
{
    const wchar_t* n = name ? name : L"";
    const wchar_t* m = mask ? mask : L"";
    for (;;) {
        // Once either text runs out, the match holds only if both have: "a.jpg" against "*.jpg"
        // skips the "a", then pairs ".jpg" to both ends.
        if (!*n || !*m) return !*n && !*m;
        if (*m == L'?' || *m == *n) {
            ++m;
            ++n;
        } else if (*m == L'*') {
            ++m;
            if (!*m) return TRUE;
            while (*n && (*m == L'?' || *n != *m)) ++n;
        } else if (CompareStringOrdinal(m, 1, n, 1, TRUE) == CSTR_EQUAL) {  // every letter's case folded
            ++m;
            ++n;
        } else {
            return FALSE;
        }
    }
}
