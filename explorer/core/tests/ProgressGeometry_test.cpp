// Progress bar geometry and text: filled and empty parts, margins of both styles, percentages.
#include "explorer/core/ProgressGeometry.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>

namespace {

// Follows a bar from numbers to pixels. ProgressFraction reduces position and range to 0..1,
// ProgressWorkRect takes the style's margin off the client area, and SplitProgressRect cuts what
// remains at that fraction; the text functions then give the label's place and wording. Rect
// writes the four edges as one string, so a single comparison covers them and a failure shows them
// all.
std::string Rect(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

TEST(ProgressGeometry, FractionIsClampedAndEmptyRangesGiveNothing)
{
    struct Case {
        const char* what;
        int pos, minimum, maximum;
        double expected;
    } cases[] = {
        {"start", 0, 0, 100, 0.0},       {"quarter", 25, 0, 100, 0.25},   {"end", 100, 0, 100, 1.0},
        {"beyond", 150, 0, 100, 1.0},     {"below", -5, 0, 100, 0.0},      {"offset range", 15, 10, 20, 0.5},
        {"empty range", 5, 7, 7, 0.0},    {"inverted range", 5, 9, 1, 0.0},
        {"wide range", 2000000000, -2000000000, 2000000000, 1.0},
    };
    // The wide range spans 4000000000, more than an int holds, so the subtraction must be done in
    // a wider type. A maximum at or below the minimum gives 0 and never divides.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.expected, ProgressFraction(c.pos, c.minimum, c.maximum)) << c.what;
}

TEST(ProgressGeometry, PartsAtBothPixelDensities)
{
    // The progress windows' bar is 127x10 dialog units: 190x16 pixels at 96 dpi, 380x32 at 192 dpi.
    struct Case {
        const char* what;
        RECT client;
        BOOL gradient, vertical;
        double f;
        const char* filled;
        const char* empty;
        const char* text;
    } cases[] = {
        {"96 dpi gradient, a third", {0, 0, 190, 16}, TRUE, FALSE, 1.0 / 3, "0,0,63,16", "63,0,190,16", "3,0,187,16"},
        {"192 dpi gradient, a third", {0, 0, 380, 32}, TRUE, FALSE, 1.0 / 3, "0,0,126,32", "126,0,380,32",
         "3,0,377,32"},
        {"96 dpi plain, half", {0, 0, 190, 16}, FALSE, FALSE, 0.5, "1,1,95,15", "95,1,189,15", "1,1,189,15"},
        {"192 dpi plain, 0.999 truncates", {0, 0, 380, 32}, FALSE, FALSE, 0.999, "1,1,378,31", "378,1,379,31",
         "1,1,379,31"},
        {"empty", {0, 0, 190, 16}, TRUE, FALSE, 0.0, "0,0,0,16", "0,0,190,16", "3,0,187,16"},
        {"full", {0, 0, 190, 16}, TRUE, FALSE, 1.0, "0,0,190,16", "190,0,190,16", "3,0,187,16"},
        {"vertical fills from the bottom", {0, 0, 20, 100}, TRUE, TRUE, 0.25, "0,75,20,100", "0,0,20,75",
         "3,0,17,100"},
    };
    for (const Case& c : cases) {
        // Only the plain style loses a pixel on each side: 190x16 becomes 1,1,189,15.
        RECT work = ProgressWorkRect(c.client, c.gradient);
        // Half of the 188 pixels left is 94, so the edge lies at 1 + 94 = 95; 0.999 of 378
        // truncates to 377 and the edge to 378. Both parts share that edge, leaving no gap. A
        // vertical bar measures from the bottom: 25 of 100 rows start at 75.
        ProgressParts parts = SplitProgressRect(work, c.f, c.vertical);
        EXPECT_EQ(c.filled, Rect(parts.filled)) << c.what;
        EXPECT_EQ(c.empty, Rect(parts.empty)) << c.what;
        // The gradient style insets the text by 3 pixels left and right at either density.
        EXPECT_EQ(c.text, Rect(ProgressTextRect(work, c.gradient))) << c.what;
    }
}

TEST(ProgressGeometry, TextIsTheCallersOrTheTruncatedPercentage)
{
    EXPECT_EQ(CString(L"0%"), ProgressBarText(L"", 0.0));
    EXPECT_EQ(CString(L"33%"), ProgressBarText(L"", 1.0 / 3));
    EXPECT_EQ(CString(L"99%"), ProgressBarText(L"", 0.999));
    EXPECT_EQ(CString(L"100%"), ProgressBarText(L"", 1.0));
    EXPECT_EQ(CString(L"Used 40 MB"), ProgressBarText(L"Used 40 MB", 0.4));
    EXPECT_EQ(CString(L" "), ProgressBarText(L" ", 0.4)) << "a blank is still the caller's text";
}
