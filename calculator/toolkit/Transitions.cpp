// Timed screen transitions between two surfaces: cross-fade and slides, paced by the clock.
#include "Surface.h"

#include <cmath>
#include <vector>

namespace {

// Plays a transition by drawing frame after frame on the calling thread and returns when the last
// is drawn. RunTransition turns speed into a duration and kind into a fade or a slide; CrossFade
// mixes pixels in a surface of its own, while the slides copy straight from the two surfaces' DCs.
// All keep a Pace, whose position is the new picture's weight in a fade and its visible rows or
// columns in a slide. Its step comes from the clock, so slow drawing gives fewer, larger moves.
bool Inverted(const RECT& r) { return r.right < r.left || r.bottom < r.top; }

// The position advances two steps per frame; the step follows how far the clock moved per drawn frame.
struct Pace {
    double position = 0;
    double step = 0;
    // The clock reading at which step was last set, in the same unit as position.
    double last = 0;
    int frames = 0;

    void Follow(double clock)
    {
        // The first reading other than 0 only becomes the baseline. VerticalSlide passes the
        // system's running tick count, which would otherwise count as one huge move.
        if (last == 0 && clock != 0) last = clock;
        ++frames;
        if (clock != last) {
            // A clock that goes from 10 to 22 over 3 frames gives a step of 4. While it stands
            // still, frames are only counted and the step stays.
            step = (clock - last) / frames;
            last = clock;
            frames = 0;
        }
    }
};

int VerticalSlide(HDC dc, const RECT& t, HDC oldDc, const RECT& o, HDC newDc, const RECT& n, int direction,
                  int duration)
{
    const int h = t.bottom - t.top, w = t.right - t.left;
    if (h <= 0) return 1;
    Pace pace;
    for (;;) {
        pace.position += pace.step;
        const int offset = int(std::floor(pace.position));
        if (direction) {
            // Direction not 0 moves down: with h 100 and offset 30, the new picture's rows 70 to
            // 99 fill the top 30 and the old one's rows 0 to 69 follow. Otherwise the new picture
            // rises from the bottom, its first rows leading.
            BitBlt(dc, t.left, t.top, w, offset, newDc, n.left, n.top + h - offset, SRCCOPY);
            BitBlt(dc, t.left, t.top + offset, w, h - offset, oldDc, o.left, o.top, SRCCOPY);
        } else {
            BitBlt(dc, t.left, t.bottom - offset, w, offset, newDc, n.left, n.top, SRCCOPY);
            BitBlt(dc, t.left, t.top, w, h - offset, oldDc, o.left, o.top + offset, SRCCOPY);
        }
        GdiFlush();
        pace.position += pace.step;
        // Leaves without a closing draw at full offset, as does the check below.
        if (pace.position > h - 1) break;
        pace.Follow(double(GetTickCount()) / duration * h);
        if (offset + int(pace.step) >= h) break;
    }
    return 1;
}

int HorizontalSlide(HDC dc, const RECT& t, HDC oldDc, const RECT& o, HDC newDc, const RECT& n, int direction,
                    int duration)
{
    const int w = t.right - t.left, h = t.bottom - t.top;
    if (w <= 0) return 1;
    Pace pace;
    DWORD start = 0;
    for (;;) {
        pace.position += pace.step;
        const int offset = int(std::floor(pace.position));
        // Taken once, on the first pass, so the clock below begins near 0.
        if (start == 0) start = GetTickCount();
        if (direction) {
            // Direction not 0 brings the new picture in from the right, left columns first;
            // otherwise it enters from the left, right columns first.
            BitBlt(dc, t.right - offset, t.top, offset, h, newDc, n.left, n.top, SRCCOPY);
            BitBlt(dc, t.left, t.top, w - offset, h, oldDc, o.left + offset, o.top, SRCCOPY);
        } else {
            BitBlt(dc, t.left, t.top, offset, h, newDc, n.right - offset, n.top, SRCCOPY);
            BitBlt(dc, t.left + offset, t.top, w - offset, h, oldDc, o.left, o.top, SRCCOPY);
        }
        GdiFlush();
        pace.position += pace.step;
        ++pace.frames;
        const double clock = double(GetTickCount() - start) * w / duration;
        if (clock > pace.last) {
            // Unlike Follow, this averages over all frames since the start, as frames is never
            // reset: width 240, duration 500 and 50 ms give 24 columns, which over 4 frames is a
            // step of 6.
            pace.step = clock / pace.frames;
            pace.last = clock;
        }
        if (offset + 1 >= w) break;
    }
    return 1;
}

} // namespace

int CrossFade(HDC dc, const RECT& t, Surface& oldSurface, const RECT& o, Surface& newSurface, const RECT& n,
              int duration)
{
    if (!dc || !oldSurface.Dc() || !newSurface.Dc() || duration <= 0) return 0;
    if (Inverted(t) || Inverted(o) || Inverted(n)) return 0;
    const int w = t.right - t.left, h = t.bottom - t.top;
    // The mixing below reads pixels directly, which only a DIB offers; this may convert the
    // caller's surfaces.
    if (!oldSurface.ToDib() || !newSurface.ToDib()) return 0;
    Surface frame;
    if (!frame.CreateSized(dc, w, h, 0, 1, 0)) return 0;
    const BITMAP& fd = frame.Description();
    const BITMAP& od = oldSurface.Description();
    const BITMAP& nd = newSurface.Description();
    auto pixel = [](const Surface& s, const BITMAP& d, int x, int y) -> const BYTE* {
        // A point outside the surface gives null, which is mixed as black.
        if (x < 0 || y < 0 || x >= d.bmWidth || y >= d.bmHeight) return nullptr;
        // Rows are stored bottom-up: in a picture 100 high, row 0 is the 99th after the start of
        // the pixels.
        return s.Pixels() + size_t(d.bmHeight - 1 - y) * d.bmWidthBytes + size_t(x) * 3;
    };
    Pace pace;
    const DWORD start = GetTickCount();
    // Finishes GDI's pending drawing before the pixels are read; the flush in the loop does so
    // before the frame is overwritten.
    GdiFlush();
    for (;;) {
        pace.position += pace.step;
        const int a = int(std::floor(pace.position));
        // Keeps the old picture's weight, 255 - a, from going negative.
        if (a > 255) break;
        for (int y = 0; y < h; ++y) {
            BYTE* row = frame.Pixels() + size_t(h - 1 - y) * fd.bmWidthBytes;
            for (int x = 0; x < w; ++x) {
                const BYTE* p = pixel(oldSurface, od, o.left + x, o.top + y);
                const BYTE* q = pixel(newSurface, nd, n.left + x, n.top + y);
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = BYTE(((p ? p[c] : 0) * (255 - a) + (q ? q[c] : 0) * a) >> 8);
            }
        }
        BitBlt(dc, t.left, t.top, w, h, frame.Dc(), 0, 0, SRCCOPY);
        GdiFlush();
        pace.position += pace.step;
        pace.Follow(double(GetTickCount() - start) / duration * 255.0);
        if (a + 1 >= 255) break;
    }
    return 1;
}

int SlideTransition(HDC dc, const RECT& t, Surface& oldSurface, const RECT& o, Surface& newSurface, const RECT& n,
                    int axis, int direction, int duration)
{
    if (!dc || !oldSurface.Dc() || !newSurface.Dc() || duration <= 0) return 0;
    // The positive duration checked above is the divisor of both slides' clocks.
    return axis == 0 ? VerticalSlide(dc, t, oldSurface.Dc(), o, newSurface.Dc(), n, direction, duration)
                     : HorizontalSlide(dc, t, oldSurface.Dc(), o, newSurface.Dc(), n, direction, duration);
}

int RunTransition(HDC dc, const RECT& t, Surface& oldSurface, const RECT& o, Surface& newSurface, const RECT& n,
                  int kind, int direction, int speed)
{
    if (!dc || !oldSurface.Dc() || !newSurface.Dc()) return 0;
    static const int kDurations[] = {900, 500, 1500};
    // Must come before the table is indexed.
    if (speed < 0 || speed > 2) return 0;
    const int duration = kDurations[speed];
    if (kind == 0) return CrossFade(dc, t, oldSurface, o, newSurface, n, duration);
    return SlideTransition(dc, t, oldSurface, o, newSurface, n, kind == 2 ? 1 : 0, direction, duration);
}
