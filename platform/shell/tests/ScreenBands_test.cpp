// Screen bands and full-screen rectangles for the screens of the device, as tables.
#include "platform/shell/AygShell.h"
#include "platform/shell/ScreenBands.h"
#include "platform/shell/tests/RectAssert.h"

#include <gtest/gtest.h>

// Checks the layout of the screen's bands and the full-screen rectangle chosen from them, each
// against a table of expected rectangles. The bands run down the whole width: navigation bar, work
// area, menu bar, with the input panel standing on the menu bar inside the work area. Band heights
// follow the dpi and not the screen's size: 26 for a bar and 80 for the panel at 96 dpi, 52 and
// 160 at 192.
TEST(ScreenBands, BarsAndWorkAreaScaleWithTheScreen)
{
    struct Case {
        const char* what;
        int width, height, dpi;
        RECT nav, work, menu, panel;
    } cases[] = {
        {"portrait", 240, 320, 96, {0, 0, 240, 26}, {0, 26, 240, 294}, {0, 294, 240, 320}, {0, 214, 240, 294}},
        {"landscape", 320, 240, 96, {0, 0, 320, 26}, {0, 26, 320, 214}, {0, 214, 320, 240}, {0, 134, 320, 214}},
        {"square", 240, 240, 96, {0, 0, 240, 26}, {0, 26, 240, 214}, {0, 214, 240, 240}, {0, 134, 240, 214}},
        {"VGA portrait", 480, 640, 192, {0, 0, 480, 52}, {0, 52, 480, 588}, {0, 588, 480, 640}, {0, 428, 480, 588}},
        {"VGA landscape", 640, 480, 192, {0, 0, 640, 52}, {0, 52, 640, 428}, {0, 428, 640, 480}, {0, 268, 640, 428}},
    };
    for (const Case& c : cases) {
        ScreenBands bands = ComputeScreenBands(c.width, c.height, c.dpi);
        EXPECT_TRUE(SameRect(c.nav, bands.navBar)) << c.what;
        EXPECT_TRUE(SameRect(c.work, bands.workArea)) << c.what;
        EXPECT_TRUE(SameRect(c.menu, bands.menuBar)) << c.what;
        EXPECT_TRUE(SameRect(c.panel, bands.inputPanel)) << c.what;
        // Not in the table because it follows from it: the work area cut off at the panel's top,
        // so portrait gives {0, 26, 240, 214}.
        RECT above = {c.work.left, c.work.top, c.work.right, c.panel.top};
        EXPECT_TRUE(SameRect(above, bands.aboveInputPanel)) << c.what;
    }
}

// A flag without sizing meaning yields an empty rectangle. SHIDIF_FULLSCREENNOMENUBAR sizes even
// alone, reaches down to 320 over the menu bar's band, and like SHIDIF_SIZEDLGFULLSCREEN pays no
// heed to the panel.
TEST(ScreenBands, FullScreenRectFollowsTheSizingFlags)
{
    const ScreenBands bands = ComputeScreenBands(240, 320, 96);
    struct Case {
        const char* what;
        DWORD flags;
        bool panelUp;
        RECT expected;
    } cases[] = {
        {"no sizing flag", SHIDIF_DONEBUTTON, false, {0, 0, 0, 0}},
        {"sized, panel down", SHIDIF_SIZEDLG, false, {0, 26, 240, 294}},
        {"sized, panel up", SHIDIF_SIZEDLG, true, {0, 26, 240, 214}},
        {"full screen ignores the panel", SHIDIF_SIZEDLGFULLSCREEN, true, {0, 26, 240, 294}},
        {"no menu bar takes its band", SHIDIF_FULLSCREENNOMENUBAR | SHIDIF_SIZEDLGFULLSCREEN, false, {0, 26, 240, 320}},
        {"no menu bar with the panel up", SHIDIF_FULLSCREENNOMENUBAR, true, {0, 26, 240, 320}},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameRect(c.expected, FullScreenRect(bands, c.flags, c.panelUp))) << c.what;
}

// A dpi of 0 leaves the value as it is; otherwise it grows by dpi / 96, so 26 at 144 gives 26 *
// 144 / 96 = 39.
TEST(ScreenBands, UnknownDpiCountsAsNinetySix)
{
    EXPECT_EQ(26, ScaleToDpi(26, 0));
    EXPECT_EQ(52, ScaleToDpi(26, 192));
    EXPECT_EQ(39, ScaleToDpi(26, 144));
}
