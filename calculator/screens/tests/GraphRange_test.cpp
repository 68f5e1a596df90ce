// The graph view's range: zoom limits, pans, rectangle zoom, fit and the edge labels.
#include "GraphRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::wstring Labels(const GraphRange& r)
{
    return FormatRangeLabel(r.height - r.originY, r.height) + L" " + FormatRangeLabel(-r.originY, r.height) + L" " +
           FormatRangeLabel(-r.originX, r.width) + L" " + FormatRangeLabel(r.width - r.originX, r.width);
}

TEST(GraphRange, NewViewAndZoomSteps)
{
    GraphRange r;
    EXPECT_EQ(L"5 -5 -5 5", Labels(r));
    ASSERT_TRUE(r.ZoomIn());
    EXPECT_EQ(5, r.width);
    EXPECT_EQ(L"2.5 -2.5 -2.5 2.5", Labels(r));
    for (int i = 0; i < 18; ++i) ASSERT_TRUE(r.ZoomIn()) << i;
    EXPECT_NEAR(1.9e-5, r.width, 0.1e-5);
    const GraphRange before = r;
    EXPECT_FALSE(r.ZoomIn());
    EXPECT_EQ(before.width, r.width);
    r.Reset();
    int outs = 0;
    while (r.ZoomOut()) ++outs;
    EXPECT_EQ(16, outs) << "10 x 2^16 is the last extent within 10^6";
    EXPECT_LE(r.width, GraphRange::kMaxExtent);
}

TEST(GraphRange, TapsDragsAndEdges)
{
    GraphRange r;
    r.Recentre(120, 150, 240, 300);
    EXPECT_EQ(L"5 -5 -5 5", Labels(r)) << "a tap at the middle";
    EXPECT_TRUE(r.AutoScroll(228, 150, 240, 300)) << "0.95 w pans right by a tenth";
    EXPECT_DOUBLE_EQ(4, r.originX);
    EXPECT_FALSE(r.AutoScroll(120, 150, 240, 300));
    r.Reset();
    EXPECT_FALSE(r.ZoomToRectangle(100, 100, 140, 140, 240, 300)) << "a 40-pixel rectangle";
    EXPECT_EQ(10, r.width);
    EXPECT_TRUE(r.ZoomToRectangle(60, 75, 180, 225, 240, 300));
    EXPECT_EQ(5, r.width);
    EXPECT_EQ(5, r.height);
    EXPECT_EQ(L"2.5 -2.5 -2.5 2.5", Labels(r));
}

// Rectangle zooms stop at the smallest extent like the zoom steps, on either axis.
TEST(GraphRange, RectangleZoomStopsAtTheSmallestExtent)
{
    const struct {
        int x1, y1, x2, y2;  // on a 240 x 300 plot
        int zooms;           // the drags that zoom before the next would go below 1e-5
    } kCases[] = {
        {60, 75, 180, 225, 19},   // halves both extents: 10 / 2^19 = 1.9e-5
        {0, 0, 240, 60, 8},       // a fifth of the height: 10 / 5^8 = 2.56e-5
        {0, 0, 51, 300, 8},       // 51 / 240 of the width: 10 x 0.2125^8 = 4.2e-5
    };
    for (const auto& c : kCases) {
        GraphRange r;
        int zooms = 0;
        for (int i = 0; i < 40; ++i) {
            const GraphRange before = r;
            if (!r.ZoomToRectangle(c.x1, c.y1, c.x2, c.y2, 240, 300)) {
                EXPECT_EQ(before.width, r.width);
                EXPECT_EQ(before.originX, r.originX);
                EXPECT_EQ(before.height, r.height);
                break;
            }
            ++zooms;
        }
        EXPECT_EQ(c.zooms, zooms) << c.x2 << " x " << c.y2;
        EXPECT_GE(r.width, GraphRange::kMinExtent);
        EXPECT_GE(r.height, GraphRange::kMinExtent);
    }
}

TEST(GraphRange, FitPutsTheMinimaInsideAndNeverMakesAnEmptyExtent)
{
    GraphRange r;
    r.Fit(1, 11, 0, 10);
    EXPECT_DOUBLE_EQ(11, r.width);
    EXPECT_DOUBLE_EQ(-0.45, r.originX);
    r.Fit(3, 3, 0, 0);
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    EXPECT_LT(-r.originX, 3);
    EXPECT_GT(r.width - r.originX, 3);
}

TEST(GraphRange, SamplesWithoutANumberAreGapsAndFarOnesAreHeld)
{
    GraphRange r;
    EXPECT_EQ(GraphRange::kGap, r.SampleRow(std::numeric_limits<double>::quiet_NaN(), 300));
    EXPECT_EQ(GraphRange::kGap, r.SampleRow(std::numeric_limits<double>::infinity(), 300));
    EXPECT_EQ(150, r.SampleRow(0, 300));
    EXPECT_EQ(-600, r.SampleRow(1e300, 300));
    EXPECT_EQ(900, r.SampleRow(-1e300, 300));
}

TEST(GraphRange, LabelsAreShortened)
{
    const struct {
        double value;
        const wchar_t* label;
    } cases[] = {{5, L"5"}, {-2.5, L"-2.5"}, {1.23456789, L"1.2345"}, {-1.23456789, L"-1.2345"},
                 {12.3456789, L"12.3456789"}, {1.23456789e-20, L"1.234e-20"}, {1e-7, L"1.0000e-7"}, {-0.0000123456, L"-1.23e-5"}};
    for (const auto& c : cases) EXPECT_EQ(c.label, FormatRangeLabel(c.value, 10)) << c.value;
}

// At the smallest extents the labels keep the decimals that tell opposite edges apart.
TEST(GraphRange, LabelsShowTheRangeAtTheSmallestZoom)
{
    const struct {
        double centreX, centreY;
        const wchar_t* labels;  // top, bottom, left, right
    } kCases[] = {
        {5, 5, L"5.000009 4.999990 4.999990 5.000009"},
        {-5, 1.25, L"1.250009 1.249990 -5.000009 -4.999990"},
        {0, 0, L"9.536e-6 -9.53e-6 -9.53e-6 9.536e-6"},
        // Twelve significant digits labelled all four edges "12345678.5".
        {12345678.5, -12345678.5, L"-12345678.49999 -12345678.50001 12345678.49999 12345678.50001"},
        {1e9, 0, L"9.536e-6 -9.53e-6 999999999.99999 1000000000.00001"},
    };
    for (const auto& c : kCases) {
        GraphRange r;
        while (r.ZoomIn()) {}
        r.originX = r.width / 2 - c.centreX;
        r.originY = r.height / 2 - c.centreY;
        EXPECT_EQ(c.labels, Labels(r)) << c.centreX << ", " << c.centreY;
    }
}


// Opposite edges never read alike while the view's numbers differ: at 1e12 and 1e15 every edge was labelled
// "1.e+012" or "1.e+015" (a label with an exponent keeps ten characters), where 999999999999.6875 and
// 1000000000000.3125, 999999999999995 and 1000000000000005 are the edges.
TEST(GraphRange, EdgeLabelsWithAnExponentTellTheEdgesApart)
{
    const struct {
        const char* what;
        double centre;
        int zoomIns;
    } kCases[] = {
        {"1e12, width 0.625", 1e12, 4},
        {"1e15, width 10", 1e15, 0},
        {"1e15, width 0.625", 1e15, 4},
    };
    for (const auto& c : kCases) {
        GraphRange r;
        for (int i = 0; i < c.zoomIns; ++i) ASSERT_TRUE(r.ZoomIn()) << c.what;
        r.originX = r.width / 2 - c.centre;
        r.originY = r.height / 2 - c.centre;
        ASSERT_NE(r.height - r.originY, -r.originY) << c.what << ": the edges themselves differ";
        EXPECT_NE(FormatRangeLabel(r.height - r.originY, r.height), FormatRangeLabel(-r.originY, r.height)) << c.what;
        EXPECT_NE(FormatRangeLabel(-r.originX, r.width), FormatRangeLabel(r.width - r.originX, r.width)) << c.what;
    }
}

} // namespace
