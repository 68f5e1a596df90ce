// Date and time texts through the explorer's date formatter.
#include "explorer/panels/TimeText.h"

#include "explorer/core/DateTimeFormatter.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/ItemTexts.h"

// Turns system times, file times and directory entries into display text. The three functions form
// a chain, entry to file time to system time, and the last builds a format picture from the
// locale's formats and lets the formatter fill it in.
void FormatSystemTimeText(const SYSTEMTIME& time, BOOL dateOnly, CString& out)
{
    DATETIMEVALUE date = {};
    if (time.wYear == 0 || !ConvertSystemTimeToDate(time, date)) {
        out = GetNotAvailableText();
        return;
    }
    CString picture = GetProfileSettings().m_bDateFormatLong ? GetLocaleShortDateFormat() : GetLocaleLongDateFormat();
    if (!dateOnly) {
        picture += L", ";
        picture += GetLocaleTimeFormat();
    }
    CDateTimeFormatter formatter;
    formatter.SetDateTime(date);
    formatter.ParseFormat(picture);
    out = formatter.GetText();
}

void FormatFileTimeText(const FILETIME& time, BOOL dateOnly, CString& out)
{
    // Emptied first so that a zero time clears whatever a reused string held.
    out.Empty();
    if (time.dwLowDateTime == 0 && time.dwHighDateTime == 0) return;
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &st)) {
        out = GetNotAvailableText();
        return;
    }
    FormatSystemTimeText(st, dateOnly, out);
}

// Here dateOnly comes after the output string, unlike in the other two functions.
void FormatFindDataTime(const WIN32_FIND_DATAW& entry, CString& out, BOOL dateOnly)
{
    FormatFileTimeText(entry.ftLastWriteTime, dateOnly, out);
}
