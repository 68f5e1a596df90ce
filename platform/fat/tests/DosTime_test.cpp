// Local DOS times to UTC: the offset kept per day gives what the zone's own rules give at every time of the DOS
// years, on the days the clocks change as on others, whichever time of a day is asked first and by threads at
// once; values the calendar does not hold are refused, the time given untouched.
#include "platform/fat/DosTime.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr LONGLONG kUnixEpoch = 116444736000000000;  // 1970-01-01 in 100 ns ticks since 1601

SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0)
{
    return SYSTEMTIME{year, month, 0, day, hour, minute, second, ms};
}

LONGLONG Ticks(const FILETIME& t)
{
    return (LONGLONG)t.dwHighDateTime << 32 | t.dwLowDateTime;
}

// The zone's rules themselves, asked afresh.
bool ByTheZone(const SYSTEMTIME& local, LONGLONG* utc)
{
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    SYSTEMTIME universal;
    FILETIME t;
    if (!TzSpecificLocalTimeToSystemTime(&zone, &local, &universal) || !SystemTimeToFileTime(&universal, &t))
        return false;
    *utc = Ticks(t);
    return true;
}

bool IsBerlin()
{
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    return zone.Bias == -60 && zone.DaylightBias == -60 && zone.DaylightDate.wMonth == 3 &&
           zone.StandardDate.wMonth == 10;
}

// In the order given: a day's later time first, so an offset kept from the first time asked would be wrong for
// the next. Expected times from Python's zoneinfo (Europe/Berlin).
TEST(DosTimeBerlin, EachTimeTakesTheOffsetOfItsOwnHour)
{
    if (!IsBerlin()) GTEST_SKIP() << "run by platform_fat_dos_time_berlin_test under Europe/Berlin";
    struct Case {
        const char* what;
        SYSTEMTIME local;
        LONGLONG unix;
    } cases[] = {
        {"spring change day, after the change, asked first", At(2023, 3, 26, 3, 0, 0), 1679792400},
        {"spring change day, before the change", At(2023, 3, 26, 1, 59, 58), 1679792398},
        {"the day before the spring change", At(2023, 3, 25, 23, 59, 58), 1679785198},
        {"the day after the spring change", At(2023, 3, 27, 0, 0, 0), 1679868000},
        {"autumn change day, after the change, asked first", At(2023, 10, 29, 3, 0, 0), 1698544800},
        {"autumn change day, before the change", At(2023, 10, 29, 1, 59, 58), 1698537598},
        {"the day before the autumn change", At(2023, 10, 28, 12, 0, 0), 1698487200},
        {"the day after the autumn change", At(2023, 10, 30, 12, 0, 0), 1698663600},
        {"a leap day", At(2024, 2, 29, 12, 0, 0), 1709204400},
        {"the first DOS time", At(1980, 1, 1, 0, 0, 0), 315529200},
        {"the last DOS time", At(2107, 12, 31, 23, 59, 58), 4354815598},
    };
    for (const Case& c : cases) {
        FILETIME utc;
        ASSERT_TRUE(LocalTimeToUtc(c.local, &utc)) << c.what;
        EXPECT_EQ(c.unix, (Ticks(utc) - kUnixEpoch) / 10000000) << c.what;
    }
}

// Every quarter hour and every hour's last DOS second of four years, forward and then backward, against the
// zone's rules asked afresh; in a zone with summer time, each year holds its two days of change.
TEST(DosTime, LocalTimesTakeWhatTheZonesRulesGive)
{
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    const int changesAYear = zone.DaylightDate.wMonth ? 2 : 0;
    const int minutes[] = {0, 15, 30, 45, 59};
    for (WORD year : {1980, 2023, 2024, 2107}) {
        int changeDays = 0, mismatches = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (int d = 0; d < 372; ++d) {
                const int n = pass == 0 ? d : 371 - d;
                SYSTEMTIME day = At(year, (WORD)(n / 31 + 1), (WORD)(n % 31 + 1), 0, 0, 0);
                LONGLONG first, last;
                if (!ByTheZone(day, &first)) continue;  // no such day
                ASSERT_TRUE(ByTheZone(At(year, day.wMonth, day.wDay, 23, 59, 58), &last));
                if (pass == 0 && last - first != (86400 - 2) * 10000000ll) ++changeDays;
                for (int h = 0; h < 24; ++h) {
                    for (int m : minutes) {
                        const bool lastSecond = m == 59;  // the hour's last DOS second, with hundredths
                        SYSTEMTIME local =
                            At(year, day.wMonth, day.wDay, (WORD)h, (WORD)m, lastSecond ? 58 : 0, lastSecond ? 990 : 0);
                        LONGLONG expected = 0;
                        FILETIME got = {};
                        ASSERT_TRUE(ByTheZone(local, &expected));
                        if (!LocalTimeToUtc(local, &got) || Ticks(got) != expected) {
                            if (++mismatches <= 5)
                                ADD_FAILURE() << year << "-" << day.wMonth << "-" << day.wDay << " " << h << ":" << m
                                              << ": " << Ticks(got) << ", the zone gives " << expected;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(0, mismatches) << year;
        EXPECT_EQ(changesAYear, changeDays) << year << ": days on which the clocks change";
    }
}

// Threads converting at once, each through days that share their kept slots (days eight months apart, the
// days of change among them), every answer against the zone's rules asked beforehand: no thread takes the
// offset another thread kept for another day.
TEST(DosTime, ThreadsSharingKeptDaysEachGetTheirOwnDaysTimes)
{
    std::vector<SYSTEMTIME> times;
    std::vector<LONGLONG> expected;
    for (WORD year : {2023, 2024})
        for (WORD month = 1; month <= 12; ++month)
            for (WORD day : {1, 15, 26, 29, 31})
                for (WORD hour : {0, 2, 3, 12, 23}) {
                    LONGLONG utc;
                    const SYSTEMTIME local = At(year, month, day, hour, 30, 58);
                    if (!ByTheZone(local, &utc)) continue;
                    times.push_back(local);
                    expected.push_back(utc);
                }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 40; ++round)
                for (size_t i = 0; i < times.size(); ++i) {
                    const size_t at = (i * 7 + t * 13 + round) % times.size();
                    FILETIME got;
                    if (!LocalTimeToUtc(times[at], &got) || Ticks(got) != expected[at]) ++wrong;
                }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, wrong.load()) << "of " << 8 * 40 * times.size() << " conversions";
}

// Values the calendar does not hold, asked after a time of the same day was converted: refused, and the
// time given is left as it was.
TEST(DosTime, ValuesTheCalendarDoesNotHoldAreRefused)
{
    struct Case {
        const char* what;
        SYSTEMTIME local;
    } cases[] = {
        {"hour 24", At(2023, 3, 27, 24, 0, 0)},
        {"minute 60", At(2023, 3, 27, 12, 60, 0)},
        {"second 60", At(2023, 3, 27, 12, 0, 60)},
        {"1000 ms", At(2023, 3, 27, 12, 0, 58, 1000)},
        {"31 April", At(2023, 4, 31, 12, 0, 0)},
        {"day 0", At(2023, 3, 0, 12, 0, 0)},
        {"month 0", At(2023, 0, 1, 12, 0, 0)},
        {"month 13", At(2023, 13, 1, 12, 0, 0)},
    };
    FILETIME primed;
    ASSERT_TRUE(LocalTimeToUtc(At(2023, 3, 27, 12, 0, 0), &primed));
    ASSERT_TRUE(LocalTimeToUtc(At(2023, 4, 30, 12, 0, 0), &primed));
    for (const Case& c : cases) {
        FILETIME utc = {0x12345678, 0x9ABCDEF};
        LONGLONG reference;
        EXPECT_FALSE(ByTheZone(c.local, &reference)) << c.what << ": the zone's rules refuse it too";
        EXPECT_FALSE(LocalTimeToUtc(c.local, &utc)) << c.what;
        EXPECT_EQ(0x12345678u, utc.dwLowDateTime) << c.what;
        EXPECT_EQ(0x9ABCDEFu, utc.dwHighDateTime) << c.what;
    }
}

} // namespace
