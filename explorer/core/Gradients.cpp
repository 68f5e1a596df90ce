// Gradients drawn line by line with 1-pixel pens, changed only when the next line's colour differs.
#include "explorer/core/Gradients.h"

#include "explorer/core/ColorShades.h"
#include "explorer/core/ScreenClass.h"

namespace {
// Breaks a colour range into single lines: the drawing loops ask LineColor for the colour of line
// k and draw it through a CLinePen, so neighbouring lines of equal colour share one pen. The box
// functions stack outer frames, an optional inner frame and the fill on rectangles shrunk by
// Inset. Later drawing covers earlier drawing, so the order in DrawBox decides what stays visible.
// The panel functions only derive the colours and pass them on.
constexpr COLORREF kNoInnerFrame = 0xFFFFFFFF;

COLORREF LineColor(COLORREF from, COLORREF to, int k, int n)
{
    int r = GetRValue(from) + (GetRValue(to) - GetRValue(from)) * k / n;
    int g = GetGValue(from) + (GetGValue(to) - GetGValue(from)) * k / n;
    int b = GetBValue(from) + (GetBValue(to) - GetBValue(from)) * k / n;
    return RGB(r, g, b);
}

// Selects a pen of each line's colour, making one only when the colour changes; restores the old pen.
class CLinePen {
public:
    explicit CLinePen(HDC dc) : m_dc(dc) {}
    ~CLinePen()
    {
        if (!m_pen) return;
        // The old pen goes back first, because a pen must not be deleted while a device context
        // has it selected.
        SelectObject(m_dc, m_oldPen);
        DeleteObject(m_pen);
    }
    CLinePen(const CLinePen&) = delete;
    CLinePen& operator=(const CLinePen&) = delete;

    void Use(COLORREF color)
    {
        // m_pen is tested too: m_color starts as 0, so a black first line would otherwise be drawn
        // without a pen of its own.
        if (m_pen && color == m_color) return;
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HGDIOBJ previous = SelectObject(m_dc, pen);
        // The first time, previous is the caller's pen and is kept for the destructor; later it is
        // this object's last pen, no longer selected and free to delete.
        if (m_pen)
            DeleteObject(m_pen);
        else
            m_oldPen = previous;
        m_pen = pen;
        m_color = color;
    }
    void Line(int x1, int y1, int x2, int y2)
    {
        // LineTo leaves out the end point, which suits a RECT, whose right and bottom edges lie
        // outside it too.
        MoveToEx(m_dc, x1, y1, nullptr);
        LineTo(m_dc, x2, y2);
    }

private:
    HDC m_dc;
    HPEN m_pen = nullptr;
    HGDIOBJ m_oldPen = nullptr;
    COLORREF m_color = 0;
};

int LineCount(const RECT& rect, BOOL vertical)
{
    return vertical ? rect.bottom - rect.top : rect.right - rect.left;
}

// The rectangle inset by the given width, the open sides kept where they are.
RECT Inset(const RECT& rect, int width, DWORD openSides)
{
    RECT inner = rect;
    // With eOpenLeft and width 1, {0, 0, 100, 20} becomes {0, 1, 99, 19}; top and bottom always
    // move.
    if (!(openSides & eOpenLeft)) inner.left += width;
    if (!(openSides & eOpenRight)) inner.right -= width;
    inner.top += width;
    inner.bottom -= width;
    return inner;
}

void DrawBox(HDC dc, const RECT& rect, BOOL vertical, COLORREF fillFrom, COLORREF fillTo, COLORREF outerFrom,
             COLORREF outerTo, COLORREF innerFrom, COLORREF innerTo, DWORD openSides)
{
    DrawGradientFrame(dc, rect, vertical, outerFrom, outerTo);
    DrawGradientFrame(dc, Inset(rect, 1, openSides), vertical, outerFrom, outerTo);
    int fillInset = 1;
    if (innerFrom != kNoInnerFrame) {
        DrawGradientFrame(dc, Inset(rect, 2, openSides), vertical, innerFrom, innerTo);
        // The fill starts 1 pixel in, or 2 on a high-resolution screen when an inner frame is
        // given, which leaves both outer frames showing there.
        fillInset = IsHiResScreen() ? 2 : 1;
    }
    // Drawn last: on an open side the fill reaches the rectangle's edge and paints over the
    // frame's side there.
    DrawLinearGradient(dc, Inset(rect, fillInset, openSides), vertical, fillFrom, fillTo);
}
}

void DrawLinearGradient(HDC dc, const RECT& rect, BOOL vertical, COLORREF from, COLORREF to)
{
    if (IsRectEmpty(&rect)) return;
    int n = LineCount(rect, vertical);
    CLinePen pen(dc);
    for (int k = 0; k < n; ++k) {
        pen.Use(LineColor(from, to, k, n));
        if (vertical)
            pen.Line(rect.left, rect.top + k, rect.right, rect.top + k);
        else
            pen.Line(rect.left + k, rect.top, rect.left + k, rect.bottom);
    }
}

void DrawGradientFrame(HDC dc, const RECT& rect, BOOL vertical, COLORREF from, COLORREF to)
{
    if (IsRectEmpty(&rect)) return;
    int n = LineCount(rect, vertical);
    CLinePen pen(dc);
    for (int k = 0; k < n; ++k) {
        pen.Use(LineColor(from, to, k, n));
        // The first and last lines are the outline's two whole edges; the lines between add one
        // pixel at each end, which form the other two.
        BOOL full = k == 0 || k == n - 1;
        if (vertical) {
            int y = rect.top + k;
            if (full) {
                pen.Line(rect.left, y, rect.right, y);
            } else {
                pen.Line(rect.left, y, rect.left + 1, y);
                pen.Line(rect.right - 1, y, rect.right, y);
            }
        } else {
            int x = rect.left + k;
            if (full) {
                pen.Line(x, rect.top, x, rect.bottom);
            } else {
                pen.Line(x, rect.top, x, rect.top + 1);
                pen.Line(x, rect.bottom - 1, x, rect.bottom);
            }
        }
    }
}

void DrawGradientBox(HDC dc, const RECT& rect, BOOL vertical, COLORREF fillFirst, COLORREF fillSecond,
                     COLORREF outerFrom, COLORREF outerTo, COLORREF innerFrom, COLORREF innerTo, DWORD openSides)
{
    DrawBox(dc, rect, vertical, fillFirst, fillSecond, outerFrom, outerTo, innerFrom, innerTo, openSides);
}

void DrawGradientBoxInverted(HDC dc, const RECT& rect, BOOL vertical, COLORREF fillFirst, COLORREF fillSecond,
                             COLORREF outerFrom, COLORREF outerTo, COLORREF innerFrom, COLORREF innerTo,
                             DWORD openSides)
{
    // Only the fill colours change places; the frames run the same way as in the plain box.
    DrawBox(dc, rect, vertical, fillSecond, fillFirst, outerFrom, outerTo, innerFrom, innerTo, openSides);
}

void DrawGradientPanel(HDC dc, const RECT& rect, BOOL vertical, COLORREF base, COLORREF frame, DWORD openSides)
{
    COLORREF half = ShadeColor(base, 50), third = ShadeColor(frame, 33);
    DrawGradientBox(dc, rect, vertical, half, base, frame, third, AverageColor(base, frame),
                    AverageColor(half, third), openSides);
}

void DrawGradientPanelInverted(HDC dc, const RECT& rect, BOOL vertical, COLORREF base, COLORREF frame,
                               DWORD openSides)
{
    COLORREF half = ShadeColor(base, 50), third = ShadeColor(frame, 33);
    DrawGradientBoxInverted(dc, rect, vertical, half, base, frame, third, AverageColor(base, frame),
                            AverageColor(half, third), openSides);
}

void DrawShadedGradient(HDC dc, const RECT& rect, BOOL vertical, COLORREF color)
{
    DrawLinearGradient(dc, rect, vertical, color, ShadeColor(color, 50));
}
