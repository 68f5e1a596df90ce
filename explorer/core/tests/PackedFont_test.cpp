// Packed font ids to LOGFONT: size at the dpi, style bits, face and quality.
#include "explorer/core/PackedFont.h"

#include <gtest/gtest.h>

// The low six bits are the size in points, and height = -(size * dpi / 72) with the fraction
// dropped: 8 at 96 dpi is 10.67, giving -10, and at 192 dpi 21.33, giving -21. 128 adds bold, 256
// italic, 512 underline and 1024 a quarter turn. Size 0 or a set 64 bit means no font, and bits
// from 2048 up change nothing.
TEST(PackedFont, IdsGiveFontsAtTheDpi)
{
    struct Case {
        DWORD id;
        int dpi;
        BOOL clearType;
        BOOL font;
        LONG height, weight;
        BYTE italic, underline;
        LONG escapement;
        BYTE quality;
    } cases[] = {
        {0, 96, FALSE, FALSE, 0, 0, 0, 0, 0, 0},
        {64, 96, FALSE, FALSE, 0, 0, 0, 0, 0, 0},
        {64 + 7, 96, FALSE, FALSE, 0, 0, 0, 0, 0, 0},
        {2048, 96, FALSE, FALSE, 0, 0, 0, 0, 0, 0},
        {8, 96, FALSE, TRUE, -10, 400, 0, 0, 0, DEFAULT_QUALITY},
        {8, 192, FALSE, TRUE, -21, 400, 0, 0, 0, DEFAULT_QUALITY},
        {6, 192, FALSE, TRUE, -16, 400, 0, 0, 0, DEFAULT_QUALITY},
        {134, 192, FALSE, TRUE, -16, 700, 0, 0, 0, DEFAULT_QUALITY},
        {7, 96, TRUE, TRUE, -9, 400, 0, 0, 0, CLEARTYPE_QUALITY},
        {7 + 2048, 96, FALSE, TRUE, -9, 400, 0, 0, 0, DEFAULT_QUALITY},
        {7 + 0x3000, 96, FALSE, TRUE, -9, 400, 0, 0, 0, DEFAULT_QUALITY},
        {263, 96, FALSE, TRUE, -9, 400, 1, 0, 0, DEFAULT_QUALITY},
        {512 + 9, 96, FALSE, TRUE, -12, 400, 0, 1, 0, DEFAULT_QUALITY},
        {1024 + 128 + 63, 96, TRUE, TRUE, -84, 700, 0, 0, 900, CLEARTYPE_QUALITY},
    };
    for (const Case& c : cases) {
        LOGFONTW font;
        // A marker value: when an id gives no font, the caller's structure must come back
        // untouched.
        font.lfHeight = 12345;
        ASSERT_EQ(c.font, PackedFontToLogFont(c.id, c.dpi, c.clearType, font)) << c.id;
        if (!c.font) {
            EXPECT_EQ(12345, font.lfHeight) << "left alone";
            continue;
        }
        EXPECT_EQ(c.height, font.lfHeight) << c.id << " at " << c.dpi;
        EXPECT_EQ(0, font.lfWidth);
        EXPECT_EQ(c.weight, font.lfWeight) << c.id;
        EXPECT_EQ(c.italic, font.lfItalic) << c.id;
        EXPECT_EQ(c.underline, font.lfUnderline) << c.id;
        EXPECT_EQ(c.escapement, font.lfEscapement) << c.id;
        // Escapement turns the line and orientation the characters, both in tenths of a degree, so
        // 900 in both turns the text as a whole by 90 degrees.
        EXPECT_EQ(c.escapement, font.lfOrientation) << c.id;
        EXPECT_EQ(c.quality, font.lfQuality) << c.id;
        EXPECT_STREQ(L"Tahoma", font.lfFaceName);
    }
}

// The key drops just the bits that do not affect the font: 7 + 2048 and 7 share key 7, and the
// table above gives them the same font.
TEST(PackedFont, KeyIsTheLowElevenBits)
{
    EXPECT_EQ(7u, PackedFontKey(7 + 2048));
    EXPECT_EQ(0x7FFu, PackedFontKey(0xFFFFFFFF));
    EXPECT_EQ(0u, PackedFontKey(0x3000));
}
