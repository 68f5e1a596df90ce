// The off-screen drawing surface of skinned pictures and the small drawing library around it.
#pragma once
#include <windows.h>

#include <cstdint>

// Colours with fixed meanings in every skinned picture.
constexpr COLORREF kKeyColor = 0xFF00FF;    // transparency key: left alone by effects, left out by keyed copies
constexpr COLORREF kNoColor = 0xFF04FF;     // hollow fill or no outline
constexpr COLORREF kInsideMark = 0xFF08FF;  // marks the inside of a gradient round rectangle while drawing

// A memory DC with a bitmap: a 24-bit bottom-up DIB section (pixels reachable) or a device-compatible one.
// Operations return 1 for done and 0 for a missing DC or pixels, an inverted rectangle or a failed allocation.
class Surface {
public:
    Surface();
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    static constexpr int64_t kMaxBytes = 64 << 20;  // pixel bytes of the largest surface made

    int Release();
    // Copy wins over fill (fill means the key colour). A rectangle without area or one needing more than
    // kMaxBytes of pixels is refused (0) and the surface keeps what it held.
    int Create(HDC reference, const RECT& r, int copy, int dib, int fill);
    int CreateSized(HDC reference, int width, int height, int copy, int dib, int fill);
    // A back buffer kept between paints: kept when it has the size (1), else made anew, compatible with
    // reference and unfilled (2); 0 when it cannot be made.
    int FitSize(HDC reference, int width, int height);
    int ToDib();
    int TakeOver(Surface& source);
    int TintRect(const RECT& r, COLORREF color, int alpha);
    int GradientFill(const RECT& r, COLORREF top, COLORREF bottom);
    int GradientRoundRect(const RECT& r, COLORREF border, int cornerWidth, int cornerHeight, COLORREF top,
                          COLORREF bottom);
    // Copies rectangle r of the picture to the same place on target (a window's paint DC).
    int CopyTo(HDC target, const RECT& r) const;

    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    BYTE* Pixels() const { return pixels_; }
    const BITMAP& Description() const { return description_; }
    int Width() const { return description_.bmWidth; }
    int Height() const { return description_.bmHeight; }

private:
    // Pixel address of image row y (0 at the top) and column x.
    BYTE* At(int x, int y) const;

    HDC dc_;
    BITMAP description_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    BYTE* pixels_;
};

// Blends colour into the rectangle of 24-bit bottom-up pixels; key-coloured pixels stay. Alpha is capped at 255.
int TintBits(BYTE* pixels, const BITMAP& description, const RECT& r, COLORREF color, int alpha);
int GdiFillRect(HDC dc, const RECT& r, COLORREF color);
int GdiRectangle(HDC dc, const RECT& r, COLORREF fill, COLORREF pen);
int GdiRoundRect(HDC dc, const RECT& r, COLORREF fill, COLORREF pen, int cornerWidth, int cornerHeight);
// Text colour kKeyColor keeps the DC's colour. Returns DrawTextW's result, 0 for bad arguments.
int GdiDrawText(HDC dc, const wchar_t* text, const RECT& r, UINT format, HFONT font, COLORREF color, int mode);

// Screen transitions. Kind 0 cross-fade, 2 horizontal slide, any other vertical slide; speed 0 900 ms,
// 1 500 ms, 2 1500 ms, anything else plays nothing (0). They end near the final picture: repaint afterwards.
int RunTransition(HDC dc, const RECT& target, Surface& oldSurface, const RECT& oldRect, Surface& newSurface,
                  const RECT& newRect, int kind, int direction, int speed);
int CrossFade(HDC dc, const RECT& target, Surface& oldSurface, const RECT& oldRect, Surface& newSurface,
              const RECT& newRect, int duration);
int SlideTransition(HDC dc, const RECT& target, Surface& oldSurface, const RECT& oldRect, Surface& newSurface,
                    const RECT& newRect, int axis, int direction, int duration);
