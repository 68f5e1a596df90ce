// The strings of registry value data as the list shows and edits them: every string the data holds, and
// whether the editors can show it whole.
#pragma once
#include "platform/classlib/CArray.h"

#include <windows.h>

// REG_SZ and REG_EXPAND_SZ data up to its first terminator, or all of it when it has none. `whole`, when
// given, is FALSE when the text shown is not all the data holds (characters after the terminator, or an odd
// byte at the end).
CString StringFromData(const BYTE* data, DWORD size, BOOL* whole = nullptr);

// Every string of REG_MULTI_SZ data, empty ones included: the data is a run of strings, each ended by a null
// character, and the empty string after the last one ends the list. The list ends at the data's end; a last
// string without its terminator is kept. Writing the strings back (each with its terminator, then one more)
// gives the same bytes for data that ends with its list terminator.
void StringsFromData(const BYTE* data, DWORD size, CStringArray& strings);

// TRUE when the multi-string editor shows the strings as they are: one a line, so none may be empty or hold
// a line break, and the data has no odd byte at its end.
BOOL LinesShowWhole(const CStringArray& strings, DWORD size);

BOOL SameStrings(const CStringArray& a, const CStringArray& b);
