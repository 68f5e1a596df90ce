// The main view's ten pane layouts, the four layout groups the toolbar cycles through, and the splitter
// geometry; no windows, so the rules are tested on their own.
#pragma once
#include "explorer/panels/PanelRecords.h"

constexpr int kLayoutModeCount = 10;

// Which pane each quadrant (Q0 top left, Q1 top right, Q2 bottom left, Q3 bottom right) holds, which
// quadrants are shown, and the pane a mode makes active (0: the active pane stays).
struct LayoutPlan {
    int quadrant[4];
    BOOL shown[4];
    int activePane;
};

// FALSE for a mode outside 0..9 (nothing is assigned then).
BOOL GetLayoutPlan(int mode, LayoutPlan& plan);

enum LayoutGroup : int { eGroupSingle = 0, eGroupVertical = 1, eGroupHorizontal = 2, eGroupQuadro = 3 };
constexpr int kLayoutGroupCount = 4;

// single = 6 or 7; vertical = 0, 4 or 5; horizontal = 1, 2 or 3; quadro = 8 or 9.
BOOL IsLayoutInGroup(int group, int mode);
// The group's next mode: its index advances (wrapping) when mode is in the group, else stays.
int CycleLayoutGroup(int group, int mode, int& index);

// Splitters: rectangles of the given thickness inside the pane area.
struct SplitterGeometry {
    RECT area;
    RECT vertical;
    RECT horizontal;
    int thickness;
    int margin;     // what a splitter keeps from the area's edges
    int lowerRoom;  // what the horizontal splitter leaves below itself while the upper panes keep a third
};

// Places both splitters at the percentages of the pane area, then clamps them.
void PlaceSplitters(SplitterGeometry& g, int percentX, int percentY);
// Keeps each splitter at least the margin inside the area and the horizontal one the lower room above the
// bottom; the other edge follows at the thickness.
void ClampSplitters(SplitterGeometry& g);
// The splitters' positions as percentages of the pane area.
void SplitterPercents(const SplitterGeometry& g, int& percentX, int& percentY);
// The rectangle of a quadrant given which quadrants are shown.
RECT QuadrantRect(int quadrant, const BOOL shown[4], const SplitterGeometry& g);
