// Dates read back from the texts the system's date calls write with a date picture.
#pragma once
#include <windows.h>

#include <string>

// The date that GetDateFormatW(locale, 0, date, picture) writes as text, into *date (the time of day 0); false
// when no date of years 1 to 9999 is written so. The picture's fields are those of GetDateFormatW: d and dd
// (the day), ddd and dddd (the weekday's name), M and MM (the month), MMM and MMMM (its name, genitive or
// not), y and yy (the year in its century, placed by the locale's two-digit-year window), yyy and more (the
// year), g and gg (the era), 'quoted text' ('' a quote) and any other character as itself. The date found is
// written again with the picture and taken only when it gives the text back.
bool ReadDateInPicture(const std::wstring& text, LCID locale, const std::wstring& picture, SYSTEMTIME* date);
