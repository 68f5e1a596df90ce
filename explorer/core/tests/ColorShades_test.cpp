// Colour average, HSV conversion and shades; expected values from Python's colorsys (truncated to bytes).
#include "explorer/core/ColorShades.h"

#include <gtest/gtest.h>

// Checks the colour helpers by table: averages, the two HSV conversions, and shades, which scale
// the HSV value by a percentage. Expected bytes are truncated rather than rounded, so 255 * 0.5 =
// 127.5 becomes 0x7F. The shade cache has no reset here and outlives a single test, so the last
// test starts from whatever count it finds instead of assuming zero.
TEST(ColorShades, AverageTruncatesEachChannel)
{
    // The last row's top channel adds 0xFF and 0x01 to 0x100, more than a byte holds, and must
    // still halve to 0x80.
    struct Case {
        COLORREF a, b, average;
    } cases[] = {
        {0x00000000, 0x00FFFFFF, 0x007F7F7F}, {0x00102030, 0x00102030, 0x00102030},
        {0x000000FF, 0x0000FF00, 0x00007F7F}, {0x00010101, 0x00000000, 0x00000000},
        {0x00FF8001, 0x00010203, 0x00804102},
    };
    for (const Case& c : cases) EXPECT_EQ(c.average, AverageColor(c.a, c.b)) << std::hex << c.a << " " << c.b;
}

TEST(ColorShades, RgbToHsv)
{
    // Hue is in degrees, saturation and value run from 0 to 1. For (200, 100, 150) red leads with
    // a spread of 100, so the hue is 60 * (100 - 150) / 100 = -30, which wraps to 330. Grey has
    // hue 0; the -1 is for black alone.
    struct Case {
        BYTE r, g, b;
        float hue, saturation, value;
    } cases[] = {
        {255, 0, 0, 0.0f, 1.0f, 1.0f},
        {0, 255, 0, 120.0f, 1.0f, 1.0f},
        {0, 0, 255, 240.0f, 1.0f, 1.0f},
        {128, 128, 128, 0.0f, 0.0f, 0.5019607843f},
        {255, 128, 0, 30.117647058f, 1.0f, 1.0f},
        {10, 20, 30, 210.0f, 0.6666666666f, 0.1176470588f},
        {200, 100, 150, 330.0f, 0.5f, 0.7843137254f},
        {255, 0, 128, 329.882352941f, 1.0f, 1.0f},
        {64, 200, 32, 108.571428571f, 0.84f, 0.7843137254f},
        {0, 0, 0, -1.0f, 0.0f, 0.0f},  // black: hue -1 where colorsys answers 0
    };
    for (const Case& c : cases) {
        float hue, saturation, value;
        RgbToHsv(c.r, c.g, c.b, hue, saturation, value);
        // Hue gets the looser tolerance because floats near 330 are about 3e-5 apart, already
        // coarser than the 1e-5 used below.
        EXPECT_NEAR(c.hue, hue, 1e-3) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_NEAR(c.saturation, saturation, 1e-5) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_NEAR(c.value, value, 1e-5) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(ColorShades, HsvToRgb)
{
    // At hue 359 the blue channel is what remains of the last sixth: (360 - 359) / 60 * 255 =
    // 4.25, stored as 4.
    struct Case {
        float hue, saturation, value;
        BYTE r, g, b;
    } cases[] = {
        {0, 1, 1, 255, 0, 0},          {60, 1, 1, 255, 255, 0},        {120, 0.5f, 0.5f, 63, 127, 63},
        {300, 0.75f, 0.6f, 153, 38, 153}, {359, 1, 1, 255, 0, 4},      {45, 0, 0.4f, 102, 102, 102},
        {250, 0.6f, 0.3f, 38, 30, 76},
    };
    for (const Case& c : cases) {
        BYTE r, g, b;
        HsvToRgb(c.hue, c.saturation, c.value, r, g, b);
        EXPECT_EQ(c.r, r) << c.hue << " " << c.saturation << " " << c.value;
        EXPECT_EQ(c.g, g) << c.hue << " " << c.saturation << " " << c.value;
        EXPECT_EQ(c.b, b) << c.hue << " " << c.saturation << " " << c.value;
    }
}

TEST(ColorShades, ShadeScalesTheValue)
{
    // The scaled value is capped, not the single channels. For 0x0010A0E0 at 120 percent red would
    // be 224 * 1.2 = 268.8, so it stops at 255 and green becomes 160 / 224 * 255 = 182 (0xB6),
    // keeping the hue; capping channels separately would give 192.
    struct Case {
        COLORREF color;
        int percent;
        COLORREF shade;
    } cases[] = {
        {0x00808080, 50, 0x00404040},  {0x00808080, 200, 0x00FFFFFF}, {0x00000000, 50, 0x00000000},
        {0x00000000, 150, 0x00000000}, {0x000000FF, 50, 0x0000007F},  {0x00336699, 33, 0x00102132},
        {0x00336699, 150, 0x004C99E5}, {0x00C0C0C0, 50, 0x00606060},  {0x0010A0E0, 120, 0x0012B6FF},
        // colorsys, in double precision, lands exactly on whole numbers here (0x007F4000, 0x006030BF); the
        // single-precision steps land just below them and truncate one lower.
        {0x00FF8000, 50, 0x007F3F00},  {0x008040FF, 75, 0x005F2FBF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shade, ShadeColor(c.color, c.percent)) << std::hex << c.color << " " << std::dec << c.percent;
        EXPECT_EQ(c.shade, ShadeColor(c.color, c.percent)) << "from the cache";
    }
}

TEST(ColorShades, CacheKeepsTheFirst128Requests)
{
    // Shades requested by tests that ran earlier in the process may already fill part of the
    // cache.
    int count = GetShadeCacheCount();
    ASSERT_LE(count, 128);
    for (int k = 0; k < 200; ++k) {
        // The colours differ for each k, and no other test here uses 77 percent, so each first
        // request is new. From a start of 11 entries, k = 116 fills the cache and the later ones
        // leave it at 128.
        COLORREF color = RGB(k, 7, 200 - k);
        ShadeColor(color, 77);
        int expected = count + k + 1 < 128 ? count + k + 1 : 128;
        EXPECT_EQ(expected, GetShadeCacheCount()) << k;
        ShadeColor(color, 77);
        EXPECT_EQ(expected, GetShadeCacheCount()) << "a repeated request is answered from the cache";
    }
    // Beyond the cache, shades are still computed.
    EXPECT_EQ(0x00404040u, ShadeColor(0x00808080, 50));
    // No other test here asks for this pair, and the loop has filled the cache, so the answer has
    // to be computed.
    EXPECT_EQ(0x00202020u, ShadeColor(0x00404040, 50));
    EXPECT_EQ(128, GetShadeCacheCount());
}
