// Splitting a path or name into its pieces at one separator character.
#include "explorer/core/SplitString.h"

namespace {

CString TrimPiece(const CString& piece, wchar_t separator)
{
    int first = 0, end = piece.GetLength();
    while (first < end && piece[first] == separator) ++first;
    while (end > first && piece[end - 1] == separator) --end;
    CString trimmed = piece.Mid(first, end - first);
    return trimmed.Trim();
}

} // namespace

CString SplitString(const wchar_t* text, CStringArray& list, wchar_t separator, int maxCount)
{
    list.RemoveAll();
    CString rest = text;
    if (maxCount == 1) {
        list.Add(rest);
        return CString();
    }
    // The loop adds a piece only when it meets a separator, so the last piece needs one after it.
    // Text that ends in one already gets no second, which would add an empty piece.
    if (!rest.IsEmpty() && rest[rest.GetLength() - 1] != separator) rest += separator;

    int start = 0;
    for (int next = rest.Find(separator); next >= 0; next = rest.Find(separator, start)) {
        list.Add(TrimPiece(rest.Mid(start, next - start), separator));
        start = next + 1;
        // With maxCount 2, "a\b\c" gives "a" and then "b\c"; TrimPiece takes off the separator
        // appended above.
        if (maxCount > 0 && list.GetSize() == maxCount - 1) {
            if (start < rest.GetLength()) list.Add(TrimPiece(rest.Mid(start), separator));
            break;
        }
    }
    // Empty text never enters the loop; one empty piece is added so that list[0] exists.
    if (list.IsEmpty()) list.Add(TrimPiece(rest, separator));
    return list[0];
}
