// Date texts of the Date column in the pinned locale (en-US, UTC).
#include "explorer/core/Settings.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/TimeText.h"

#include <gtest/gtest.h>

namespace {

// Compares formatted dates with fixed en-US texts. The helper builds a file time from calendar
// parts; the weekday stays 0 because SystemTimeToFileTime ignores it.
FILETIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
    SYSTEMTIME st = {year, month, 0, day, hour, minute, 0, 0};
    FILETIME ft = {};
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

TEST(TimeText, ShortDatesAndTimesOfThePinnedLocale)
{
    LoadFormatStrings();
    // The settings are global, so the whole set is copied here and put back at the end.
    ProfileSettings saved = GetProfileSettings();
    GetProfileSettings().m_bDateFormatLong = 1;
    const struct {
        FILETIME time;
        BOOL dateOnly;
        const wchar_t* text;
    } cases[] = {
        {At(2024, 3, 5, 14, 30), TRUE, L"3/5/2024"},
        {At(2024, 3, 5, 14, 30), FALSE, L"3/5/2024, 2:30:00 PM"},
        {At(1999, 12, 31, 0, 5), FALSE, L"12/31/1999, 12:05:00 AM"},
        {FILETIME{0, 0}, TRUE, L""},
    };
    // Five past midnight reads 12:05:00 AM, and a zero file time gives an empty text.
    for (const auto& c : cases) {
        CString text;
        FormatFileTimeText(c.time, c.dateOnly, text);
        EXPECT_EQ(CString(c.text), text);
    }
    // An all-zero system time gives "N/A", unlike the zero file time above.
    SYSTEMTIME none = {};
    CString text;
    FormatSystemTimeText(none, TRUE, text);
    EXPECT_EQ(CString(L"N/A"), text);
    // 0 selects the text with weekday and month name, 1 the numeric one.
    GetProfileSettings().m_bDateFormatLong = 0;
    FormatFileTimeText(At(2024, 3, 5, 14, 30), TRUE, text);
    EXPECT_EQ(CString(L"Tuesday, March 5, 2024"), text);
    GetProfileSettings() = saved;
}

} // namespace
