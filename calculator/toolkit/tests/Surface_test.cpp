// Drawing surface: tints, gradients, creation flags, kept back buffers, copies to a window and transitions.
#include "Surface.h"

#include <gtest/gtest.h>

namespace {

// Draws into surfaces in memory and reads single pixels back to check tints, gradients, copies and
// transitions. PixelOf reads the bits directly, so it needs a surface created with bits; these are
// stored bottom row first, in blue, green, red order. GDI may still hold back drawing calls, so
// Paint flushes after filling, and the copy and transition tests flush before they read.
COLORREF PixelOf(const Surface& s, int x, int y)
{
    // A row of a 4 by 3 surface takes 12 bytes, so pixel (2, 1) lies in stored row 3 - 1 - 1 = 1,
    // at byte 12 + 6 = 18.
    const BYTE* p = s.Pixels() + size_t(s.Height() - 1 - y) * s.Description().bmWidthBytes + x * 3;
    return RGB(p[2], p[1], p[0]);
}

void Paint(Surface& s, COLORREF c)
{
    GdiFillRect(s.Dc(), RECT{0, 0, s.Width(), s.Height()}, c);
    GdiFlush();
}

} // namespace

TEST(Surface, TintsBlendWithTheDocumentedWeightsAndSpareTheKey)
{
    // The expected values fit weights of alpha / 256 for the tint and (255 - alpha) / 256 for the
    // ground, rounded down. White at 255 gives 255 * 255 / 256 = 254, and at alpha 0 a ground of
    // 200 gives 200 * 255 / 256 = 199.
    struct Case {
        const char* what;
        COLORREF ground, tint;
        int alpha;
        COLORREF want;
    } cases[] = {
        {"white over black at 255 gives 254", RGB(0, 0, 0), RGB(255, 255, 255), 255, RGB(254, 254, 254)},
        {"alpha 300 acts as 255", RGB(0, 0, 0), RGB(255, 255, 255), 300, RGB(254, 254, 254)},
        {"alpha 0 keeps most of the old pixel", RGB(200, 100, 50), RGB(0, 0, 0), 0, RGB(199, 99, 49)},
        {"half", RGB(0, 0, 0), RGB(200, 100, 0), 128, RGB(100, 50, 0)},
        {"key colour stays", kKeyColor, RGB(0, 0, 0), 255, kKeyColor},
    };
    for (const Case& c : cases) {
        Surface s;
        // The last three arguments are flags: copy from the given DC, make a bitmap with readable
        // bits, fill with the key colour.
        ASSERT_EQ(1, s.CreateSized(nullptr, 4, 3, 0, 1, 0)) << c.what;
        Paint(s, c.ground);
        EXPECT_EQ(1, s.TintRect(RECT{0, 0, 4, 3}, c.tint, c.alpha)) << c.what;
        EXPECT_EQ(c.want, PixelOf(s, 2, 1)) << c.what;
    }
    BITMAP none = {};
    // Without pixels there is nothing to tint and the call returns 0.
    EXPECT_EQ(0, TintBits(nullptr, none, RECT{0, 0, 1, 1}, 0, 0));
}

TEST(Surface, GradientRunsFromTopColourToBottomColour)
{
    Surface s;
    ASSERT_EQ(1, s.CreateSized(nullptr, 3, 4, 0, 1, 1));
    ASSERT_EQ(1, s.GradientFill(RECT{0, 0, 3, 4}, RGB(0, 0, 0), RGB(255, 255, 255)));
    // Bottom row weight 255, top row 255 / 4 = 63; every column the same.
    EXPECT_EQ(RGB(254, 254, 254), PixelOf(s, 0, 3));
    // The top row has weight 63, so white gives 255 * 63 / 256 = 62, rounded down.
    EXPECT_EQ(RGB(62, 62, 62), PixelOf(s, 2, 0));
    EXPECT_EQ(PixelOf(s, 0, 1), PixelOf(s, 2, 1));

    Surface one;
    ASSERT_EQ(1, one.CreateSized(nullptr, 2, 1, 0, 1, 1));
    // The only row is first and last at once and gets the full weight: 200 * 255 / 256 = 199.
    one.GradientFill(RECT{0, 0, 2, 1}, RGB(0, 0, 0), RGB(200, 200, 200));
    EXPECT_EQ(RGB(199, 199, 199), PixelOf(one, 1, 0)) << "one row: bottom colour";
}

TEST(Surface, GradientRoundRectFillsOnlyTheInside)
{
    Surface s;
    ASSERT_EQ(1, s.CreateSized(nullptr, 20, 10, 0, 1, 1));
    // The surface was filled with the key colour, so that colour remains where the rounded corner
    // leaves pixels out. The outline is drawn plain and keeps 255, while the inside is blended and
    // ends at 254.
    ASSERT_EQ(1, s.GradientRoundRect(RECT{0, 0, 20, 10}, RGB(0, 0, 255), 5, 5, RGB(255, 0, 0), RGB(255, 0, 0)));
    EXPECT_EQ(kKeyColor, PixelOf(s, 0, 0)) << "outside the corner";
    EXPECT_EQ(RGB(0, 0, 255), PixelOf(s, 10, 0)) << "outline";
    EXPECT_EQ(RGB(254, 0, 0), PixelOf(s, 10, 5)) << "inside";
}

TEST(Surface, CreationFlagsAndConversions)
{
    Surface source;
    ASSERT_EQ(1, source.CreateSized(nullptr, 4, 4, 0, 1, 0));
    Paint(source, RGB(1, 2, 3));
    Surface copied;
    // All three flags are set here; the fill must not cover the copied picture.
    ASSERT_EQ(1, copied.Create(source.Dc(), RECT{0, 0, 4, 4}, 1, 1, 1));
    EXPECT_EQ(RGB(1, 2, 3), PixelOf(copied, 1, 1)) << "copy wins over fill";
    Surface filled;
    ASSERT_EQ(1, filled.CreateSized(nullptr, 2, 2, 0, 1, 1));
    EXPECT_EQ(kKeyColor, PixelOf(filled, 0, 0));

    // An unchanged address shows that the bits were not made anew, so pointers taken earlier stay
    // valid.
    BYTE* before = filled.Pixels();
    EXPECT_EQ(1, filled.ToDib());
    EXPECT_EQ(before, filled.Pixels()) << "a DIB stays as it is";

    Surface device;
    // Without the bits flag Pixels is null. ToDib has to bring the picture along when it changes
    // the bitmap.
    ASSERT_EQ(1, device.CreateSized(nullptr, 3, 2, 0, 0, 0));
    EXPECT_EQ(nullptr, device.Pixels());
    Paint(device, RGB(9, 8, 7));
    EXPECT_EQ(1, device.ToDib());
    ASSERT_NE(nullptr, device.Pixels());
    EXPECT_EQ(RGB(9, 8, 7), PixelOf(device, 2, 1));

    Surface empty;
    EXPECT_EQ(0, empty.ToDib());
    EXPECT_EQ(0, empty.TakeOver(empty));
    EXPECT_EQ(0, empty.CreateSized(nullptr, 0, 5, 0, 1, 1));
}

TEST(Surface, ABackBufferOfTheSizeIsKeptWithItsPictureAndRemadeForAnother)
{
    Surface buffer;
    // FitSize returns 2 for a new buffer, 1 for one that was kept and 0 for a refused size. After
    // a 2 the caller has to draw the picture again.
    EXPECT_EQ(2, buffer.FitSize(nullptr, 4, 3)) << "none yet";
    Paint(buffer, RGB(9, 8, 7));
    const HDC dc = buffer.Dc();
    EXPECT_EQ(1, buffer.FitSize(nullptr, 4, 3));
    EXPECT_EQ(dc, buffer.Dc());
    EXPECT_EQ(RGB(9, 8, 7), GetPixel(buffer.Dc(), 3, 2));
    // One differing dimension is enough for a new buffer.
    EXPECT_EQ(2, buffer.FitSize(nullptr, 4, 5));
    EXPECT_EQ(5, buffer.Height());
    EXPECT_EQ(0, buffer.FitSize(nullptr, 0, 5)) << "no area";
    EXPECT_EQ(4, buffer.Width()) << "the old buffer stays";
}

TEST(Surface, TransitionsEndNearTheNewPictureAndSpeedOffPlaysNothing)
{
    Surface oldPicture, newPicture, target;
    ASSERT_EQ(1, oldPicture.CreateSized(nullptr, 8, 20, 0, 1, 0));
    ASSERT_EQ(1, newPicture.CreateSized(nullptr, 8, 20, 0, 1, 0));
    ASSERT_EQ(1, target.CreateSized(nullptr, 8, 20, 0, 1, 0));
    // Old, new and target each have their own colour, so one pixel tells which of them is showing.
    Paint(oldPicture, RGB(255, 0, 0));
    Paint(newPicture, RGB(0, 0, 255));
    Paint(target, RGB(0, 255, 0));
    const RECT r = {0, 0, 8, 20};
    // The last argument, 3, turns the effect off: the loop below plays the same kind 1 with a 1
    // there.
    EXPECT_EQ(0, RunTransition(target.Dc(), r, oldPicture, r, newPicture, r, 1, 1, 3));
    EXPECT_EQ(RGB(0, 255, 0), PixelOf(target, 4, 10)) << "nothing drawn";

    for (int kind : {0, 1, 2}) {
        // The target goes back to green for each kind, or the result of the one before could pass
        // for this one.
        Paint(target, RGB(0, 255, 0));
        const DWORD start = GetTickCount();
        EXPECT_EQ(1, RunTransition(target.Dc(), r, oldPicture, r, newPicture, r, kind, 1, 1)) << kind;
        // The unsigned difference stays right even when the tick counter wraps around.
        EXPECT_LT(GetTickCount() - start, 3000u) << kind;
        GdiFlush();
        const COLORREF middle = PixelOf(target, 4, 10);
        // Red and green both have a blue part of 0, so a value above 200 can only come from the
        // new picture. The last step need not reach it fully.
        EXPECT_GT(GetBValue(middle), 200) << "kind " << kind << " ends near the new picture";
    }
}

TEST(Surface, RefusesRectanglesWithoutAreaOrTooLargeAndKeepsItsPicture)
{
    Surface s;
    ASSERT_EQ(1, s.CreateSized(nullptr, 4, 3, 0, 1, 0));
    Paint(s, RGB(9, 8, 7));
    const HDC dc = s.Dc();
    // The width from -2000000000 to 2000000000 is 4000000000 and does not fit an int. The last
    // case would need 80000 * 40000 * 3 bytes, about 9.6 billion.
    struct Case {
        const char* what;
        RECT r;
    } cases[] = {
        {"empty", {5, 5, 5, 5}},
        {"no height", {0, 0, 4, 0}},
        {"inverted", {4, 3, 0, 0}},
        {"width beyond int", {-2000000000, 0, 2000000000, 1}},
        {"menu key face of a 20000-wide button file at 192 dpi", {0, 0, 80000, 40000}},
    };
    for (const Case& c : cases) {
        // A refused Create must leave DC, size and picture as they were, so that the caller can go
        // on drawing with the old surface.
        EXPECT_EQ(0, s.Create(nullptr, c.r, 0, 1, 1)) << c.what;
        EXPECT_EQ(dc, s.Dc()) << c.what;
        EXPECT_EQ(4, s.Width()) << c.what;
        EXPECT_EQ(RGB(9, 8, 7), PixelOf(s, 1, 1)) << c.what;
    }
    // Left 3 lies beyond right 1, and in the next call top 2 lies below bottom 1; both return 0
    // without touching a pixel.
    EXPECT_EQ(0, s.TintRect(RECT{3, 0, 1, 2}, RGB(0, 0, 0), 255)) << "inverted tint";
    EXPECT_EQ(0, TintBits(s.Pixels(), s.Description(), RECT{0, 2, 4, 1}, RGB(0, 0, 0), 255)) << "inverted tint";
    EXPECT_EQ(RGB(9, 8, 7), PixelOf(s, 1, 1));
}

TEST(Surface, CopiesOnlyTheAskedPartToTheSamePlace)
{
    Surface picture, target;
    ASSERT_EQ(1, picture.CreateSized(nullptr, 6, 5, 0, 1, 0));
    ASSERT_EQ(1, target.CreateSized(nullptr, 6, 5, 0, 1, 0));
    Paint(picture, RGB(10, 200, 30));
    Paint(target, RGB(0, 0, 0));
    // The rectangle covers columns 2 to 4 and rows 1 and 2, as right and bottom are exclusive. The
    // checks take two pixels inside it and one just beyond three of its edges.
    ASSERT_EQ(1, picture.CopyTo(target.Dc(), RECT{2, 1, 5, 3}));
    GdiFlush();
    EXPECT_EQ(RGB(10, 200, 30), PixelOf(target, 2, 1)) << "first corner";
    EXPECT_EQ(RGB(10, 200, 30), PixelOf(target, 4, 2)) << "last pixel inside";
    EXPECT_EQ(RGB(0, 0, 0), PixelOf(target, 5, 2)) << "right of the part";
    EXPECT_EQ(RGB(0, 0, 0), PixelOf(target, 2, 3)) << "below the part";
    EXPECT_EQ(RGB(0, 0, 0), PixelOf(target, 1, 1)) << "left of the part";

    Surface empty;
    // A missing picture and a missing target both give 0.
    EXPECT_EQ(0, empty.CopyTo(target.Dc(), RECT{0, 0, 1, 1})) << "no picture";
    EXPECT_EQ(0, picture.CopyTo(nullptr, RECT{0, 0, 1, 1})) << "no target";
}
