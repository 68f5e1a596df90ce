// The agenda's two lines for appointments at different distances from today (English user locale).
#include "AgendaText.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// The end is one hour after the start with no carry into the next day, so starts must lie before
// 23:00. The zeroed record supplies the terminator that wcsncpy leaves off a text of 127
// characters or more.
AppointmentRecord Make(SYSTEMTIME start, bool allDay, const wchar_t* subject, const wchar_t* location)
{
    AppointmentRecord r = {};
    r.start = start;
    r.end = start;
    r.end.wHour = WORD(start.wHour + 1);
    r.allDay = allDay ? 1 : 0;
    wcsncpy(r.subject, subject, 127);
    wcsncpy(r.location, location, 127);
    return r;
}

// The distance alone picks the form, while the names come from the start date. The day-of-week
// field is 0, a Sunday, so "Saturday" has to be worked out from the date.
TEST(AgendaText, FirstLineByDayDistance)
{
    // 2026-12-19 is a Saturday (python3: datetime.date(2026, 12, 19).strftime("%A")).
    const SYSTEMTIME when = {2026, 12, 0, 19, 9, 30, 0, 0};
    struct Case { long long distance; const wchar_t* want; };
    const Case cases[] = {{0, L"Review"}, {-3, L"Review"}, {1, L"Tomorrow: Review"}, {5, L"Saturday: Review"},
                          {7, L"Saturday: Review"}, {10, L"Dec 19: Review"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatAgendaLines(Make(when, false, L"Review", L""), c.distance).first, c.want) << c.distance;
}

TEST(AgendaText, SecondLineTimesAllDayAndLocation)
{
    const SYSTEMTIME when = {2026, 12, 15, 15, 9, 30, 0, 0};
    EXPECT_EQ(FormatAgendaLines(Make(when, true, L"Off", L"Room"), 1).second, L"All Day (Room)");
    EXPECT_EQ(FormatAgendaLines(Make(when, true, L"Off", L""), 1).second, L"All Day");
    const std::wstring timed = FormatAgendaLines(Make(when, false, L"Dentist", L"Main St"), 1).second;
    // Only parts are compared, since the rest of the time's form depends on the locale. 10:30 is
    // the hour Make adds.
    EXPECT_NE(timed.find(L"9:30"), std::wstring::npos) << timed;
    EXPECT_NE(timed.find(L"10:30"), std::wstring::npos) << timed;
    EXPECT_NE(timed.find(L" (Main St)"), std::wstring::npos) << timed;
}

// Windows formats dates only from 1601 on, so these names need another source.
TEST(AgendaText, DatesTheSystemCannotFormatStillGetTheirNames)
{
    // 1 January of year 1 was a Monday.
    const SYSTEMTIME early = {1, 1, 0, 1, 8, 0, 0, 0};
    EXPECT_EQ(FormatAgendaLines(Make(early, false, L"Old", L""), 3).first, L"Monday: Old");
    EXPECT_EQ(FormatAgendaLines(Make(early, false, L"Old", L""), 20).first, L"Jan 01: Old");
    // An empty subject still keeps the prefix and its trailing space.
    EXPECT_EQ(FormatAgendaLines(Make(early, false, L"", L""), 1).first, L"Tomorrow: ");
}

} // namespace
