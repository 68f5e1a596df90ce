// The progress windows' bar feed: throttle, repeated positions and percentages.
#include "explorer/core/ProgressFeed.h"

#include <gtest/gtest.h>

// Checks the arithmetic and the filter between an operation and its bar. ProgressPercent truncates
// to a whole percentage, and AdvanceProgressFeed compares a new position and time with those kept
// in the ProgressFeed. A repeated position is refused; a new one passes if it is zero, equals the
// range or comes more than 100 ms after the last one shown.
TEST(ProgressFeed, Percentages)
{
    struct Case {
        DWORD pos, range;
        int percent;
    } cases[] = {
        {5, 0, 0},     {0, 100, 0},   {1, 3, 33},     {2, 3, 66},   {3, 3, 100},
        {7, 3, 100},   {3000000000u, 4000000000u, 75}, {4294967295u, 4294967295u, 100},
        {4294967294u, 4294967295u, 99},
    };
    // 3000000000 * 100 does not fit in 32 bits, so the large cases need wider arithmetic. A zero
    // range gives 0 instead of a division.
    for (const Case& c : cases) EXPECT_EQ(c.percent, ProgressPercent(c.pos, c.range)) << c.pos << " of " << c.range;
}

TEST(ProgressFeed, OnlyTheFirstTheLastAndZeroPassWithin100Ms)
{
    // Positions 50 ms apart; the tick starts well after the feed's zero stamp.
    struct Step {
        DWORD now, pos;
        bool shown;
        const char* what;
    } steps[] = {
        {10000, 10, true, "first position"},
        {10050, 20, false, "50 ms later"},
        {10100, 30, false, "100 ms after the last shown is still too soon"},
        {10101, 40, true, "more than 100 ms"},
        {10150, 0, true, "0 always passes"},
        {10200, 0, false, "the same position again"},
        {10220, 45, false, "throttled"},
        {10230, 50, true, "the range always passes"},
        {10240, 50, false, "but not twice"},
    };
    ProgressFeed feed;
    feed.range = 50;
    // Differs from the first step's 10, which would otherwise count as a repeat.
    feed.lastPos = 5;
    for (const Step& s : steps) {
        int percent = -1;
        EXPECT_EQ(s.shown, AdvanceProgressFeed(feed, s.pos, s.now, percent) != FALSE) << s.what;
        if (s.shown) {
            EXPECT_EQ(ProgressPercent(s.pos, 50), percent) << s.what;
        }
    }
}

TEST(ProgressFeed, AOneBarWindowIgnoresItsFirstZeroADualWindowShowsIt)
{
    int percent = -1;
    ProgressFeed single;  // last position 0 at construction
    single.range = 10;
    EXPECT_FALSE(AdvanceProgressFeed(single, 0, 5000, percent));
    ProgressFeed dual;
    dual.range = 10;
    // No zero equals this value, so the first 0 counts as a change.
    dual.lastPos = (DWORD)-1;
    EXPECT_TRUE(AdvanceProgressFeed(dual, 0, 5000, percent));
    EXPECT_EQ(0, percent);
}
