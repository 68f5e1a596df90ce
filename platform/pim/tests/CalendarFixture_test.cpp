// The calendar store's fixture lines and restriction texts.
#include "platform/pim/CalendarFixture.h"

#include "platform/pim/CivilDate.h"

#include <gtest/gtest.h>

namespace {

double Ole(int y, int m, int d, int h = 0, int mi = 0)
{
    SYSTEMTIME t = {WORD(y), WORD(m), 0, WORD(d), WORD(h), WORD(mi), 0, 0};
    double date = 0;
    CivilTimeToOleDate(t, &date);
    return date;
}

std::wstring ShortDate(int y, int m, int d)
{
    SYSTEMTIME t = {WORD(y), WORD(m), 0, WORD(d), 0, 0, 0, 0};
    wchar_t text[64] = {};
    GetDateFormatW(0, DATE_SHORTDATE, &t, nullptr, text, 64);
    return text;
}

TEST(CalendarFixture, ReadsAppointmentsRecurrencesAndFailures)
{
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
    EXPECT_EQ(f.appointments[1].location, L"");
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

TEST(CalendarFixture, RestrictionsInTheLocalesShortDates)
{
    double from = 0, to = 0;
    const std::wstring text = L"[Start] >= \"" + ShortDate(2026, 12, 14) + L"\" and [End] <= \"" +
                              ShortDate(2027, 1, 13) + L"\"";
    ASSERT_TRUE(ParseRestriction(text, &from, &to)) << text;
    EXPECT_DOUBLE_EQ(from, Ole(2026, 12, 14));
    EXPECT_DOUBLE_EQ(to, Ole(2027, 1, 13));
    const wchar_t* bad[] = {L"", L"[Start] >= \"12/14/2026\"", L"[Start] >= \"13/45/2026\" and [End] <= \"1/1/2027\"",
                            L"[Start] >= \"x\" and [End] <= \"1/1/2027\"", L"[End] <= \"1/1/2027\""};
    for (const wchar_t* t : bad) EXPECT_FALSE(ParseRestriction(t, &from, &to)) << t;
}

} // namespace
