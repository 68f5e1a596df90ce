// The device screen's one owner: dpi, design dpi and picture set for every screen the device offers.
#include "platform/wince/ScreenMetrics.h"

#include <gtest/gtest.h>

namespace {

// Checks ScreenMetricsFor over a table of screen sizes and dpi values, then the two scaling
// functions against metrics installed by hand. CeScale and CeScaleDesign read one shared setting,
// so the second test calls CeSetScreenMetrics before each group of expectations and puts the
// screen's own metrics back at the end.
TEST(ScreenMetrics, EveryScreenAnswersOneDpiDesignScaleAndPictureSet)
{
    struct Case {
        const char* what;
        SIZE size;
        int dpi, designDpi;
        bool largePictures;
    } cases[] = {
        {"240x320 portrait", {240, 320}, 96, 96, false},
        {"320x240 landscape", {320, 240}, 96, 96, false},
        {"240x240 square", {240, 240}, 96, 96, false},
        {"480x640 at 192 dpi", {480, 640}, 192, 192, true},
        {"640x480 at 192 dpi", {640, 480}, 192, 192, true},
        {"480x480 at 96 dpi: design pixels twice over, the small pictures at the dpi", {480, 480}, 96, 192, false},
        {"no dpi asked yet counts as 96", {240, 320}, 0, 96, false},
    };
    for (const Case& c : cases) {
        const ScreenMetrics m = ScreenMetricsFor(c.size, c.dpi);
        EXPECT_EQ(c.size.cx, m.size.cx) << c.what;
        EXPECT_EQ(c.size.cy, m.size.cy) << c.what;
        // A dpi of 0 is expected back as 96, not as 0.
        EXPECT_EQ(c.dpi ? c.dpi : 96, m.dpi) << c.what;
        EXPECT_EQ(c.designDpi, m.designDpi) << c.what;
        EXPECT_EQ(c.largePictures, m.largePictures) << c.what;
    }
}

TEST(ScreenMetrics, ScalesKeepTheSignAndRoundAsTheDesignRuleSays)
{
    const ScreenMetrics square480 = ScreenMetricsFor({480, 480}, 96);
    CeSetScreenMetrics(&square480);
    EXPECT_EQ(26, CeScale(26)) << "the bars stay at the screen's dpi";
    EXPECT_EQ(480, CeScaleDesign(240)) << "a 240-pixel design fills the 480 screen";
    // -3 x 192 / 96 = -6: the design dpi of this screen is 192 although its dpi is 96.
    EXPECT_EQ(-6, CeScaleDesign(-3));
    const ScreenMetrics at144 = ScreenMetricsFor({360, 480}, 144);
    CeSetScreenMetrics(&at144);
    EXPECT_EQ(2, CeScale(1)) << "(1 x 144 + 48) / 96";
    // The rounding works on the magnitude: adding 48 to -144 and dividing by 96 would give -1.
    EXPECT_EQ(-2, CeScale(-1));
    CeSetScreenMetrics(nullptr);
    EXPECT_GT(CeScreenMetrics().size.cx, 0) << "the screen's own again";
}

} // namespace
