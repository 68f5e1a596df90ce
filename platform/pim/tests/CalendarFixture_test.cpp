// The calendar store's fixture lines and restriction texts.
#include "platform/pim/CalendarFixture.h"
#include "platform/pim/CalendarLog.h"

#include "platform/pim/CivilDate.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// Goes through the civil date code and not the system's own conversion, so years far from the
// present can be written too. The weekday is left 0. A date that cannot be converted would come
// back as 0, which is itself a valid OLE date (30 December 1899), so pass real dates.
double Ole(int y, int m, int d, int h = 0, int mi = 0)
{
    SYSTEMTIME t = {WORD(y), WORD(m), 0, WORD(d), WORD(h), WORD(mi), 0, 0};
    double date = 0;
    CivilTimeToOleDate(t, &date);
    return date;
}

// A null picture with DATE_SHORTDATE makes the system write the locale's own short date, so the
// restriction test does not depend on one order of day, month and year.
std::wstring ShortDate(int y, int m, int d)
{
    SYSTEMTIME t = {WORD(y), WORD(m), 0, WORD(d), 0, 0, 0, 0};
    wchar_t text[64] = {};
    GetDateFormatW(0, DATE_SHORTDATE, &t, nullptr, text, 64);
    return text;
}

TEST(CalendarFixture, ReadsAppointmentsRecurrencesAndFailures)
{
    // Two of the lines give no appointment: "not a date" has five fields but no readable start,
    // and the last one before "fail folder" has four fields, the location missing. The literal is
    // split after \x9c because b and e are hex digits and would otherwise be taken into the
    // escape.
    const CalendarFixture f = ParseCalendarFixture(
        "# comment\n"
        "2026-12-15 09:30\t2026-12-15 10:00\t0\tDentist\tMain St\n"
        "2026-12-16 00:00\t2026-12-17 00:00\t1\tHoliday\t\tweekly 3\r\n"
        "not a date\tx\t0\ty\tz\n"
        "2026-12-18 10:00\t2026-12-18 11:00\t0\t\xc3\x9c" "ben\n"
        "fail folder\n");
    ASSERT_EQ(f.appointments.size(), 2u);
    EXPECT_DOUBLE_EQ(f.appointments[0].start, Ole(2026, 12, 15, 9, 30));
    EXPECT_EQ(f.appointments[0].subject, L"Dentist");
    EXPECT_EQ(f.appointments[0].location, L"Main St");
    EXPECT_FALSE(f.appointments[0].allDay);
    EXPECT_TRUE(f.appointments[1].allDay);
    // Two tabs in a row give an empty location, and the recurrence after them is still read as the
    // sixth field. This line ends in CR LF, so the CR must not stay attached to "weekly 3".
    EXPECT_EQ(f.appointments[1].location, L"");
    // Weeks are held as days: "weekly 3" becomes 3 occurrences 7 days apart.
    EXPECT_EQ(f.appointments[1].everyDays, 7);
    EXPECT_EQ(f.appointments[1].occurrences, 3);
    EXPECT_TRUE(f.failFolder);
    EXPECT_FALSE(f.failLogon);
    EXPECT_FALSE(f.failItems);
}

TEST(CalendarFixture, MissingFileIsAnEmptyCalendar)
{
    const CalendarFixture f = ReadCalendarFixture(L"\\Temp\\no-such-calendar.txt");
    EXPECT_TRUE(f.appointments.empty());
    EXPECT_FALSE(f.failLogon);
}

// A calendar another program writes while sharing it for reading is read; its last line, when it has no line end
// yet, may be cut short ("Room 4" written as "Ro", "weekly 12" as "weekly 1") and is skipped with a note. Nobody
// writing, a last line without its line end is whole.
TEST(CalendarFixture, ACalendarBeingWrittenIsReadButForALastLineWithoutItsLineEnd)
{
    // The first line has its line end, so it must be read in both passes; the cut texts below have
    // no line feed.
    const std::string whole = "2026-12-15 09:30\t2026-12-15 10:00\t0\tDentist\tMain St\n";
    const struct {
        const char* what;
        std::string last;
    } cuts[] = {
        {"a location cut short", "2026-12-16 09:30\t2026-12-16 10:00\t0\tReview\tRo"},
        {"a recurrence cut short", "2026-12-16 09:30\t2026-12-16 10:00\t0\tReview\t\tweekly 1"},
        {"a line end cut short", "2026-12-16 09:30\t2026-12-16 10:00\t0\tReview\tRoom 4\r"},
    };
    // One path serves all cases; CREATE_ALWAYS empties it at the start of each.
    const wchar_t* const path = L"\\Temp\\calendar-being-written.txt";
    for (const auto& c : cuts) {
        // The handle stays open across the first read, which is what makes the file one being
        // written. FILE_SHARE_READ lets the reader in, but the reader must itself share writing,
        // or its open fails with a sharing violation.
        HANDLE writer = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE) << c.what;
        const std::string text = whole + c.last;
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(writer, text.data(), DWORD(text.size()), &written, nullptr)) << c.what;
        const CalendarFixture held = ReadCalendarFixture(path);
        // Closed before the checks, so that a failing ASSERT cannot leave the file held, and so
        // that the second read finds nobody writing.
        CloseHandle(writer);
        EXPECT_EQ(held.readError, 0u) << c.what;
        ASSERT_EQ(held.appointments.size(), 1u) << c.what;
        EXPECT_EQ(held.appointments[0].subject, L"Dentist") << c.what;
        ASSERT_EQ(held.repairs.size(), 1u) << c.what;
        EXPECT_EQ(held.repairs[0], L"Calendar.txt line 2: has no line end while another program writes the calendar; "
                                   L"skipped") << c.what;
        // The same bytes now give two appointments. "weekly 1" is a valid recurrence in itself, so
        // the text cannot show that it was cut; the difference comes from whether a writer holds
        // the file.
        const CalendarFixture free = ReadCalendarFixture(path);
        EXPECT_EQ(free.appointments.size(), 2u) << c.what << ": nobody writing";
        EXPECT_TRUE(free.repairs.empty()) << c.what << ": nobody writing";
        DeleteFileW(path);
    }
}

TEST(CalendarFixture, RestrictionsInTheLocalesShortDates)
{
    double from = 0, to = 0;
    // The dates are put in as the locale writes them, and both must come back as midnight of their
    // day.
    const std::wstring text = L"[Start] >= \"" + ShortDate(2026, 12, 14) + L"\" and [End] <= \"" +
                              ShortDate(2027, 1, 13) + L"\"";
    ASSERT_TRUE(ParseRestriction(text, &from, &to)) << text;
    EXPECT_DOUBLE_EQ(from, Ole(2026, 12, 14));
    EXPECT_DOUBLE_EQ(to, Ole(2027, 1, 13));
    // Empty, without an end, with an impossible date, with no date at all, and without a start.
    // 13/45 is impossible whichever number is the month, so that text fails under day-first and
    // month-first locales alike.
    const wchar_t* bad[] = {L"", L"[Start] >= \"12/14/2026\"", L"[Start] >= \"13/45/2026\" and [End] <= \"1/1/2027\"",
                            L"[Start] >= \"x\" and [End] <= \"1/1/2027\"", L"[End] <= \"1/1/2027\""};
    for (const wchar_t* t : bad) EXPECT_FALSE(ParseRestriction(t, &from, &to)) << t;
}

TEST(CalendarFixture, SkipsLinesWithDateFieldsOutOfRange)
{
    // Each field would wrap to a valid date if narrowed to 16 bits first (65539 = 3 mod 65536).
    const char* const lines[] = {
        "2024-65539-12 10:00\t2024-03-12 11:00\t0\tmonth\t\n",
        "2024-03-12 10:00\t2024-65537-12 11:00\t0\tend month\t\tweekly 5\n",
        "67560-03-12 10:00\t2024-03-12 11:00\t0\tyear\t\n",
        "2024-03-65548 10:00\t2024-03-12 11:00\t0\tday\t\n",
        "2024-03-12 65546:00\t2024-03-12 11:00\t0\thour\t\n",
        "2024-03-12 10:65596\t2024-03-12 11:00\t0\tminute\t\n",
        "2024-03-12 -1:00\t2024-03-12 11:00\t0\tnegative hour\t\n",
    };
    // Parsed one at a time, so an empty list shows that this very line was dropped. In the year
    // row, for example, 67560 - 65536 = 2024 would pass a range check made after narrowing.
    for (const char* line : lines)
        EXPECT_TRUE(ParseCalendarFixture(line).appointments.empty()) << line;
}

// A start or end that is not exactly "YYYY-MM-DD hh:mm" skips its line with a note for the log: no time is
// read from a part of it.
TEST(CalendarFixture, StartsAndEndsNotExactlyDateAndTimeSkipTheirLineWithANote)
{
    // Each row damages one of the two times and leaves the other whole, so the note must name the
    // right one. Some rows break the form (a T, a missing digit, trailing text); 2024-02-30 and
    // 24:00 have the right form but name no real day or hour.
    const struct {
        const char* start;
        const char* end;
        const wchar_t* noted;
    } cases[] = {
        {"2024-03-10T10:00", "2024-03-10 11:00", L"start (2024-03-10T10:00)"},
        {"2024-03-11 14", "2024-03-11 15:00", L"start (2024-03-11 14)"},
        {"2024-03-11 15:30junk", "2024-03-11 16:00", L"start (2024-03-11 15:30junk)"},
        {"2024-03-11", "2024-03-11 16:00", L"start (2024-03-11)"},
        {" 2024-03-11 15:30", "2024-03-11 16:00", L"start ( 2024-03-11 15:30)"},
        {"2024-3-11 15:30", "2024-03-11 16:00", L"start (2024-3-11 15:30)"},
        {"+024-03-11 15:30", "2024-03-11 16:00", L"start (+024-03-11 15:30)"},
        {"2024-02-30 15:30", "2024-03-11 16:00", L"start (2024-02-30 15:30)"},
        {"2024-03-11 24:00", "2024-03-11 16:00", L"start (2024-03-11 24:00)"},
        {"2024-03-11 15:30", "2024-03-11T16:00", L"end (2024-03-11T16:00)"},
        {"2024-03-11 15:30", "2024-03-11 16", L"end (2024-03-11 16)"},
        {"2024-03-11 15:30", "2024-03-11 16:00junk", L"end (2024-03-11 16:00junk)"},
    };
    for (const auto& c : cases) {
        // The whole line in front shows that a damaged line does not stop the reading, and makes
        // the expected line number 2.
        const std::string text = std::string("2024-03-11 09:00\t2024-03-11 09:30\t0\tGood\t\n") + c.start + "\t" +
                                 c.end + "\t0\tDamaged\t\n";
        const CalendarFixture f = ParseCalendarFixture(text);
        ASSERT_EQ(f.appointments.size(), 1u) << text;
        EXPECT_EQ(f.appointments[0].subject, L"Good") << text;
        ASSERT_EQ(f.repairs.size(), 1u) << text;
        // The field is quoted as it was written, with a leading blank or trailing text kept, so
        // the log shows what is wrong with it.
        EXPECT_EQ(f.repairs[0], std::wstring(L"Calendar.txt line 2: ") + c.noted +
                                    L" is no time \"YYYY-MM-DD hh:mm\"; skipped")
            << text;
    }
}

// A damaged all-day or recurrence field skips its line with a note, as a damaged time does: "daily 3x" was
// listed three times and "dialy 3" once. An empty recurrence is none, and a count is any run of digits.
TEST(CalendarFixture, DamagedAllDayAndRecurrenceFieldsSkipTheirLineWithANote)
{
    // Rows with a note expect the line to be skipped; the last four are read. "weekly 007" gives 7
    // occurrences 7 days apart. The count of twenty digits is too large for 64 bits and must end
    // at the limit, not wrap: 2913174 days are left from 1 January 2024 to the end of year 9999.
    const struct {
        const char* allDay;
        const char* recurrence;  // null: no sixth field
        const wchar_t* noted;    // null: read, with this many occurrences every so many days
        int occurrences, everyDays;
    } cases[] = {
        {"0", "daily 3x", L"recurrence (daily 3x) is no \"daily N\" or \"weekly N\"", 0, 0},
        {"0", "dialy 3", L"recurrence (dialy 3) is no \"daily N\" or \"weekly N\"", 0, 0},
        {"0", "daily 0", L"recurrence (daily 0) is no \"daily N\" or \"weekly N\"", 0, 0},
        {"0", "daily -3", L"recurrence (daily -3) is no \"daily N\" or \"weekly N\"", 0, 0},
        {"0", "weekly", L"recurrence (weekly) is no \"daily N\" or \"weekly N\"", 0, 0},
        {"0", "weekly  3", L"recurrence (weekly  3) is no \"daily N\" or \"weekly N\"", 0, 0},
        {"0", "Daily 3", L"recurrence (Daily 3) is no \"daily N\" or \"weekly N\"", 0, 0},
        {"0", "daily 3 ", L"recurrence (daily 3 ) is no \"daily N\" or \"weekly N\"", 0, 0},
        {"yes", nullptr, L"all day (yes) is no 0 or 1", 0, 0},
        {"2", "daily 3", L"all day (2) is no 0 or 1", 0, 0},
        {"", nullptr, L"all day () is no 0 or 1", 0, 0},
        {"1 ", nullptr, L"all day (1 ) is no 0 or 1", 0, 0},
        {"1", "", nullptr, 1, 0},
        {"0", "daily 3", nullptr, 3, 1},
        {"1", "weekly 007", nullptr, 7, 7},
        {"0", "daily 99999999999999999999", nullptr, 2913174, 1},
    };
    for (const auto& c : cases) {
        // With a null recurrence the line ends after the empty location, at five fields; with "" a
        // further tab makes an empty sixth field. Both forms have to be accepted.
        const std::string line = std::string("2024-01-01 10:00\t2024-01-01 11:00\t") + c.allDay + "\tX\t" +
                                 (c.recurrence ? std::string("\t") + c.recurrence : std::string());
        const CalendarFixture f = ParseCalendarFixture("2024-03-11 09:00\t2024-03-11 09:30\t0\tGood\t\n" + line + "\n");
        if (c.noted) {
            ASSERT_EQ(f.appointments.size(), 1u) << line;
            EXPECT_EQ(f.appointments[0].subject, L"Good") << line;
            ASSERT_EQ(f.repairs.size(), 1u) << line;
            EXPECT_EQ(f.repairs[0], std::wstring(L"Calendar.txt line 2: ") + c.noted + L"; skipped") << line;
            continue;
        }
        ASSERT_EQ(f.appointments.size(), 2u) << line;
        EXPECT_TRUE(f.repairs.empty()) << line;
        // The first character is enough here, since the rows that are read have exactly "0" or
        // "1".
        EXPECT_EQ(f.appointments[1].allDay, c.allDay[0] == '1') << line;
        // A line without a recurrence is held as one occurrence with a step of 0 days, so code
        // that divides by the step has to handle 0.
        EXPECT_EQ(f.appointments[1].everyDays, c.everyDays) << line;
        EXPECT_EQ(f.appointments[1].occurrences, c.occurrences) << line;
    }
}

TEST(CalendarFixture, LinesShortOfFieldsAreNotedAndAByteOrderMarkIsNoPartOfTheFirstLine)
{
    // The byte order mark stands directly before the first start. Left in the field, it would
    // break the exact form of the time and the first appointment would be lost.
    const CalendarFixture f = ParseCalendarFixture(
        "\xEF\xBB\xBF" "2024-03-11 09:00\t2024-03-11 09:30\t0\tFirst\t\n"
        "2024-03-12 09:00\t2024-03-12 09:30\t0\tNo location\n"
        "just a note\n"
        "fail items\n"
        "# a comment\n");
    ASSERT_EQ(f.appointments.size(), 1u);
    EXPECT_EQ(f.appointments[0].subject, L"First");
    EXPECT_TRUE(f.failItems);
    // The whole list is compared, so neither the "fail items" line nor the comment may be noted as
    // short of fields, though both have fewer than five.
    EXPECT_EQ(f.repairs, (std::vector<std::wstring>{
                             L"Calendar.txt line 2: has 4 of the 5 tab-separated fields; skipped",
                             L"Calendar.txt line 3: has 1 of the 5 tab-separated fields; skipped"}));
}

TEST(CalendarFixture, ListsOnlyTheOccurrencesInTheRangeOfAnyLongSeries)
{
    const CalendarFixture f = ParseCalendarFixture(
        "2024-01-01 08:00\t2024-01-01 09:00\t0\tWeekly\t\tweekly 10\n"
        "2024-01-01 10:00\t2024-01-01 11:00\t0\tForever\t\tdaily 2000000000\n"
        "2024-01-21 12:00\t2024-01-21 13:00\t0\tOnce\t\n");
    ASSERT_EQ(f.appointments.size(), 3u);
    // Cut to the days from 1 January 2024 to 31 December 9999 (python3: date(9999,12,31) - date(2024,1,1) + 1).
    EXPECT_EQ(f.appointments[1].occurrences, 2913174);

    // Unsigned subtraction gives the right time taken even if the tick count wraps to 0 in
    // between.
    const DWORD started = GetTickCount();
    const std::vector<StoredAppointment> week =
        OccurrencesBetween(f.appointments, Ole(2024, 1, 20), Ole(2024, 2, 6), true);
    const DWORD took = GetTickCount() - started;
    std::vector<std::pair<std::wstring, double>> got;
    for (const StoredAppointment& a : week) got.emplace_back(a.subject, a.start);
    // The result follows the order of the appointments and, within a series, of time; it is not
    // merged by start. Weekly falls on 1, 8, 15, 22 and 29 January and 5 February, and the last
    // three of these lie in the range.
    std::vector<std::pair<std::wstring, double>> want = {
        {L"Weekly", Ole(2024, 1, 22, 8)}, {L"Weekly", Ole(2024, 1, 29, 8)}, {L"Weekly", Ole(2024, 2, 5, 8)}};
    // d counts days from 1 January as 1, so 20 is 20 January and 36 is 5 February. The range ends
    // at midnight as 6 February begins, which leaves out that day's 10:00.
    for (int d = 20; d <= 36; ++d) want.emplace_back(L"Forever", Ole(2024, 1, 1, 10) + (d - 1));
    want.emplace_back(L"Once", Ole(2024, 1, 21, 12));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first) << i;
        // Adding days to a date with a fraction may differ in the last bits from converting the
        // date directly, hence the tolerance.
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
    // Nearly three million days stand in the daily series; the first one in the range has to be
    // computed, not reached step by step.
    EXPECT_LT(took, 1000u) << "the whole series was walked";

    // Both series have their first occurrence on 1 January, before the range, so "Once" is the one
    // left.
    EXPECT_EQ(OccurrencesBetween(f.appointments, Ole(2024, 1, 20), Ole(2024, 2, 6), false).size(), 1u)
        << "without recurrences only the first occurrence counts";
    // The limit on the count must not cut the last day off: an occurrence on 31 December 9999 is
    // still listed. The weekly series ended in March 2024.
    const std::vector<StoredAppointment> last =
        OccurrencesBetween(f.appointments, Ole(9999, 12, 31), Ole(9999, 12, 31, 23, 59), true);
    ASSERT_EQ(last.size(), 1u) << "the series' last occurrence";
    EXPECT_DOUBLE_EQ(last[0].start, Ole(9999, 12, 31, 10));
}

// The date and time of an OLE date as "YYYY-MM-DD hh:mm".
std::string Stamp(double date)
{
    // A date that cannot be converted gives "invalid", which shows up as a failed comparison
    // instead of a made-up time.
    SYSTEMTIME t = {};
    if (!OleDateToCivilTime(date, &t)) return "invalid";
    char text[32];
    snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return text;
}

// The search goes on one character after each find, so overlapping finds would count separately.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(CalendarFixture, ALineEndingBeforeItStartsEndsAtItsStartAndIsLogged)
{
    const CalendarFixture f = ParseCalendarFixture("# reversed\n"
                                                   "9999-01-01 10:00\t0001-01-01 10:00\t0\tX\t\tdaily 2000000000\n");
    ASSERT_EQ(f.appointments.size(), 1u);
    EXPECT_EQ(Stamp(f.appointments[0].end), "9999-01-01 10:00");
    EXPECT_EQ(f.appointments[0].occurrences, 365) << "the days of year 9999";
    ASSERT_EQ(f.repairs.size(), 1u);
    EXPECT_EQ(f.repairs[0], L"Calendar.txt line 2: ends (0001-01-01 10:00) before it starts (9999-01-01 10:00); "
                            L"read as ending at its start");
    EXPECT_TRUE(OccurrencesBetween(f.appointments, Ole(2026, 12, 16), Ole(2027, 1, 15), true).empty());
    // 1 to 30 January at 10:00 make 30; the range ends at midnight as the 31st begins.
    EXPECT_EQ(OccurrencesBetween(f.appointments, Ole(9999, 1, 1), Ole(9999, 1, 31), true).size(), 30u);
    // An end equal to the start is not before it, so there is nothing to note.
    EXPECT_TRUE(ParseCalendarFixture("2026-12-16 10:00\t2026-12-16 10:00\t0\tZero length\t\n").repairs.empty());

    // Other programs on the device may log too: only this text's records count.
    const std::string record = "] Calendar.txt line 2: ends (0001-01-01 10:00) before it starts (9999-01-01 10:00); "
                               "read as ending at its start\r\n";
    // The log outlives a test run and may already hold this record, so the test compares with the
    // count before. The record is matched from the bracket that closes its time to its CR LF, so a
    // longer text does not count.
    const size_t before = Count(testing_support::ReadFileBytes(kCalendarLog), record);
    LogCalendarRepairs(f.repairs);
    LogCalendarRepairs(f.repairs);  // read again at the next log-on: logged once
    EXPECT_EQ(Count(testing_support::ReadFileBytes(kCalendarLog), record), before + 1) << testing_support::ReadFileBytes(kCalendarLog);
}

TEST(CalendarFixture, AQueryListsOnlyOccurrencesInsideItsRangeWhateverTheSeries)
{
    // Series as a store could hold them, each around a range of 30 days; none may list what lies outside it.
    StoredAppointment reversed;
    // Set directly, because the parser would move the end. With its start in 9999 and its end in
    // year 1, this series passes both "start not before the range" and "end not after it" while
    // lying outside, so those two comparisons are not enough.
    reversed.start = Ole(9999, 1, 1, 10);
    reversed.end = Ole(1, 1, 1, 10);
    reversed.everyDays = 1;
    reversed.occurrences = 3652059;
    StoredAppointment longOnes;
    // Each occurrence lasts 365 days and cannot fit into 30, although many of them overlap the
    // range.
    longOnes.start = Ole(2026, 1, 1, 10);
    longOnes.end = Ole(2027, 1, 1, 10);
    longOnes.everyDays = 1;
    longOnes.occurrences = 3000000;
    StoredAppointment daily;
    // Starts before the zero day of OLE dates and is listed after it, so stepping has to cross the
    // change in how the hours count.
    daily.start = Ole(1, 1, 1, 10);
    daily.end = Ole(1, 1, 1, 11);
    daily.everyDays = 1;
    daily.occurrences = 3652059;
    const std::vector<StoredAppointment> kept =
        OccurrencesBetween({reversed, longOnes, daily}, Ole(2026, 12, 16), Ole(2027, 1, 15), true);
    // 16 to 31 December gives 16 and 1 to 14 January gives 14, together 30. On 15 January 10:00 is
    // already past the range's end at midnight.
    ASSERT_EQ(kept.size(), 30u) << "the daily series' days alone";
    for (const StoredAppointment& a : kept) {
        EXPECT_GE(a.start, Ole(2026, 12, 16)) << Stamp(a.start);
        EXPECT_LE(a.end, Ole(2027, 1, 15)) << Stamp(a.end);
        // Tells the daily series from the other two, whose occurrences end at 10:00, and shows
        // that the hour survived the crossing of 1899.
        EXPECT_EQ(Stamp(a.end).substr(11), "11:00") << Stamp(a.start);
    }
    EXPECT_EQ(Stamp(kept.front().start), "2026-12-16 10:00");
    EXPECT_EQ(Stamp(kept.back().start), "2027-01-14 10:00");
}

TEST(CalendarFixture, SeriesBefore1900KeepTheirTimes)
{
    // OLE dates before 30 December 1899 count their days back and their hours forward.
    const CalendarFixture f = ParseCalendarFixture(
        "1899-12-28 06:00\t1899-12-28 07:30\t0\tEarly\t\tdaily 5\n"
        "1899-12-29 18:00\t1899-12-29 19:00\t0\tEvening\t\n"
        "1899-12-29 06:00\t1899-12-29 07:00\t0\tMorning\t\n");
    ASSERT_EQ(f.appointments.size(), 3u);
    EXPECT_TRUE(f.repairs.empty());
    std::vector<std::string> got;
    for (const StoredAppointment& a : OccurrencesBetween(f.appointments, Ole(1899, 12, 29), Ole(1900, 1, 1), true))
        got.push_back(Stamp(a.start) + "-" + Stamp(a.end).substr(11));
    // The daily series has occurrences from 28 December to 1 January; the first lies before the
    // range and the last starts after its end. Evening stands before Morning because the list
    // keeps the order of the lines.
    const std::vector<std::string> want = {"1899-12-29 06:00-07:30", "1899-12-30 06:00-07:30", "1899-12-31 06:00-07:30",
                                           "1899-12-29 18:00-19:00", "1899-12-29 06:00-07:00"};
    EXPECT_EQ(got, want);
}

TEST(CalendarFixture, SortsByStartTimeAlsoBefore1900)
{
    // As plain numbers Evening (-1.75) comes before Morning (-1.25), though it is later in the
    // day. Sorting has to compare the times meant, not the raw values.
    const CalendarFixture f = ParseCalendarFixture(
        "1899-12-29 18:00\t1899-12-29 19:00\t0\tEvening\t\n"
        "1900-01-02 08:00\t1900-01-02 09:00\t0\tLater\t\n"
        "1899-12-29 06:00\t1899-12-29 07:00\t0\tMorning\t\n"
        "1899-12-28 23:00\t1899-12-28 23:30\t0\tNight before\t\n");
    ASSERT_EQ(f.appointments.size(), 4u);
    for (const bool descending : {false, true}) {
        // A fresh copy for each direction, so the second sort does not start from the first one's
        // result.
        std::vector<StoredAppointment> items = f.appointments;
        SortByStart(items, descending);
        std::vector<std::wstring> got;
        for (const StoredAppointment& a : items) got.push_back(a.subject);
        std::vector<std::wstring> want = {L"Night before", L"Morning", L"Evening", L"Later"};
        // No two starts are equal here, so descending is exactly the reverse; a stable sort would
        // keep equal ones in their first order.
        if (descending) std::reverse(want.begin(), want.end());
        EXPECT_EQ(got, want) << (descending ? "descending" : "ascending");
    }
}

} // namespace
