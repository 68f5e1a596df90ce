// The layout table, the group cycles and the splitter geometry.
#include "explorer/app/LayoutModes.h"

#include <gtest/gtest.h>

namespace {

// A 240x200 pane area below 40 pixels of bars, both splitters at 50%.
SplitterGeometry HalvedArea()
{
    // The area runs from y 40 to 240, so 50% puts the vertical splitter at 240 / 2 = 120 and the
    // horizontal one at 40 + 200 / 2 = 140. The lower room stays zero, which sets no limit for the
    // lower panes.
    SplitterGeometry g = {};
    g.area = {0, 40, 240, 240};
    g.thickness = 4;
    g.margin = 1;
    PlaceSplitters(g, 50, 50);
    return g;
}

} // namespace

TEST(LayoutModes, EachModeFillsAndShowsItsQuadrants)
{
    // One row per mode: the pane number in each quadrant, which quadrants show, and the active
    // pane the plan names. Quadrants count top left, top right, bottom left, bottom right.
    struct Case {
        int mode;
        int q[4];
        BOOL shown[4];
        int active;
    };
    // The two orders differ in the middle: B swaps the panes of quadrants 1 and 2. Mode 0 shows
    // panes 1 and 3 one above the other, mode 3 the same two side by side.
    const int A[4] = {1, 2, 3, 4}, B[4] = {1, 3, 2, 4};
    const Case cases[] = {
        {0, {A[0], A[1], A[2], A[3]}, {1, 0, 1, 0}, 0}, {1, {A[0], A[1], A[2], A[3]}, {1, 1, 0, 0}, 0},
        {2, {A[0], A[1], A[2], A[3]}, {0, 0, 1, 1}, 0}, {3, {B[0], B[1], B[2], B[3]}, {1, 1, 0, 0}, 0},
        {4, {B[0], B[1], B[2], B[3]}, {1, 0, 1, 0}, 0}, {5, {B[0], B[1], B[2], B[3]}, {0, 1, 0, 1}, 0},
        {6, {A[0], A[1], A[2], A[3]}, {1, 0, 0, 0}, 1}, {7, {A[0], A[1], A[2], A[3]}, {0, 0, 1, 0}, 3},
        {8, {B[0], B[1], B[2], B[3]}, {1, 1, 1, 1}, 0}, {9, {A[0], A[1], A[2], A[3]}, {1, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        LayoutPlan plan = {};
        ASSERT_TRUE(GetLayoutPlan(c.mode, plan)) << "mode " << c.mode;
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(c.q[q], plan.quadrant[q]) << "mode " << c.mode << " Q" << q;
            EXPECT_EQ(c.shown[q], plan.shown[q]) << "mode " << c.mode << " Q" << q;
        }
        EXPECT_EQ(c.active, plan.activePane) << "mode " << c.mode;
    }
    // Modes run from 0 to 9, so the values just outside both ends are refused.
    LayoutPlan plan = {};
    EXPECT_FALSE(GetLayoutPlan(10, plan));
    EXPECT_FALSE(GetLayoutPlan(-1, plan));
}

TEST(LayoutModes, GroupsCycleFromTheModeLastUsed)
{
    // One remembered position per group, carried through all the steps, so their order matters.
    int index[4] = {};
    struct Step {
        int group;
        int from;
        int to;
    };
    // The horizontal group goes from 3 to 1, is left for the quadro group, and on return from 8
    // gives 1 again, not its first mode 3. The vertical group goes 0, 4, 5 and wraps to 0.
    const Step steps[] = {{eGroupVertical, 3, 0}, {eGroupVertical, 0, 4}, {eGroupVertical, 4, 5},
                          {eGroupVertical, 5, 0}, {eGroupSingle, 0, 6},   {eGroupSingle, 6, 7},
                          {eGroupSingle, 7, 6},   {eGroupHorizontal, 6, 3}, {eGroupHorizontal, 3, 1},
                          {eGroupQuadro, 1, 9},   {eGroupQuadro, 9, 8},   {eGroupHorizontal, 8, 1}};
    for (const Step& s : steps)
        EXPECT_EQ(s.to, CycleLayoutGroup(s.group, s.from, index[s.group])) << "group " << s.group << " from " << s.from;
    // The four groups split the ten modes without overlap. The count is needed because a two-mode
    // group leaves its third slot at 0, which is itself a valid mode.
    const struct {
        int group;
        int inside[3];
        int count;
    } members[] = {{eGroupSingle, {6, 7}, 2}, {eGroupVertical, {0, 4, 5}, 3}, {eGroupHorizontal, {1, 2, 3}, 3},
                   {eGroupQuadro, {8, 9}, 2}};
    for (const auto& m : members)
        for (int mode = 0; mode < 10; ++mode) {
            bool inside = false;
            for (int i = 0; i < m.count; ++i) inside = inside || m.inside[i] == mode;
            EXPECT_EQ(inside, IsLayoutInGroup(m.group, mode) != FALSE) << "group " << m.group << " mode " << mode;
        }
}

TEST(LayoutModes, SplittersSitAtTheirPercentagesAndStayInside)
{
    SplitterGeometry g = HalvedArea();
    EXPECT_EQ(120, g.vertical.left);
    EXPECT_EQ(124, g.vertical.right);
    EXPECT_EQ(140, g.horizontal.top) << "half of the pane area below the bars";
    int x = 0, y = 0;
    // The way back from positions to percentages: 120 of 240 and 140 - 40 = 100 of 200 both give
    // 50.
    SplitterPercents(g, x, y);
    EXPECT_EQ(50, x);
    EXPECT_EQ(50, y);

    // Both splitters are put outside the area, as a drag could do; clamping moves them back and
    // keeps their thickness of 4.
    g.vertical.left = -30;
    g.vertical.right = -26;
    g.horizontal.top = 400;
    g.horizontal.bottom = 404;
    ClampSplitters(g);
    EXPECT_EQ(1, g.vertical.left) << "one pixel inside the left edge";
    EXPECT_EQ(5, g.vertical.right);
    EXPECT_EQ(239, g.horizontal.bottom) << "one pixel inside the bottom edge";
    EXPECT_EQ(235, g.horizontal.top);

    // Placing clamps as well: 100% would start the horizontal splitter at 240, the area's very
    // bottom, yet it ends at 239.
    PlaceSplitters(g, 0, 100);
    EXPECT_EQ(1, g.vertical.left);
    EXPECT_EQ(239, g.horizontal.bottom);
}

TEST(LayoutModes, QuadrantsShareTheAreaAroundTheSplitters)
{
    SplitterGeometry g = HalvedArea();
    const BOOL all[4] = {TRUE, TRUE, TRUE, TRUE};
    const RECT expectedAll[4] = {{0, 40, 120, 140}, {124, 40, 240, 140}, {0, 144, 120, 240}, {124, 144, 240, 240}};
    for (int q = 0; q < 4; ++q) {
        RECT r = QuadrantRect(q, all, g);
        EXPECT_TRUE(EqualRect(&expectedAll[q], &r) != FALSE) << q;
    }
    // With the right-hand quadrants hidden, the left ones take the full width and just the
    // horizontal splitter still divides the area.
    const BOOL vertical[4] = {TRUE, FALSE, TRUE, FALSE};
    RECT top = QuadrantRect(0, vertical, g), bottom = QuadrantRect(2, vertical, g);
    const RECT expectedTop = {0, 40, 240, 140}, expectedBottom = {0, 144, 240, 240};
    EXPECT_TRUE(EqualRect(&expectedTop, &top) != FALSE);
    EXPECT_TRUE(EqualRect(&expectedBottom, &bottom) != FALSE);
    // A lone quadrant gets the whole area, including the strips under both splitters.
    const BOOL single[4] = {FALSE, FALSE, TRUE, FALSE};
    RECT whole = QuadrantRect(2, single, g);
    EXPECT_TRUE(EqualRect(&g.area, &whole) != FALSE);
}

// On a short area the lower panes keep their room for a few rows, the upper ones a third of the area; a tall
// area and a splitter above the limit are left alone.
TEST(LayoutModes, TheLowerPanesKeepRoomForRows)
{
    struct Case {
        const char* what;
        LONG top, bottom;
        int percentY;
        LONG expectedTop;
    };
    // Area 40 to 180: half gives 40 + 70 = 110, but 84 pixels of room and the splitter's 4 allow
    // at most 180 - 88 = 92. Area 40 to 100: that limit would be 12, so the upper third wins, 40 +
    // 20 = 60. At 20% the splitter sits at 40 + 28 = 68, above the limit of 92, and stays.
    const Case cases[] = {
        {"tall area, splitter in the middle", 40, 300, 50, 170},
        {"short area: the list keeps 84 pixels", 40, 180, 50, 92},
        {"very short area: the tree keeps a third", 40, 100, 50, 60},
        {"splitter already high", 40, 180, 20, 68},
    };
    for (const Case& c : cases) {
        SplitterGeometry g = {};
        g.area = {0, c.top, 320, c.bottom};
        g.thickness = 4;
        g.margin = 1;
        g.lowerRoom = 84;
        PlaceSplitters(g, 50, c.percentY);
        EXPECT_EQ(c.expectedTop, g.horizontal.top) << c.what;
        EXPECT_EQ(c.expectedTop + 4, g.horizontal.bottom) << c.what;
    }
}
