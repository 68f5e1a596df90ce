// The strings of registry value data.
#include "explorer/panels/RegValueData.h"

CString StringFromData(const BYTE* data, DWORD size, BOOL* whole)
{
    const auto* chars = reinterpret_cast<const wchar_t*>(data);
    // Null data counts as no characters whatever the size says, and an odd last byte is dropped by
    // the division.
    const DWORD count = data ? size / sizeof(wchar_t) : 0;
    DWORD length = 0;
    while (length < count && chars[length] != L'\0') ++length;
    // Further terminators after the text lose nothing: "ab" followed by two nulls is whole, but
    // "ab", a null and "c" is not.
    if (whole) {
        DWORD rest = length;
        while (rest < count && chars[rest] == L'\0') ++rest;
        *whole = rest == count && size % sizeof(wchar_t) == 0;
    }
    // The length is passed because the data may have no terminator to stop at.
    return CString(chars, (int)length);
}

void StringsFromData(const BYTE* data, DWORD size, CStringArray& strings)
{
    strings.RemoveAll();
    const auto* chars = reinterpret_cast<const wchar_t*>(data);
    const DWORD count = data ? size / sizeof(wchar_t) : 0;
    // The characters a, 0, 0, b, 0, 0 give "a", "" and "b": the empty string at position 2 is
    // kept, and the one at position 5 closes the list.
    for (DWORD pos = 0; pos < count;) {
        DWORD end = pos;
        while (end < count && chars[end] != L'\0') ++end;
        // The empty string that closes the data is the list's end, not a string of it.
        if (end == pos && end + 1 == count) break;
        strings.Add(CString(chars + pos, (int)(end - pos)));
        // After an unterminated last string this is count + 1, which also ends the loop.
        pos = end + 1;
    }
}

BOOL LinesShowWhole(const CStringArray& strings, DWORD size)
{
    if (size % sizeof(wchar_t) != 0) return FALSE;
    // An empty list passes, as it has no string that a line could misrepresent.
    for (const CString& item : strings)
        if (item.IsEmpty() || item.Find(L'\r') >= 0 || item.Find(L'\n') >= 0) return FALSE;
    return TRUE;
}

BOOL SameStrings(const CStringArray& a, const CStringArray& b)
{
    // Equal counts are needed before the loop indexes both arrays. Order and letter case matter.
    if (a.GetCount() != b.GetCount()) return FALSE;
    for (int i = 0; i < a.GetCount(); ++i)
        if (a[i] != b[i]) return FALSE;
    return TRUE;
}
