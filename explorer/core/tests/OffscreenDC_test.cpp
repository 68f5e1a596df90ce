// COffscreenDC: made inactive, active after Begin, copies to the target at End, released on demand.
#include "explorer/core/OffscreenDC.h"

#include <gtest/gtest.h>

namespace {
// A memory context with a compatible bitmap, standing in for a window's context.
class TargetCanvas {
public:
    // The bitmap is made compatible with the screen, because a new memory context holds a 1x1
    // monochrome bitmap and would yield a monochrome one. Filling it with black makes every
    // untouched pixel read as 0.
    TargetCanvas()
    {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, 20, 20);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all = {0, 0, 20, 20};
        FillRect(m_dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
    // The bitmap must be out of the context before it is deleted, so the original object is
    // selected back first.
    ~TargetCanvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};
}

// Each paint follows one order: select the offscreen bitmap, hand over the object it displaced,
// draw, then End. Begin is needed only once, before the first paint.
TEST(OffscreenDC, PaintsThroughTheMemoryContext)
{
    TargetCanvas target;
    COffscreenDC offscreen;
    EXPECT_FALSE(offscreen.IsActive());
    const RECT rect = {0, 0, 10, 8};
    ASSERT_TRUE(offscreen.Begin(target.dc(), rect));
    ASSERT_TRUE(offscreen.IsActive());
    ASSERT_NE(nullptr, offscreen.GetSafeHdc());
    BITMAP info;
    // The bitmap takes the size of the rectangle, here 10 by 8, and not that of the 20 by 20
    // target.
    ASSERT_EQ((int)sizeof info, GetObjectW(offscreen.GetBitmap(), sizeof info, &info));
    EXPECT_EQ(10, info.bmWidth);
    EXPECT_EQ(8, info.bmHeight);

    // The second round paints without another Begin. It uses red where the first used green (a
    // COLORREF is 0x00BBGGRR), so pixels left from the first round cannot pass for the second.
    for (int paint = 0; paint < 2; ++paint) {
        HGDIOBJ previous = SelectObject(offscreen.GetSafeHdc(), offscreen.GetBitmap());
        // End can only put the old bitmap back if it is told which one it was; the selecting is
        // done by the caller.
        offscreen.SetPreviousBitmap(previous);
        RECT fill = {0, 0, 10, 8};
        HBRUSH brush = CreateSolidBrush(paint ? 0x000000FF : 0x0000FF00);
        FillRect(offscreen.GetSafeHdc(), &fill, brush);
        DeleteObject(brush);
        offscreen.End(target.dc());
        EXPECT_EQ(previous, GetCurrentObject(offscreen.GetSafeHdc(), OBJ_BITMAP)) << "the old bitmap is back";
        // Right and bottom edges are exclusive, so (9,7) is the last pixel inside the rectangle
        // and (10,7) the first one outside.
        EXPECT_EQ(paint ? 0x000000FFu : 0x0000FF00u, GetPixel(target.dc(), 9, 7));
        EXPECT_EQ(0u, GetPixel(target.dc(), 10, 7)) << "nothing beyond the rectangle";
        EXPECT_TRUE(offscreen.IsActive()) << "kept for the next paint";
    }
    offscreen.Release();
    EXPECT_FALSE(offscreen.IsActive());
    EXPECT_EQ(nullptr, offscreen.GetSafeHdc());
    // A second Release on an already inactive object must change nothing.
    offscreen.Release();
    EXPECT_FALSE(offscreen.IsActive());
}

TEST(OffscreenDC, CopiesTheWholePictureToARectangleAwayFromTheCorner)
{
    TargetCanvas target;
    COffscreenDC offscreen;
    // The same 10 by 8 size, but moved. Drawing still uses bitmap coordinates from (0,0), and End
    // adds the offset: (0,0) lands on (5,4) and (9,7) on (14,11).
    const RECT rect = {5, 4, 15, 12};
    ASSERT_TRUE(offscreen.Begin(target.dc(), rect));
    HGDIOBJ previous = SelectObject(offscreen.GetSafeHdc(), offscreen.GetBitmap());
    offscreen.SetPreviousBitmap(previous);
    RECT fill = {0, 0, 10, 8};
    HBRUSH brush = CreateSolidBrush(0x0000FF00);
    FillRect(offscreen.GetSafeHdc(), &fill, brush);
    DeleteObject(brush);
    offscreen.End(target.dc());
    // The four corner pixels together show that the picture is neither shifted nor cut off on any
    // side.
    const POINT inside[] = {{5, 4}, {14, 4}, {5, 11}, {14, 11}};
    for (const POINT& at : inside)
        EXPECT_EQ(0x0000FF00u, GetPixel(target.dc(), at.x, at.y)) << "at " << at.x << "," << at.y;
    EXPECT_EQ(0u, GetPixel(target.dc(), 4, 4)) << "nothing left of the rectangle";
    EXPECT_EQ(0u, GetPixel(target.dc(), 15, 11)) << "nothing right of the rectangle";
}
