// Layout modes, groups and splitter geometry of the main view.
#include "explorer/app/LayoutModes.h"

#include <algorithm>

namespace {

// Assignment A: trees above lists; assignment B: each tree left of its list.
constexpr int kAssignmentA[4] = {ePaneTreeA, ePaneTreeB, ePaneListA, ePaneListB};
constexpr int kAssignmentB[4] = {ePaneTreeA, ePaneListA, ePaneTreeB, ePaneListB};

struct ModeRow {
    const int* assignment;
    BOOL shown[4];
    int activePane;
};

constexpr ModeRow kModes[kLayoutModeCount] = {
    {kAssignmentA, {TRUE, FALSE, TRUE, FALSE}, 0},   // 0 tree A above list A
    {kAssignmentA, {TRUE, TRUE, FALSE, FALSE}, 0},   // 1 tree A left of tree B
    {kAssignmentA, {FALSE, FALSE, TRUE, TRUE}, 0},   // 2 list A left of list B
    {kAssignmentB, {TRUE, TRUE, FALSE, FALSE}, 0},   // 3 tree A left of list A
    {kAssignmentB, {TRUE, FALSE, TRUE, FALSE}, 0},   // 4 tree A above tree B
    {kAssignmentB, {FALSE, TRUE, FALSE, TRUE}, 0},   // 5 list A above list B
    {kAssignmentA, {TRUE, FALSE, FALSE, FALSE}, ePaneTreeA}, // 6 tree A alone
    {kAssignmentA, {FALSE, FALSE, TRUE, FALSE}, ePaneListA}, // 7 list A alone
    {kAssignmentB, {TRUE, TRUE, TRUE, TRUE}, 0},     // 8 tree A and list A above tree B and list B
    {kAssignmentA, {TRUE, TRUE, TRUE, TRUE}, 0},     // 9 both trees above both lists
};

struct Group {
    int modes[3];
    int size;
};

constexpr Group kGroups[kLayoutGroupCount] = {
    {{6, 7, 0}, 2},
    {{0, 4, 5}, 3},
    {{3, 1, 2}, 3},
    {{9, 8, 0}, 2},
};

void Clamp(LONG& low, LONG& high, LONG areaLow, LONG areaHigh, int thickness, int margin)
{
    if (low - areaLow < margin) {
        low = areaLow + margin;
        high = low + thickness;
    } else if (areaHigh - high < margin) {
        high = areaHigh - margin;
        low = high - thickness;
    }
}

} // namespace

BOOL GetLayoutPlan(int mode, LayoutPlan& plan)
{
    if (mode < 0 || mode >= kLayoutModeCount) return FALSE;
    const ModeRow& row = kModes[mode];
    for (int q = 0; q < 4; ++q) {
        plan.quadrant[q] = row.assignment[q];
        plan.shown[q] = row.shown[q];
    }
    plan.activePane = row.activePane;
    return TRUE;
}

BOOL IsLayoutInGroup(int group, int mode)
{
    if (group < 0 || group >= kLayoutGroupCount) return FALSE;
    const Group& g = kGroups[group];
    for (int i = 0; i < g.size; ++i)
        if (g.modes[i] == mode) return TRUE;
    return FALSE;
}

int CycleLayoutGroup(int group, int mode, int& index)
{
    const Group& g = kGroups[group];
    if (IsLayoutInGroup(group, mode)) index = (index + 1) % g.size;
    if (index < 0 || index >= g.size) index = 0;
    return g.modes[index];
}

void PlaceSplitters(SplitterGeometry& g, int percentX, int percentY)
{
    LONG x = g.area.left + (g.area.right - g.area.left) * percentX / 100;
    LONG y = g.area.top + (g.area.bottom - g.area.top) * percentY / 100;
    g.vertical = {x, g.area.top, x + g.thickness, g.area.bottom};
    g.horizontal = {g.area.left, y, g.area.right, y + g.thickness};
    ClampSplitters(g);
}

void ClampSplitters(SplitterGeometry& g)
{
    Clamp(g.vertical.left, g.vertical.right, g.area.left, g.area.right, g.thickness, g.margin);
    Clamp(g.horizontal.top, g.horizontal.bottom, g.area.top, g.area.bottom, g.thickness, g.margin);
    // On a short area (a landscape screen) the lower panes keep room for a few rows.
    const LONG third = g.area.top + (g.area.bottom - g.area.top) / 3;
    const LONG lowest = std::max(g.area.bottom - g.lowerRoom - g.thickness, third);
    if (g.lowerRoom > 0 && g.horizontal.top > lowest) {
        g.horizontal.top = lowest;
        g.horizontal.bottom = lowest + g.thickness;
    }
    g.vertical.top = g.area.top;
    g.vertical.bottom = g.area.bottom;
    g.horizontal.left = g.area.left;
    g.horizontal.right = g.area.right;
}

void SplitterPercents(const SplitterGeometry& g, int& percentX, int& percentY)
{
    LONG width = g.area.right - g.area.left;
    LONG height = g.area.bottom - g.area.top;
    if (width > 0) percentX = static_cast<int>((g.vertical.left - g.area.left) * 100 / width);
    if (height > 0) percentY = static_cast<int>((g.horizontal.top - g.area.top) * 100 / height);
}

RECT QuadrantRect(int quadrant, const BOOL shown[4], const SplitterGeometry& g)
{
    const RECT& a = g.area;
    const RECT& v = g.vertical;
    const RECT& h = g.horizontal;
    switch (quadrant) {
    case 0: return {a.left, a.top, shown[1] ? v.left : a.right, shown[2] ? h.top : a.bottom};
    case 1: return {shown[0] ? v.right : a.left, a.top, a.right, shown[3] ? h.top : a.bottom};
    case 2: return {a.left, shown[0] ? h.bottom : a.top, shown[3] ? v.left : a.right, a.bottom};
    default: return {shown[2] ? v.right : a.left, shown[1] ? h.bottom : a.top, a.right, a.bottom};
    }
}
