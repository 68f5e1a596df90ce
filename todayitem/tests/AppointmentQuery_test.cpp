// The appointment query against the device's calendar store, with the clock fixed on 14 December 2026.
#include "AppointmentQuery.h"
#include "ItemFixture.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

#include <objbase.h>

using namespace item_fixture;

namespace {

class AppointmentQuery : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InstallItemFiles());
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    }
    void SetUp() override { SetClock("2026-12-14 08:00"); }

    int Query(const std::string& calendar)
    {
        WriteCalendar(calendar);
        return QueryAppointments(&scratch_, &list_);
    }

    AppointmentRecord scratch_ = {};
    AppointmentList list_;
};

TEST_F(AppointmentQuery, ReadsTheNextThirtyDaysInStartOrder)
{
    const std::string calendar =
        Line("2026-12-20 10:00", "2026-12-20 11:00", false, "Later", "Hall") +
        Line("2026-12-15 09:30", "2026-12-15 10:00", false, "First", "Room 1") +
        Line("2026-12-20 10:00", "2026-12-20 12:00", false, "Same start, second") +
        Line("2026-12-14 00:00", "2026-12-15 00:00", true, "Today all day", "Home") +
        Line("2026-12-13 09:00", "2026-12-13 10:00", false, "Yesterday") +
        Line("2027-01-12 09:00", "2027-01-12 10:00", false, "Day 29") +
        Line("2027-01-13 09:00", "2027-01-13 10:00", false, "Ends after the range") +
        Line("2026-12-16 08:00", "2026-12-16 09:00", false, "Weekly", "", "weekly 3");
    ASSERT_EQ(Query(calendar), 1);
    const wchar_t* want[] = {L"Today all day", L"First", L"Weekly", L"Later", L"Same start, second",
                             L"Weekly", L"Weekly", L"Day 29"};
    ASSERT_EQ(list_.Count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(list_.Get(i)->subject, want[i]) << i;
    EXPECT_NE(list_.Get(0)->allDay, 0u);
    EXPECT_STREQ(list_.Get(0)->location, L"Home");
    EXPECT_EQ(list_.Get(1)->allDay, 0u);
    EXPECT_EQ(list_.Get(1)->start.wHour, 9);
    EXPECT_EQ(list_.Get(1)->start.wMinute, 30);
    EXPECT_EQ(list_.Get(6)->start.wDay, 30);  // third weekly occurrence
}

TEST_F(AppointmentQuery, EmptyOrFailingStoresGiveNoAppointments)
{
    const std::string one = Line("2026-12-15 09:30", "2026-12-15 10:00", false, "Kept");
    const std::string cases[] = {"", "fail logon\n" + one, "fail folder\n" + one, "fail items\n" + one};
    for (const std::string& calendar : cases) {
        ASSERT_EQ(Query(one), 1);  // a full list first: a failure must empty it
        EXPECT_EQ(Query(calendar), 0) << calendar;
        EXPECT_EQ(list_.Count(), 0) << calendar;
    }
}

// A calendar another program holds (a sync, an editor) for itself or locked is not an empty one: the list read
// last stays until the calendar can be read again; one shared for reading is read; one that is gone is empty.
TEST_F(AppointmentQuery, ACalendarHeldByAnotherProgramKeepsTheListReadLast)
{
    const struct {
        const char* what;
        DWORD access;
        DWORD share;
        bool locked;  // the whole file locked against others
        int read;     // what the query reads: none when the list read last is kept
    } holders[] = {
        {"opened for itself alone", GENERIC_READ, 0, false, 0},
        {"being written, shared for reading", GENERIC_WRITE, FILE_SHARE_READ, false, 1},
        {"locked by its writer", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true, 0},
    };
    const std::string one = Line("2026-12-15 09:30", "2026-12-15 10:00", false, "Kept");
    for (const auto& h : holders) {
        ASSERT_EQ(Query(one), 1) << h.what;
        HANDLE held = CreateFileW(L"\\Windows\\Calendar.txt", h.access, h.share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE) << h.what;
        if (h.locked) {
            ASSERT_TRUE(LockFile(held, 0, 0, MAXDWORD, 0)) << h.what;
        }
        EXPECT_EQ(QueryAppointments(&scratch_, &list_), h.read) << h.what;
        ASSERT_EQ(list_.Count(), 1) << h.what;
        EXPECT_STREQ(list_.Get(0)->subject, L"Kept") << h.what;
        if (h.locked) UnlockFile(held, 0, 0, MAXDWORD, 0);
        CloseHandle(held);
        EXPECT_EQ(Query(""), 0) << h.what << ": read again, and empty";
        EXPECT_EQ(list_.Count(), 0) << h.what;
    }
    ASSERT_EQ(Query(one), 1);
    ASSERT_TRUE(DeleteFileW(L"\\Windows\\Calendar.txt"));
    EXPECT_EQ(QueryAppointments(&scratch_, &list_), 0);
    EXPECT_EQ(list_.Count(), 0) << "a missing calendar is an empty one";
}

TEST_F(AppointmentQuery, LongAndEmptySubjectsAndManyAppointments)
{
    std::string calendar = Line("2026-12-15 09:00", "2026-12-15 10:00", false, std::string(1000, 'x'),
                                std::string(200, 'y')) +
                           Line("2026-12-15 11:00", "2026-12-15 12:00", false, "", "");
    for (int i = 0; i < 60; ++i) {
        char start[32], end[32];
        snprintf(start, sizeof(start), "2026-12-%02d %02d:00", 16 + i % 10, 8 + i / 10);
        snprintf(end, sizeof(end), "2026-12-%02d %02d:30", 16 + i % 10, 8 + i / 10);
        calendar += Line(start, end, false, "Meeting " + std::to_string(i));
    }
    ASSERT_EQ(Query(calendar), 1);
    EXPECT_EQ(list_.Count(), AppointmentList::kCapacity);
    EXPECT_EQ(std::wstring(list_.Get(0)->subject), std::wstring(127, L'x'));
    EXPECT_EQ(std::wstring(list_.Get(0)->location), std::wstring(127, L'y'));
    EXPECT_STREQ(list_.Get(1)->subject, L"");
    // Two on the 15th, then six a day from the 16th: the 50th in start order is the last of the 23rd.
    EXPECT_EQ(list_.Get(AppointmentList::kCapacity - 1)->start.wDay, 23);
    EXPECT_EQ(list_.Get(AppointmentList::kCapacity - 1)->start.wHour, 13);
}

TEST_F(AppointmentQuery, ASeriesEndingBeforeItStartsListsNothingOfItAndIsLogged)
{
    const std::string calendar = Line("2026-12-15 09:30", "2026-12-15 10:00", false, "Dentist") +
                                 Line("9999-01-01 10:00", "0001-01-01 10:00", false, "Reversed", "", "daily 2000000000") +
                                 Line("2026-12-20 10:00", "2026-12-19 10:00", false, "Backwards once");
    ASSERT_EQ(Query(calendar), 1);
    ASSERT_EQ(list_.Count(), 2);
    EXPECT_STREQ(list_.Get(0)->subject, L"Dentist");
    // Read as ending at its start: a moment on the 20th.
    EXPECT_STREQ(list_.Get(1)->subject, L"Backwards once");
    EXPECT_EQ(list_.Get(1)->end.wDay, 20);
    EXPECT_EQ(list_.Get(1)->end.wHour, 10);
    const std::string log = testing_support::ReadFileBytes(L"\\Windows\\Calendar.log");
    EXPECT_NE(log.find("Calendar.txt line 2: ends (0001-01-01 10:00) before it starts (9999-01-01 10:00)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Calendar.txt line 3: ends (2026-12-19 10:00) before it starts (2026-12-20 10:00)"),
              std::string::npos)
        << log;
}

TEST_F(AppointmentQuery, FarDatesAtBothEndsOfTheCalendar)
{
    const std::string calendar = Line("0001-01-01 09:00", "0001-01-01 10:00", false, "Year one") +
                                 Line("9999-12-31 09:00", "9999-12-31 10:00", false, "Last day");
    EXPECT_EQ(Query(calendar), 0);  // neither lies in the next 30 days
    SetClock("9999-12-20 08:00");   // the range ends past the calendar: nothing can be asked for
    EXPECT_EQ(Query(calendar), 0);
    SetClock("0001-01-01 08:00");   // the system writes no short dates before 1601: no range, no list
    EXPECT_EQ(Query(calendar), 0);
    EXPECT_EQ(list_.Count(), 0);
}

} // namespace
