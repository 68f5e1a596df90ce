// Date and time texts of the panes' Date columns and the property pages, in the locale's formats read by
// LoadFormatStrings.
#pragma once
#include "platform/classlib/CString.h"

// "N/A" for a year 0 or a time the date conversion refuses; else the locale's short date (long date when the
// profile's date switch is 0) and, unless dateOnly, ", " and the locale's time.
void FormatSystemTimeText(const SYSTEMTIME& time, BOOL dateOnly, CString& out);
// A UTC file time in local time; empty for a zero time, "N/A" when it cannot be converted.
void FormatFileTimeText(const FILETIME& time, BOOL dateOnly, CString& out);
// The last-write time of a directory entry.
void FormatFindDataTime(const WIN32_FIND_DATAW& entry, CString& out, BOOL dateOnly);
