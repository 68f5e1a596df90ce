// The appointment list: start order, equal starts in arrival order, 50 at most.
#include "AppointmentList.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// Start and end are equal; the tests tell records apart by subject.
AppointmentRecord Make(int day, int hour, const wchar_t* subject)
{
    AppointmentRecord r = {};
    r.start = SYSTEMTIME{2026, 12, 0, WORD(day), WORD(hour), 0, 0, 0};
    r.end = r.start;
    wcsncpy(r.subject, subject, 127);
    return r;
}

TEST(AppointmentList, KeepsStartOrderAndArrivalOrderOfEqualStarts)
{
    AppointmentList list;
    // c and d start together and must stay in that order, while b arrives last and has to move up
    // behind a.
    const AppointmentRecord records[] = {Make(20, 9, L"c"), Make(15, 9, L"a"), Make(20, 9, L"d"), Make(15, 10, L"b")};
    for (const AppointmentRecord& r : records) EXPECT_EQ(list.Insert(&r), 1);
    ASSERT_EQ(list.Count(), 4);
    const wchar_t* want[] = {L"a", L"b", L"c", L"d"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(list.Get(i)->subject, want[i]);
    // An index off either end gives null, and a null record is refused.
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(4), nullptr);
    EXPECT_EQ(list.Insert(nullptr), 0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(AppointmentList, HoldsFiftyRecords)
{
    AppointmentList list;
    for (int i = 0; i < 60; ++i) {
        const AppointmentRecord r = Make(1 + i % 28, i % 24, L"x");
        // A full list refuses even early starts: i = 56 gives day 1 at 8:00, before most records
        // held, and Insert still returns 0.
        EXPECT_EQ(list.Insert(&r), i < AppointmentList::kCapacity ? 1 : 0) << i;
    }
    EXPECT_EQ(list.Count(), AppointmentList::kCapacity);
}

} // namespace
