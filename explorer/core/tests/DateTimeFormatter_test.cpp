// The date formatter: pictures, names of the system locale, week of year, quarter, limits, invalid dates,
// and the checked OLE date conversion. Weekdays, days of the year and weeks are taken from python3's datetime.
#include "explorer/core/DateTimeFormatter.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The weekday and milliseconds stay zero. Zero means Sunday in wDayOfWeek, so an expected "Monday"
// shows that the weekday is worked out from the date and not read from this field.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0)
{
    SYSTEMTIME time = {};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

struct FormatCase {
    SYSTEMTIME time;
    const wchar_t* picture;
    const wchar_t* expected;
};

// A date that fails to convert ends this helper through ASSERT_TRUE and skips the remaining cases,
// but the calling test is not stopped by it. Callers therefore make this their last step.
void ExpectFormats(const FormatCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const FormatCase& c = cases[i];
        DATETIMEVALUE date = {};
        ASSERT_TRUE(ConvertSystemTimeToDate(c.time, date)) << c.picture;
        // A new formatter per case keeps one picture's output or date from reaching the next.
        CDateTimeFormatter formatter;
        formatter.SetDateTime(date);
        formatter.ParseFormat(c.picture);
        EXPECT_STREQ(c.expected, formatter.GetText())
            << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay << " " << c.time.wHour << ":"
            << c.time.wMinute << " '" << c.picture << "'";
    }
}

} // namespace

TEST(DateTimeFormatter, PicturesAndLiterals)
{
    // A run of one letter is one token and a change of letter ends it, so "dM" gives 5 and 3 with
    // nothing between. Case matters: "Mm" is the month 3, then the minute 7. Quotes are dropped
    // and protect letters inside them, an unclosed quote reaches to the end, and an empty pair
    // adds nothing. Runs of g are consumed without output.
    const FormatCase cases[] = {
        {Time(2007, 3, 5), L"dd'/'MM'/'yyyy", L"05/03/2007"},
        {Time(2007, 3, 5), L"yyyy. MM. dd.", L"2007. 03. 05."},
        {Time(2007, 3, 5), L"d.M.y", L"5.3.2007"},
        {Time(2007, 3, 5), L"dM", L"53"},
        {Time(2007, 3, 5), L"'dMy hmst'", L"dMy hmst"},
        {Time(2007, 3, 5), L"yyyy 'unclosed d", L"2007 unclosed d"},
        {Time(2007, 3, 5), L"''dd", L"05"},
        {Time(2007, 3, 5), L"", L""},
        {Time(2007, 3, 5), L"ggg yyyy", L" 2007"},
        {Time(2007, 3, 5), L"g", L""},
        {Time(2007, 3, 5), L"ggggggg", L""},
        {Time(2007, 3, 5, 14, 7, 9), L"yyyy-MM-dd HH:mm:ss", L"2007-03-05 14:07:09"},
        {Time(2007, 3, 5, 14, 7, 9), L"Mm", L"37"},
    };
    ExpectFormats(cases, sizeof cases / sizeof cases[0]);
}

TEST(DateTimeFormatter, TokenLengths)
{
    const SYSTEMTIME t = Time(2007, 3, 5, 9, 5, 7);
    const FormatCase cases[] = {
        {t, L"d", L"5"},       {t, L"dd", L"05"},     {t, L"ddd", L"Mon"},  {t, L"dddd", L"Monday"},
        {t, L"ddddd", L"???"}, {t, L"M", L"3"},       {t, L"MM", L"03"},    {t, L"MMM", L"Mar"},
        {t, L"MMMM", L"March"}, {t, L"MMMMM", L"???"}, {t, L"y", L"2007"}, {t, L"yy", L"07"},
        {t, L"yyy", L"???"},   {t, L"yyyy", L"2007"}, {t, L"yyyyy", L"???"}, {t, L"h", L"9"},
        {t, L"hh", L"09"},     {t, L"hhh", L"???"},   {t, L"H", L"9"},      {t, L"HH", L"09"},
        {t, L"HHH", L"???"},   {t, L"m", L"5"},       {t, L"mm", L"05"},    {t, L"mmm", L"???"},
        {t, L"s", L"7"},       {t, L"ss", L"07"},     {t, L"sss", L"???"},  {t, L"t", L"A"},
        {t, L"tt", L"AM"},     {t, L"ttt", L"???"},   {t, L"q", L"1"},      {t, L"qq", L"???"},
        {t, L"w", L"10"},      {t, L"ww", L"10"},     {t, L"www", L"???"},
    };
    ExpectFormats(cases, sizeof cases / sizeof cases[0]);
}

TEST(DateTimeFormatter, HoursAndDesignators)
{
    // On the 12-hour clock both midnight and noon are 12, told apart by AM and PM, and 13 becomes
    // 1. The 24-hour H keeps midnight as 0.
    const FormatCase cases[] = {
        {Time(2007, 3, 5, 9, 5), L"H:mm", L"9:05"},
        {Time(2007, 3, 5, 0, 30), L"hh tt", L"12 AM"},
        {Time(2007, 3, 5, 0, 30), L"H t", L"0 A"},
        {Time(2007, 3, 5, 11, 59, 59), L"h:mm:ss tt", L"11:59:59 AM"},
        {Time(2007, 3, 5, 12, 0), L"h t tt", L"12 P PM"},
        {Time(2007, 3, 5, 13, 7), L"h:m HH", L"1:7 13"},
        {Time(2007, 3, 5, 23, 59, 9), L"hh:mm:ss tt", L"11:59:09 PM"},
    };
    ExpectFormats(cases, sizeof cases / sizeof cases[0]);
}

TEST(DateTimeFormatter, NamesWeeksAndQuarters)
{
    // The names are English, so a system locale with other names fails these rows. From 2000 on
    // the weeks fit (day of year + weekday of 1 January, Sunday being 0) / 7 + 1. 2005 began on a
    // Saturday, so 1 January gives (1 + 6) / 7 + 1 = 2 and 31 December (365 + 6) / 7 + 1 = 54.
    // These are not ISO weeks.
    const FormatCase cases[] = {
        {Time(2007, 1, 1), L"ddd dddd MMM MMMM w q", L"Mon Monday Jan January 1 1"},
        {Time(2007, 1, 6), L"ddd dddd w", L"Sat Saturday 2"},
        {Time(2007, 1, 7), L"ddd dddd w", L"Sun Sunday 2"},
        {Time(2007, 12, 31), L"MMM MMMM ww q", L"Dec December 53 4"},
        {Time(2008, 3, 1), L"dddd w", L"Saturday 10"},
        {Time(2008, 12, 31), L"dddd w", L"Wednesday 53"},
        {Time(2006, 1, 1), L"dddd ww", L"Sunday 01"},
        {Time(2005, 1, 1), L"dddd ww", L"Saturday 02"},
        {Time(2005, 12, 31), L"dddd w", L"Saturday 54"},
        {Time(2000, 3, 1), L"dddd w yy", L"Wednesday 10 00"},
        {Time(2100, 3, 1), L"dddd w", L"Monday 10"},
        {Time(2012, 12, 31), L"dddd w", L"Monday 53"},
        {Time(1899, 12, 29, 6, 0), L"yyyy-MM-dd HH:mm dddd w", L"1899-12-29 06:00 Friday 53"},
        {Time(2007, 4, 1), L"q MMMM", L"2 April"},
        {Time(2007, 6, 30), L"q MMM", L"2 Jun"},
        {Time(2007, 7, 1), L"q MMMM", L"3 July"},
        {Time(2007, 9, 30), L"q MMM", L"3 Sep"},
        {Time(2007, 10, 1), L"q MMMM", L"4 October"},
        {Time(100, 1, 1), L"y yy yyyy", L"100 00 0100"},
    };
    ExpectFormats(cases, sizeof cases / sizeof cases[0]);
}

TEST(DateTimeFormatter, OutputAndLiteralLimits)
{
    // Sixty groups of five characters would make 300; the output stops at 255, which is 51 whole
    // groups.
    std::wstring years;
    std::wstring yearsText;
    for (int i = 0; i < 60; ++i) {
        years += L"yyyy-";
        yearsText += L"2007-";
    }
    // The 127-character limit holds for one literal run, quoted or not, and the excess is dropped
    // while parsing goes on: "2007" still follows the shortened dashes. In the last row two runs
    // of 100 pass whole, since a token between them starts a new run.
    struct Case {
        std::wstring picture;
        std::wstring expected;
    } cases[] = {
        {years, yearsText.substr(0, 255)},
        {L"'" + std::wstring(200, L'x') + L"'", std::wstring(127, L'x')},
        {std::wstring(200, L'-') + L"yyyy", std::wstring(127, L'-') + L"2007"},
        {std::wstring(100, L'-') + L"yyyy" + std::wstring(100, L'-'),
         std::wstring(100, L'-') + L"2007" + std::wstring(100, L'-')},
    };
    DATETIMEVALUE date = {};
    ASSERT_TRUE(ConvertSystemTimeToDate(Time(2007, 3, 5), date));
    // One formatter serves all the cases, so the full output of the first must be cleared before
    // the second picture is parsed.
    CDateTimeFormatter formatter;
    formatter.SetDateTime(date);
    for (const Case& c : cases) {
        formatter.ParseFormat(c.picture.c_str());
        EXPECT_EQ(c.expected, std::wstring(formatter.GetText())) << c.picture.size() << " characters";
    }
}

TEST(DateTimeFormatter, InvalidDateGivesMinusOneAndNoNames)
{
    DATETIMEVALUE valid = {};
    ASSERT_TRUE(ConvertSystemTimeToDate(Time(2007, 3, 5, 14, 7, 9), valid));
    DATETIMEVALUE invalid = valid;
    // The copy keeps a usable dtValue, so the -1 results can come from the status alone.
    invalid.dwStatus = 1;

    struct Case {
        const wchar_t* picture;
        const wchar_t* expected;
    } cases[] = {
        {L"d", L"-1"},     {L"dd", L"-1"},   {L"ddd", L""},     {L"dddd", L""},    {L"ddddd", L"???"},
        {L"MM", L"-1"},    {L"MMMM", L""},   {L"y", L"-1"},     {L"yy", L"-1"},    {L"yyyy", L"-001"},
        {L"h", L"-1"},     {L"HH", L"-1"},   {L"m", L"-1"},     {L"ss", L"-1"},    {L"t", L""},
        {L"tt", L""},      {L"q", L"-1"},    {L"w", L"-1"},     {L"ggg", L""},     {L"d'/'M", L"-1/-1"},
    };
    CDateTimeFormatter fresh;
    CDateTimeFormatter invalidated;
    // The valid date goes in first, so that fields left over from it would show up in the output.
    invalidated.SetDateTime(valid);
    invalidated.SetDateTime(invalid);
    for (const Case& c : cases) {
        fresh.ParseFormat(c.picture);
        EXPECT_STREQ(c.expected, fresh.GetText()) << "never set: " << c.picture;
        invalidated.ParseFormat(c.picture);
        EXPECT_STREQ(c.expected, invalidated.GetText()) << "invalid status: " << c.picture;
    }
}

TEST(DateTimeFormatter, ValidDateAfterInvalidOneFormatsAgain)
{
    DATETIMEVALUE date = {};
    ASSERT_TRUE(ConvertSystemTimeToDate(Time(2007, 3, 5), date));
    DATETIMEVALUE invalid = {};
    invalid.dwStatus = 1;
    CDateTimeFormatter formatter;
    // The reverse order of the test above: a refused date must not leave the formatter stuck on
    // -1.
    formatter.SetDateTime(invalid);
    formatter.SetDateTime(date);
    formatter.ParseFormat(L"dd");
    EXPECT_STREQ(L"05", formatter.GetText());
    formatter.ParseFormat(L"yyyy");
    EXPECT_STREQ(L"2007", formatter.GetText()) << "each picture starts from an empty output";
}

// Impossible fields are refused, not carried over: 29 February 2007 does not become 1 March. Years
// below 100 are refused too, so 7 is not read as 2007.
TEST(DateTimeFormatter, ConvertSystemTimeToDate)
{
    // OLE dates count days from 1899-12-30; before it the time of day stays a positive fraction.
    struct Case {
        SYSTEMTIME time;
        BOOL ok;
        // 06:00 on the day before the epoch is -1 with a quarter day added to its magnitude, hence
        // -1.25; plain addition would give -0.75.
        double date;
    } cases[] = {
        {Time(2007, 3, 5, 9, 5), TRUE, 39146.37847222222},
        {Time(2008, 2, 29, 23, 59, 59), TRUE, 39507.99998842592},
        {Time(1899, 12, 30), TRUE, 0.0},
        {Time(1899, 12, 29, 6, 0), TRUE, -1.25},
        {Time(100, 1, 1), TRUE, -657434.0},
        {Time(9999, 12, 31, 23, 59, 59), TRUE, 2958465.999988426},
        {Time(2007, 2, 29), FALSE, 0},
        {Time(2007, 4, 31), FALSE, 0},
        {Time(2007, 13, 1), FALSE, 0},
        {Time(2007, 3, 0), FALSE, 0},
        {Time(2007, 3, 5, 24, 0), FALSE, 0},
        {Time(2007, 3, 5, 9, 60), FALSE, 0},
        {Time(2007, 3, 5, 9, 5, 60), FALSE, 0},
        {Time(7, 3, 5), FALSE, 0},
    };
    for (const Case& c : cases) {
        DATETIMEVALUE date = {};
        // Seven is neither result, so the conversion has to write the status on success and on
        // failure.
        date.dwStatus = 7;
        BOOL ok = ConvertSystemTimeToDate(c.time, date);
        EXPECT_EQ(c.ok, ok) << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay << " " << c.time.wHour
                            << ":" << c.time.wMinute << ":" << c.time.wSecond;
        EXPECT_EQ(c.ok ? 0u : 1u, date.dwStatus);
        if (c.ok) {
            // A second is about 1.16e-5 of a day, so this tolerance notices an error far smaller
            // than one second. On failure dtValue is not checked.
            EXPECT_NEAR(c.date, date.dtValue, 1e-9) << c.time.wYear;
        }
    }
}
