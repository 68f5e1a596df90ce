// The About box's plasma: palette, random steps, layer movement and steering; the DIB colour tables.
#include "explorer/app/DibCanvas.h"
#include "explorer/app/Plasma.h"

#include <gtest/gtest.h>

TEST(Plasma, PaletteIsBlackThenRisesToFullRed)
{
    DWORD palette[kPaletteSize] = {};
    BuildPlasmaPalette(palette);
    EXPECT_EQ(0u, palette[0]);
    EXPECT_EQ(0u, palette[87]);
    // Red sits in bits 16 to 23 of an entry, so index 88 is the first that isn't black, at red 1.
    EXPECT_EQ(1u << 16, palette[88]);
    for (int i = 250; i <= 254; ++i) EXPECT_EQ(254u << 16, palette[i]) << i;
    EXPECT_EQ(255u << 16, palette[255]);
    // With red the only channel set, comparing whole DWORDs compares brightness.
    for (int i = 1; i < kPaletteSize; ++i) EXPECT_GE(palette[i], palette[i - 1]) << i;
}

TEST(Plasma, RandomStepsStayInAByte)
{
    EXPECT_EQ(128, RandomAround(128, 0, 0xFFF));
    EXPECT_EQ((100 + 0 - 50) & 255, RandomAround(100, 100, 0));
    // 0x7FFF counts as 0xFFF: 4095 * 100 >> 12 is 99, and 10 + 99 - 50 gives 59. The spread is
    // centred by taking off half of it.
    EXPECT_EQ((10 + ((0xFFF * 100) >> 12) - 50) & 255, RandomAround(10, 100, 0x7FFF));
    // A result below zero wraps instead of stopping at 0: -40 becomes 216.
    EXPECT_EQ((-40) & 255, RandomAround(0, 80, 0));
}

namespace {
// Gives 7919, 15838, 23757 and so on, a fixed sequence in place of real random numbers.
int Counter()
{
    static int n = 0;
    return n += 7919;
}
} // namespace

TEST(Plasma, LayersMoveAtTheirSpeedsAndStylusSteers)
{
    CPlasma plasma;
    plasma.Init(40, 30, 5, Counter);
    for (int layer = 0; layer < 3; ++layer) {
        ASSERT_EQ(40u * 30u, plasma.Map(layer).size());
        // Cells index the palette, whose last entry checked above is 255.
        for (DWORD v : plasma.Map(layer)) ASSERT_LE(v, 255u);
    }
    std::vector<DWORD> pixels(40 * 30);
    DWORD palette[kPaletteSize];
    BuildPlasmaPalette(palette);
    plasma.DrawFrame(pixels.data(), palette);
    plasma.DrawFrame(pixels.data(), palette);
    // Two frames at dx 2 and dy 1 give 4 and 2; halved with integer division, the steps are 1 and
    // 0.
    EXPECT_EQ(4, plasma.LayerOffset(0).x) << "layer 1 moves by dx each frame";
    EXPECT_EQ(2, plasma.LayerOffset(0).y);
    EXPECT_EQ(2, plasma.LayerOffset(1).x) << "layer 2 at half the speed";
    EXPECT_EQ(0, plasma.LayerOffset(1).y);
    EXPECT_EQ(plasma.LayerOffset(1).x, plasma.LayerOffset(2).x) << "dx / 3 is 0: layer 3 follows layer 2";
    for (DWORD p : pixels) ASSERT_EQ(0u, p & 0xFFFF) << "only red";

    // Each call is judged against the position before it, so the order matters. Horizontal speed
    // opposes the movement, while vertical speed follows it.
    plasma.Steer(10, 5);
    EXPECT_EQ(-2, plasma.GetDx()) << "moving right";
    EXPECT_EQ(2, plasma.GetDy()) << "moving down";
    plasma.Steer(10, 1);
    EXPECT_EQ(0, plasma.GetDx()) << "still in x";
    EXPECT_EQ(-2, plasma.GetDy());
    plasma.Steer(3, 1);
    EXPECT_EQ(2, plasma.GetDx());
}

TEST(Plasma, DibColourTables)
{
    struct Case {
        WORD bits;
        DWORD compression;
        DWORD used;
        int size;
    };
    // Up to 8 bits, a zero biClrUsed means the full 2^bits colours; BI_BITFIELDS counts its three
    // channel masks.
    const Case cases[] = {{1, BI_RGB, 0, 2},   {4, BI_RGB, 0, 16},  {8, BI_RGB, 0, 256}, {8, BI_RGB, 20, 20},
                          {16, BI_RGB, 0, 0},  {16, BI_BITFIELDS, 0, 3}, {24, BI_RGB, 0, 0}, {32, BI_RGB, 0, 0}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h = {};
        h.biBitCount = c.bits;
        h.biCompression = c.compression;
        h.biClrUsed = c.used;
        EXPECT_EQ(c.size, DibColorTableSize(h)) << c.bits << " bits, " << c.used << " used";
    }
}
