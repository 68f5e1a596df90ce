// How the typed-column list compares two cell texts of a column.
#pragma once
#include <windows.h>

// The type of a list column; it decides how a tap on the column's header sorts the rows.
enum ColumnType : int {
    eColumnText = 0,
    eColumnInteger = 1,
    eColumnSize = 2,
    eColumnDate = 3,
    eColumnDecimal = 4,
};

// The byte count a size text stands for: a number with an optional fraction ("1.50") and an optional unit
// "K"/"KB", "M"/"MB" or "G"/"GB" (any case, blanks allowed before it); a bare number counts bytes.
double ParseSizeText(const wchar_t* text);

// The order of two cells of a column, as the list sorts ascending: below 0 when a goes first, 0 when equal.
// Text, date and decimal columns put the smaller value first; integer and size columns the greater.
// Dates are read in the user's locale, date part only; a text that is no date sorts before every date.
int CompareCellTexts(int columnType, const wchar_t* a, const wchar_t* b);
