// Keyed copies by mask give exactly the pixels of the system's keyed copy (TransparentBlt).
#include "KeyedPicture.h"

#include <gtest/gtest.h>

namespace {

COLORREF PixelOf(const Surface& s, int x, int y)
{
    const BYTE* p = s.Pixels() + size_t(s.Height() - 1 - y) * s.Description().bmWidthBytes + x * 3;
    return RGB(p[2], p[1], p[0]);
}

// A striped ground under the copies, so that every left-out pixel shows.
void Ground(Surface& s)
{
    for (int x = 0; x < s.Width(); x += 3)
        GdiFillRect(s.Dc(), RECT{x, 0, x + 3, s.Height()}, RGB(x * 7 % 256, 90, 255 - x * 5 % 256));
}

} // namespace

TEST(KeyedPicture, GivesThePixelsOfTheSystemsKeyedCopy)
{
    HDC screen = GetDC(nullptr);
    Surface picture;
    ASSERT_TRUE(picture.CreateSized(screen, 40, 20, 0, 1, 1));  // filled with the key colour
    GdiRoundRect(picture.Dc(), RECT{2, 2, 18, 18}, RGB(10, 200, 30), RGB(0, 0, 0), 6, 6);
    picture.GradientFill(RECT{22, 4, 38, 16}, RGB(255, 255, 255), RGB(0, 0, 128));
    GdiFillRect(picture.Dc(), RECT{30, 0, 32, 20}, RGB(254, 0, 255));  // next to the key: kept
    GdiFlush();
    KeyedPicture keyed;
    ASSERT_TRUE(keyed.Prepare(picture, kKeyColor));

    const struct {
        const char* what;
        int x, y, w, h, sx, sy;
    } cases[] = {{"whole picture", 0, 0, 40, 20, 0, 0},
                 {"right half, moved", 5, 3, 20, 20, 20, 0},
                 {"clipped by the target's edge", 30, 10, 20, 15, 0, 0}};
    for (const auto& c : cases) {
        Surface ours, system;
        ASSERT_TRUE(ours.CreateSized(screen, 48, 28, 0, 1, 0));
        ASSERT_TRUE(system.CreateSized(screen, 48, 28, 0, 1, 0));
        Ground(ours);
        Ground(system);
        EXPECT_TRUE(keyed.Draw(ours.Dc(), c.x, c.y, c.w, c.h, c.sx, c.sy)) << c.what;
        TransparentBlt(system.Dc(), c.x, c.y, c.w, c.h, picture.Dc(), c.sx, c.sy, c.w, c.h, kKeyColor);
        GdiFlush();
        int differing = 0;
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 48; ++x) differing += PixelOf(ours, x, y) != PixelOf(system, x, y);
        EXPECT_EQ(0, differing) << c.what;
    }

    // Nothing to take from: refused, and nothing is drawn.
    Surface empty;
    EXPECT_FALSE(keyed.Prepare(empty, kKeyColor));
    EXPECT_FALSE(keyed.Prepared());
    EXPECT_FALSE(keyed.Draw(screen, 0, 0, 4, 4, 0, 0));
    ReleaseDC(nullptr, screen);
}
