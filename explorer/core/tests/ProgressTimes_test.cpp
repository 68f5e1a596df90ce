// The progress bar's time estimate and duration texts.
#include "explorer/core/ProgressTimes.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>

// Checks how a bar's time line is worked out and worded. EstimateProgressTimes derives elapsed,
// remaining and total milliseconds from the clock and the position, or sets all three to
// kNoEstimate; FormatDuration words one such value, and the labelled functions put a caption
// before it.
TEST(ProgressTimes, EstimateFromTheTimePerUnit)
{
    struct Case {
        const char* what;
        DWORD now, start;
        int pos, minimum, maximum;
        DWORD elapsed, remaining, total;
    } cases[] = {
        {"30 s at 25 of 100", 31000, 1000, 25, 0, 100, 30000, 90000, 120000},
        {"per unit truncates", 1000, 0, 3, 0, 100, 1000, 32300, 33300},
        {"no progress yet", 5000, 0, 0, 0, 100, kNoEstimate, kNoEstimate, kNoEstimate},
        {"at the maximum", 5000, 0, 100, 0, 100, kNoEstimate, kNoEstimate, kNoEstimate},
        {"below the minimum", 5000, 0, 5, 10, 100, kNoEstimate, kNoEstimate, kNoEstimate},
        {"clock before the start", 100, 200, 50, 0, 100, kNoEstimate, kNoEstimate, kNoEstimate},
        {"offset range", 10000, 0, 20, 10, 110, 10000, 90000, 100000},
    };
    for (const Case& c : cases) {
        // The time per unit is truncated first: 1000 / 3 gives 333, times 100 units is 33300 in
        // total, less the 1000 passed leaves 32300. A clock before the start gives no estimate,
        // where an unsigned difference would wrap to a huge time.
        ProgressEstimate e = EstimateProgressTimes(c.now, c.start, c.pos, c.minimum, c.maximum);
        EXPECT_EQ(c.elapsed, e.elapsed) << c.what;
        EXPECT_EQ(c.remaining, e.remaining) << c.what;
        EXPECT_EQ(c.total, e.total) << c.what;
    }
}

TEST(ProgressTimes, DurationTexts)
{
    struct Case {
        DWORD ms;
        const wchar_t* text;
    } cases[] = {
        {kNoEstimate, L"N/A"},
        {0, L"0 seconds"},
        {1000, L"1 second"},
        {59999, L"59 seconds"},
        {60000, L"1 minute"},
        {150000, L"2 minutes"},
        {3600000, L"1 hour, 0 minutes"},
        {3725000, L"1 hour, 2 minutes"},
        {7260000, L"2 hours, 1 minute"},
        {90000000, L"1 day, 1 hour"},
        {5u * 86400000u + 23u * 3600000u, L"5 days, 23 hours"},
        {518400000, L"N/A"},
    };
    // Units are truncated, so 150000 ms is 2 minutes, and from an hour on two units are shown. Six
    // full days, 518400000 ms, already read as N/A.
    for (const Case& c : cases) EXPECT_EQ(CString(c.text), FormatDuration(c.ms)) << c.ms;
}

TEST(ProgressTimes, LabelledTextsAreEmptyWithoutAnEstimate)
{
    EXPECT_EQ(CString(L"Left: 1 minute"), FormatLeftText(90000));
    EXPECT_EQ(CString(L"Passed: 30 seconds"), FormatPassedText(30000));
    EXPECT_EQ(CString(L"Time: 2 minutes"), FormatTotalText(120000));
    // Zero is left out here as well, although FormatDuration alone words it as 0 seconds.
    for (DWORD none : {DWORD(0), kNoEstimate}) {
        EXPECT_EQ(CString(), FormatLeftText(none));
        EXPECT_EQ(CString(), FormatPassedText(none));
        EXPECT_EQ(CString(), FormatTotalText(none));
    }
}
