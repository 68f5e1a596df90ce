// Splitting a path or name into its pieces at one separator character.
#pragma once
#include "platform/classlib/CArray.h"

// Empties list and fills it with the pieces of text between separators, each without separators and white
// space at its ends; empty pieces are kept, so a leading separator gives an empty first piece. With a positive
// maxCount the last piece holds the rest of the text; maxCount 1 keeps the whole text untrimmed.
// Returns the first piece, or an empty text when maxCount is 1.
CString SplitString(const wchar_t* text, CStringArray& list, wchar_t separator, int maxCount);
