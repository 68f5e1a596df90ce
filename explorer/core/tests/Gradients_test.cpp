// Gradient fills, outlines, boxes and panels, read back pixel by pixel from a memory DIB.
#include "explorer/core/Gradients.h"

#include "explorer/core/ColorShades.h"
#include "explorer/core/ScreenClass.h"

#include <gtest/gtest.h>

namespace {
// The tests draw gradients into a bitmap in memory and compare single pixels with colours worked
// out by hand. MemoryCanvas owns the bitmap and fills it with this background, which differs from
// the colours passed to the drawing functions, so a pixel that was never drawn stands out. Tests
// that depend on the resolution set the screen class by hand and call InitScreenClass at the end,
// because that class is global.
constexpr COLORREF kBackground = 0x00123456;

// A 32-bit top-down DIB selected into a memory context, cleared to kBackground.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 in memory is the top row. With 32
        // bits per pixel rows need no padding, which is why At can index with y * width + x.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, (void**)&m_bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        for (int k = 0; k < width * height; ++k) m_bits[k] = ToPixel(kBackground);
    }
    ~MemoryCanvas()
    {
        // GDI does not delete a bitmap that is still selected into a context, so the old one goes
        // back first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    COLORREF At(int x, int y) const
    {
        // GDI may batch drawing calls; without the flush the memory could still lack the latest
        // ones.
        GdiFlush();
        DWORD p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // DIB pixels are 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue change places:
    // 0x00123456 is stored as 0x00563412. At does the reverse.
    static DWORD ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    DWORD* m_bits = nullptr;
};

// The right and bottom edges lie outside, as GDI treats them.
BOOL Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Every pixel outside the rectangle still shows the background.
void ExpectUntouchedOutside(const MemoryCanvas& canvas, const RECT& r)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (!Inside(r, x, y)) {
                ASSERT_EQ(kBackground, canvas.At(x, y)) << x << "," << y;
            }
}
}

TEST(Gradients, LinearLinesTakeTheirShareOfTheDifference)
{
    // Line k of n gets from + (to - from) * k / n, so the end colour itself is never reached. From
    // 0 to 255 over four lines gives 0, 63, 127 and 191; from 255 down to 0 gives 255, 192, 128
    // and 64, because the share of the difference is cut towards zero.
    struct Case {
        BOOL vertical;
        RECT rect;
        COLORREF from, to;
        COLORREF lines[4];
    } cases[] = {
        {TRUE, {2, 3, 9, 7}, 0x00000000, 0x000000FF, {0x00000000, 0x0000003F, 0x0000007F, 0x000000BF}},
        {FALSE, {1, 1, 5, 8}, 0x00000000, 0x000000FF, {0x00000000, 0x0000003F, 0x0000007F, 0x000000BF}},
        {TRUE, {0, 0, 10, 4}, 0x00FF8040, 0x00008000, {0x00FF8040, 0x00C08030, 0x00808020, 0x00408010}},
        {FALSE, {3, 2, 7, 6}, 0x00FFFFFF, 0x00000000, {0x00FFFFFF, 0x00C0C0C0, 0x00808080, 0x00404040}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(12, 10);
        DrawLinearGradient(canvas.dc(), c.rect, c.vertical, c.from, c.to);
        for (int y = c.rect.top; y < c.rect.bottom; ++y)
            for (int x = c.rect.left; x < c.rect.right; ++x) {
                // A vertical gradient changes from row to row, with one colour across each row;
                // the other kind changes from column to column.
                int line = c.vertical ? y - c.rect.top : x - c.rect.left;
                ASSERT_EQ(c.lines[line], canvas.At(x, y)) << x << "," << y << " vertical " << c.vertical;
            }
        ExpectUntouchedOutside(canvas, c.rect);
    }
}

TEST(Gradients, EmptyOrInvertedRectanglesDrawNothing)
{
    // No width, no height, inverted both ways, and inverted in x only.
    RECT rects[] = {{2, 2, 2, 8}, {2, 2, 8, 2}, {8, 8, 2, 2}, {5, 6, 3, 9}};
    for (const RECT& r : rects)
        for (BOOL vertical : {TRUE, FALSE}) {
            MemoryCanvas canvas(10, 10);
            DrawLinearGradient(canvas.dc(), r, vertical, 0, 0x00FFFFFF);
            DrawGradientFrame(canvas.dc(), r, vertical, 0, 0x00FFFFFF);
            DrawGradientPanel(canvas.dc(), r, vertical, 0x00C08040, 0x00204080, 0);
            // No pixel lies inside an all-zero rectangle, so this checks the whole canvas.
            ExpectUntouchedOutside(canvas, RECT{0, 0, 0, 0});
        }
}

TEST(Gradients, ThePensPreviouslySelectedComesBack)
{
    MemoryCanvas canvas(10, 10);
    // A drawing function that left its own pen selected could not delete it and would leak it, so
    // the handle before and after must be the same.
    HGDIOBJ before = GetCurrentObject(canvas.dc(), OBJ_PEN);
    DrawLinearGradient(canvas.dc(), RECT{0, 0, 10, 10}, TRUE, 0, 0x00FFFFFF);
    EXPECT_EQ(before, GetCurrentObject(canvas.dc(), OBJ_PEN));
    DrawGradientFrame(canvas.dc(), RECT{0, 0, 10, 10}, FALSE, 0, 0x00FFFFFF);
    EXPECT_EQ(before, GetCurrentObject(canvas.dc(), OBJ_PEN));
}

TEST(Gradients, FrameDrawsOnlyTheOutline)
{
    struct Case {
        BOOL vertical;
        RECT rect;
    } cases[] = {{TRUE, {1, 2, 8, 7}}, {FALSE, {2, 1, 7, 9}}};
    const COLORREF from = 0x00000000, to = 0x00FF0000;
    for (const Case& c : cases) {
        MemoryCanvas canvas(10, 10);
        DrawGradientFrame(canvas.dc(), c.rect, c.vertical, from, to);
        // The number of steps along the gradient is 5 for both rectangles, so the line at k = 1
        // has blue 255 * 1 / 5 = 51.
        int n = c.vertical ? c.rect.bottom - c.rect.top : c.rect.right - c.rect.left;
        for (int y = c.rect.top; y < c.rect.bottom; ++y)
            for (int x = c.rect.left; x < c.rect.right; ++x) {
                int k = c.vertical ? y - c.rect.top : x - c.rect.left;
                BOOL edge = x == c.rect.left || x == c.rect.right - 1 || y == c.rect.top || y == c.rect.bottom - 1;
                COLORREF expected = edge ? RGB(0, 0, 0xFF * k / n) : kBackground;
                ASSERT_EQ(expected, canvas.At(x, y)) << x << "," << y << " vertical " << c.vertical;
            }
        ExpectUntouchedOutside(canvas, c.rect);
    }
}

TEST(Gradients, BoxFramesAndFillByOpenSidesAndResolution)
{
    // Both fill colours are equal and so are both outer ones, so a pixel's colour tells which part
    // drew it, wherever it lies in the gradient.
    const COLORREF fillA = 0x00000010, fillB = 0x00000010, outer = 0x0000FF00, inner = 0x00FF0000;
    const RECT r = {0, 0, 8, 8};
    struct Case {
        int screenClass;
        // 0xFFFFFFFF asks for no inner frame. The outer frame is two pixels wide only where class
        // 3 and an inner colour come together; class 1 with an inner colour still shows one.
        COLORREF innerFrom;
        // On an open side the frame is missing and the fill runs to the edge: with the left side
        // open the row starts "ff" where it was "oo", while the column stays the same.
        DWORD open;
        // Expected colour along row 4 for x = 0..7 ('o' outer frame, 'f' fill), then down column 4. The fill,
        // drawn last, covers the inner frame wherever one is drawn.
        const char* row;
        const char* column;
    } cases[] = {
        {1, 0xFFFFFFFF, 0, "offffffo", "offffffo"},
        {1, inner, 0, "offffffo", "offffffo"},
        {3, inner, 0, "ooffffoo", "ooffffoo"},
        {3, 0xFFFFFFFF, 0, "offffffo", "offffffo"},
        {3, inner, eOpenLeft, "ffffffoo", "ooffffoo"},
        {3, inner, eOpenRight, "ooffffff", "ooffffoo"},
        {1, 0xFFFFFFFF, eOpenLeft | eOpenRight, "ffffffff", "offffffo"},
    };
    auto colorOf = [&](char kind) { return kind == 'o' ? outer : fillA; };
    for (const Case& c : cases) {
        SetHiResFromScreenClass(c.screenClass);
        MemoryCanvas canvas(8, 8);
        DrawGradientBox(canvas.dc(), r, TRUE, fillA, fillB, outer, outer, c.innerFrom, inner, c.open);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(colorOf(c.row[k]), canvas.At(k, 4)) << "row x=" << k << " case " << c.row;
            EXPECT_EQ(colorOf(c.column[k]), canvas.At(4, k)) << "column y=" << k << " case " << c.column;
        }
    }
    InitScreenClass();
}

TEST(Gradients, InvertedBoxFillsTheOtherWay)
{
    // Class 1 gives a frame one pixel wide, which leaves four of the six rows for the fill.
    SetHiResFromScreenClass(1);
    const RECT r = {0, 0, 6, 6};
    MemoryCanvas normal(6, 6), inverted(6, 6);
    DrawGradientBox(normal.dc(), r, TRUE, 0x00000000, 0x00000040, 0x00FFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0, 0);
    DrawGradientBoxInverted(inverted.dc(), r, TRUE, 0x00000000, 0x00000040, 0x00FFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0,
                            0);
    // The fill covers rows 1-4: four lines from the first colour to the second.
    COLORREF down[] = {0x00000000, 0x00000010, 0x00000020, 0x00000030};
    // The inverted fill swaps the two end colours and is not a mirror image: it starts at 0x40 and
    // stops at 0x10, one step short of 0, just as the normal one stops at 0x30.
    COLORREF up[] = {0x00000040, 0x00000030, 0x00000020, 0x00000010};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(down[k], normal.At(2, k + 1)) << k;
        EXPECT_EQ(up[k], inverted.At(2, k + 1)) << k;
    }
    EXPECT_EQ(0x00FFFFFFu, normal.At(0, 0));
    EXPECT_EQ(0x00FFFFFFu, inverted.At(5, 5));
    InitScreenClass();
}

TEST(Gradients, PanelDerivesItsColoursFromBaseAndFrame)
{
    SetHiResFromScreenClass(3);
    const COLORREF base = 0x00C08040, frame = 0x00204080;
    const COLORREF half = ShadeColor(base, 50);
    const RECT r = {0, 0, 10, 10};
    MemoryCanvas panel(10, 10), inverted(10, 10);
    DrawGradientPanel(panel.dc(), r, TRUE, base, frame, 0);
    DrawGradientPanelInverted(inverted.dc(), r, TRUE, base, frame, 0);
    // The outer frame starts at the frame colour; the fill (rows 2-7 on a high-resolution screen) runs from
    // half to base, or from base to half when inverted.
    EXPECT_EQ(frame, panel.At(0, 0));
    // The outer frame is two pixels wide here, and its second line also starts at the frame
    // colour.
    EXPECT_EQ(frame, panel.At(1, 1));
    EXPECT_EQ(half, panel.At(5, 2));
    EXPECT_EQ(base, inverted.At(5, 2));
    // Row 7 is the last of six fill lines, so it has 5/6 of the way behind it and does not reach
    // base. For red, half is 32 and base 64: 32 + 32 * 5 / 6 = 58.
    COLORREF lastDown = RGB(GetRValue(half) + (GetRValue(base) - GetRValue(half)) * 5 / 6,
                            GetGValue(half) + (GetGValue(base) - GetGValue(half)) * 5 / 6,
                            GetBValue(half) + (GetBValue(base) - GetBValue(half)) * 5 / 6);
    EXPECT_EQ(lastDown, panel.At(5, 7));
    InitScreenClass();
}

TEST(Gradients, ShadedGradientRunsToTheHalfShade)
{
    MemoryCanvas canvas(4, 2);
    DrawShadedGradient(canvas.dc(), RECT{0, 0, 2, 2}, FALSE, 0x00808080);
    EXPECT_EQ(0x00808080u, canvas.At(0, 0));
    // The second of two columns is half way from 0x80 to its half shade 0x40, which is 0x60.
    EXPECT_EQ(RGB(0x80 - 0x40 / 2, 0x80 - 0x40 / 2, 0x80 - 0x40 / 2), canvas.At(1, 1));
    EXPECT_EQ(kBackground, canvas.At(2, 0));
}
