// The dialog header's dashed lines, pixel by pixel, on both screen kinds and for every style.
#include "explorer/core/DialogHeader.h"

#include "explorer/core/FontCache.h"

#include <gtest/gtest.h>

namespace {

// A white 32-bit picture to paint into.
class Canvas {
public:
    Canvas(int w, int h)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height stores the rows from the top down.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // A new memory DC holds a one-pixel bitmap, so painting has somewhere to go only after
        // this. The old bitmap is kept for the destructor.
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all = {0, 0, w, h};
        FillRect(m_dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    ~Canvas()
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    // Outside the bitmap GetPixel gives CLR_INVALID, which differs from white, so a wrong
    // coordinate fails a check for white.
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The colour runs from blue at the left to red at the right, with integer division: x = 201 over
// 204 gives 201 * 255 / 204 = 251, so RGB(251, 0, 4).
COLORREF Dash(int x, int divisor)
{
    int c = x * 255 / divisor;
    return RGB(c, 0, 255 - c);
}

} // namespace

TEST(DialogHeader, TopLineOnANormalScreen)
{
    Canvas canvas(240, 170);
    DrawDialogHeaderSized(canvas.dc(), 240, 170, FALSE, L"", L"", nullptr, eHeaderTopOnly);
    EXPECT_EQ(Dash(1, 204), canvas.At(1, 30));
    // Dashes are two pixels on and two off, painted where x % 4 is 0 or 1. A dash would begin at
    // 204, so white there shows that the line ends at 240 - 36.
    for (int x : {2, 3, 6, 7, 202, 203, 204, 205}) EXPECT_EQ(kWhite, canvas.At(x, 30)) << x;
    for (int x : {4, 5, 8, 9, 200}) EXPECT_EQ(Dash(x, 204), canvas.At(x, 30)) << x;
    EXPECT_EQ(RGB(251, 0, 4), canvas.At(201, 30)) << "the last dash";
    EXPECT_EQ(kWhite, canvas.At(1, 29)) << "one row on normal screens";
    EXPECT_EQ(kWhite, canvas.At(1, 143)) << "style 0 has no lower line";
}

TEST(DialogHeader, TopLineDoubledOnAHighResolutionScreen)
{
    Canvas canvas(480, 340);
    DrawDialogHeaderSized(canvas.dc(), 480, 340, TRUE, L"", L"", nullptr, eHeaderTopOnly);
    // From x = 2 while x < w - 72; the colour still divides by w - 36.
    for (int y : {60, 59}) {
        // White here is a gap of the pattern (2 % 4 = 2), while white at 408 marks the end, since
        // a dash would start there.
        EXPECT_EQ(kWhite, canvas.At(2, y));
        EXPECT_EQ(Dash(4, 444), canvas.At(4, y)) << y;
        EXPECT_EQ(Dash(405, 444), canvas.At(405, y)) << y;
        EXPECT_EQ(kWhite, canvas.At(408, y)) << y;
    }
    // The second row is added above row 60, and no third one follows.
    EXPECT_EQ(kWhite, canvas.At(4, 58));
}

TEST(DialogHeader, LowerLinesByStyle)
{
    // The line keeps its distance from the bottom edge, 170 - 143 = 27 for the button row and 220
    // - 137 = 83 for three rows, and twice that on high-resolution screens (54 and 166).
    struct Case {
        int style;
        BOOL hiRes;
        int w, h, y;
    } cases[] = {
        {eHeaderButtonRow, FALSE, 240, 170, 143}, {2, FALSE, 240, 170, 143},
        {eHeaderThreeButtonRows, FALSE, 240, 220, 137}, {eHeaderButtonRow, TRUE, 480, 340, 286},
        {eHeaderThreeButtonRows, TRUE, 480, 440, 274},
    };
    for (const Case& c : cases) {
        Canvas canvas(c.w, c.h);
        DrawDialogHeaderSized(canvas.dc(), c.w, c.h, c.hiRes, L"", L"", nullptr, c.style);
        EXPECT_EQ(c.y, DialogHeaderLowerLineY(c.h, c.hiRes, c.style));
        // High-resolution lines start at x = 2, inside a gap, so their first painted pixel is at
        // 4.
        int first = c.hiRes ? 4 : 1;
        EXPECT_EQ(Dash(first, c.w), canvas.At(first, c.y)) << c.style;
        EXPECT_EQ(Dash(c.w - 3, c.w), canvas.At(c.w - 3, c.y)) << "the lower line runs to the right edge";
        EXPECT_EQ(c.hiRes ? Dash(first, c.w) : kWhite, canvas.At(first, c.y - 1)) << c.style;
    }
}

TEST(DialogHeader, TheIconSitsAtTheTopRight)
{
    Canvas canvas(240, 170);
    // A shared icon belongs to the system and must not be destroyed here.
    HICON icon = (HICON)LoadImageW(nullptr, MAKEINTRESOURCEW(32516), IMAGE_ICON, 32, 32, LR_SHARED);
    ASSERT_TRUE(icon);
    DrawDialogHeaderSized(canvas.dc(), 240, 170, FALSE, L"Title", L"Subtitle", icon, eHeaderTopOnly);
    int drawn = 0;
    // The square is 32 pixels wide and ends two before the right edge: 240 - 2 - 32 = 206. The
    // dashed line stops before 204 and so adds nothing to the count.
    for (int y = 2; y < 34; ++y)
        for (int x = 206; x < 238; ++x) drawn += canvas.At(x, y) != kWhite;
    EXPECT_GT(drawn, 50) << "the icon's square is painted";
    EXPECT_EQ(kWhite, canvas.At(239, 40));
}

namespace {

// The limits leave room for smoothed edges but leave out paler pixels. The right end of the dashed
// line also passes, for example RGB(250, 0, 5) at x = 200, so callers must stop their rows above
// that line.
bool IsSubtitleRed(COLORREF c)
{
    return GetRValue(c) >= 200 && GetGValue(c) <= 80 && GetBValue(c) <= 80;
}

// The columns of the rows given that hold a subtitle pixel.
int RedColumns(const Canvas& canvas, int w, int top, int bottom)
{
    int columns = 0;
    for (int x = 0; x < w; ++x) {
        bool red = false;
        for (int y = top; y < bottom && !red; ++y) red = IsSubtitleRed(canvas.At(x, y));
        // A column counts once however many red pixels it holds, which makes the result
        // independent of where the text starts.
        columns += red;
    }
    return columns;
}

} // namespace

// Every column of the subtitle is painted, however far the font draws past its measured width.
TEST(DialogHeader, TheSubtitleIsPaintedWhole)
{
    struct Case {
        const wchar_t* subtitle;
        int w;
        BOOL hiRes;
    } cases[] = {
        {L"Type: DWORD value", 240, FALSE},       {L"Type: DWORD value", 320, FALSE},
        {L"Type: Multi-string value", 240, FALSE}, {L"Create a new registry key", 240, FALSE},
        {L"Clusters used by \"holiday.jpg\"", 240, FALSE}, {L"Folder \"Pictures\"", 480, TRUE},
    };
    for (const Case& c : cases) {
        const int k = c.hiRes ? 2 : 1;
        // The subtitle alone, unclipped, in the header's font.
        Canvas alone(600, 60);
        HGDIOBJ old = SelectObject(alone.dc(), GetCachedFont(c.hiRes ? 6 : 8));
        SetBkMode(alone.dc(), TRANSPARENT);
        SetTextColor(alone.dc(), RGB(255, 0, 0));
        TextOutW(alone.dc(), 10, 10, c.subtitle, (int)wcslen(c.subtitle));
        // The font comes from the cache and is not deleted here; it only has to leave the DC
        // before the canvas destroys it.
        SelectObject(alone.dc(), old);
        const int expected = RedColumns(alone, 600, 0, 60);
        // Without this, text that painted nothing would give zero on both sides and the comparison
        // below would pass.
        ASSERT_GT(expected, 0) << c.subtitle;

        Canvas canvas(c.w, 170 * k);
        DrawDialogHeaderSized(canvas.dc(), c.w, 170 * k, c.hiRes, L"", c.subtitle, nullptr, eHeaderTopOnly);
        // Down to the dashed line, two rows high on high-resolution screens.
        const int lineTop = 30 * k - (k - 1);
        // The rows are 18 to 29 on normal screens and 36 to 58 on high-resolution ones. A clipped
        // first or last letter would make this count smaller than the one from the free drawing.
        EXPECT_EQ(expected, RedColumns(canvas, c.w, 18 * k, lineTop)) << c.subtitle << " on " << c.w;
        int right = 0;
        for (int x = 0; x < c.w; ++x)
            for (int y = 18 * k; y < lineTop; ++y)
                if (IsSubtitleRed(canvas.At(x, y))) right = x;
        EXPECT_LT(right, c.w - 36 * k) << c.subtitle << ": right-aligned to the line's end";
        // The slack of eight pixels, doubled on high resolution, allows for blank space at the end
        // of the last letter: at a width of 240 the last red column lies from 196 to 203.
        EXPECT_GE(right, c.w - 44 * k) << c.subtitle << ": right-aligned to the line's end";
    }
}
