// Surface, pixel effects and the GDI helpers of skinned pictures.
#include "Surface.h"

#include <algorithm>
#include <cstdint>

namespace {

// An empty rectangle doesn't count as inverted, so callers still have to cope with a width or
// height of 0.
bool Inverted(const RECT& r) { return r.right < r.left || r.bottom < r.top; }

// Pixels of a 24-bit DIB lie in the order blue, green, red. The shift divides by 256: a component
// of 200 with a = 128 over 100 gives 38300 >> 8 = 149.
void Blend(BYTE* p, COLORREF c, unsigned a)
{
    p[0] = BYTE((GetBValue(c) * a + p[0] * (255 - a)) >> 8);
    p[1] = BYTE((GetGValue(c) * a + p[1] * (255 - a)) >> 8);
    p[2] = BYTE((GetRValue(c) * a + p[2] * (255 - a)) >> 8);
}

bool IsColor(const BYTE* p, COLORREF c)
{
    return p[0] == GetBValue(c) && p[1] == GetGValue(c) && p[2] == GetRValue(c);
}

// The gradient colour of weight k (255 = bottom colour only).
void Mix(BYTE* p, COLORREF top, COLORREF bottom, unsigned k)
{
    p[0] = BYTE((GetBValue(bottom) * k + GetBValue(top) * (255 - k)) >> 8);
    p[1] = BYTE((GetGValue(bottom) * k + GetGValue(top) * (255 - k)) >> 8);
    p[2] = BYTE((GetRValue(bottom) * k + GetRValue(top) * (255 - k)) >> 8);
}

// Row i counts from the bottom. For h = 4 the weights are 255, 191, 127 and 63, so the top row
// still holds a share of the bottom colour. h must not be 0.
unsigned RowWeight(int i, int h) { return unsigned((1.0f - float(i) / float(h)) * 255.0f); }

} // namespace

Surface::Surface() : dc_(nullptr), description_(), bitmap_(nullptr), previous_(nullptr), pixels_(nullptr) {}

Surface::~Surface() { Release(); }

int Surface::Release()
{
    if (dc_) {
        // GDI doesn't delete a bitmap that is selected into a DC, so the former one goes back in
        // first.
        if (previous_) SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    pixels_ = nullptr;
    description_ = BITMAP();
    return 1;
}

// Makes a new DC and bitmap of the rectangle's size. A refused size leaves the old picture as it
// was, while a later failure leaves the surface empty. copy needs a reference DC and takes
// precedence over fill.
int Surface::Create(HDC reference, const RECT& r, int copy, int dib, int fill)
{
    // Sizes in 64 bits: a rectangle without area or beyond kMaxBytes is refused before anything is released.
    const int64_t wide = int64_t(r.right) - r.left, high = int64_t(r.bottom) - r.top;
    // Rows are padded to multiples of 4 bytes: 5 pixels need 15 bytes and take 16.
    if (wide <= 0 || high <= 0 || (wide * 3 + 3) / 4 * 4 * high > kMaxBytes) return 0;
    const int w = int(wide), h = int(high);
    Release();
    dc_ = CreateCompatibleDC(reference);
    if (!dc_) return 0;
    if (dib) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        // A positive height stores the rows bottom-up, which At and TintBits reckon with.
        bi.bmiHeader.biHeight = h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        bi.bmiHeader.biCompression = BI_RGB;
        bi.bmiHeader.biXPelsPerMeter = 3780;
        bi.bmiHeader.biYPelsPerMeter = 3780;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(reference, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The bitmap owns this memory. A non-null pixels_ also marks the surface as a DIB, which
        // ToDib checks.
        pixels_ = static_cast<BYTE*>(bits);
    } else {
        // A memory DC alone is monochrome: a null reference means the screen.
        HDC screen = reference ? reference : GetDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(screen, w, h);
        if (!reference) ReleaseDC(nullptr, screen);
    }
    if (!bitmap_) {
        DeleteDC(dc_);
        dc_ = nullptr;
        pixels_ = nullptr;
        return 0;
    }
    previous_ = SelectObject(dc_, bitmap_);
    GetObjectW(bitmap_, sizeof(description_), &description_);
    if (copy) {
        // The rectangle's corner in the reference lands at 0,0 of the surface.
        BitBlt(dc_, 0, 0, w, h, reference, r.left, r.top, SRCCOPY);
    } else if (fill) {
        RECT all = {0, 0, w, h};
        // Pixels nobody paints later keep the key colour, so TintBits passes over them.
        GdiFillRect(dc_, all, kKeyColor);
    }
    // GDI may batch its calls; without the flush, direct access to the pixels could come before
    // the drawing.
    GdiFlush();
    return 1;
}

// Uses the same coordinates on both sides: a rectangle starting at 10,20 is read from 10,20 of the
// surface, not from its corner.
int Surface::CopyTo(HDC target, const RECT& r) const
{
    return BitBlt(target, r.left, r.top, r.right - r.left, r.bottom - r.top, dc_, r.left, r.top, SRCCOPY) ? 1 : 0;
}

int Surface::CreateSized(HDC reference, int width, int height, int copy, int dib, int fill)
{
    RECT r = {0, 0, width, height};
    return Create(reference, r, copy, dib, fill);
}

// 1 means the surface was kept with its contents, 2 that it was made anew and must be drawn again,
// 0 that this failed.
int Surface::FitSize(HDC reference, int width, int height)
{
    if (dc_ && Width() == width && Height() == height) return 1;
    return CreateSized(reference, width, height, 0, 0, 0) ? 2 : 0;
}

// Copies a device bitmap into a DIB so its pixels can be reached. The surface changes only after
// the copy succeeded. It then has another DC, so a handle fetched before is no longer valid.
int Surface::ToDib()
{
    if (!dc_) return 0;
    if (pixels_) return 1;
    Surface dib;
    if (!dib.CreateSized(dc_, Width(), Height(), 1, 1, 0)) return 0;
    Release();
    TakeOver(dib);
    return 1;
}

int Surface::TakeOver(Surface& source)
{
    if (!source.dc_) return 0;
    Release();
    dc_ = source.dc_;
    bitmap_ = source.bitmap_;
    previous_ = source.previous_;
    pixels_ = source.pixels_;
    description_ = source.description_;
    // Emptying the source keeps its destructor from freeing the handles that now belong here.
    source.dc_ = nullptr;
    source.bitmap_ = nullptr;
    source.previous_ = nullptr;
    source.pixels_ = nullptr;
    source.description_ = BITMAP();
    return 1;
}

// Turns a top-down y into the bottom-up row: with a height of 10, y 0 is stored row 9. Nothing is
// checked, so the surface must be a DIB and the point inside it.
BYTE* Surface::At(int x, int y) const
{
    return pixels_ + size_t(description_.bmHeight - 1 - y) * description_.bmWidthBytes + size_t(x) * 3;
}

int Surface::TintRect(const RECT& r, COLORREF color, int alpha)
{
    if (!ToDib()) return 0;
    GdiFlush();
    return TintBits(pixels_, description_, r, color, alpha);
}

// Computes just the leftmost visible column pixel by pixel and lets GDI copy it across. The
// weights come from the full height of r, so clipping doesn't shift the colours.
int Surface::GradientFill(const RECT& r, COLORREF top, COLORREF bottom)
{
    if (!dc_ || Inverted(r) || !ToDib()) return 0;
    const int h = r.bottom - r.top;
    RECT c = r;
    c.left = std::max<LONG>(0, r.left);
    c.right = std::min<LONG>(Width(), r.right);
    if (c.left >= c.right) return 1;
    GdiFlush();
    for (int i = 0; i < h; ++i) {
        const int y = r.bottom - 1 - i;
        if (y < 0 || y >= Height()) continue;
        Mix(At(c.left, y), top, bottom, RowWeight(i, h));
    }
    for (int x = c.left + 1; x < c.right; ++x) BitBlt(dc_, x, r.top, 1, h, dc_, c.left, r.top, SRCCOPY);
    GdiFlush();
    return 1;
}

// Draws the shape filled with a marker colour, then replaces each marker pixel by the gradient.
// Border and corners outside the curve thus stay untouched, provided they don't have the marker
// colour themselves.
int Surface::GradientRoundRect(const RECT& r, COLORREF border, int cornerWidth, int cornerHeight, COLORREF top,
                               COLORREF bottom)
{
    if (!dc_ || Inverted(r) || !ToDib()) return 0;
    if (!GdiRoundRect(dc_, r, kInsideMark, border, cornerWidth, cornerHeight)) return 0;
    // The marker pixels must have arrived in memory before they are looked for.
    GdiFlush();
    const int h = r.bottom - r.top;
    const int left = std::max<LONG>(0, r.left), right = std::min<LONG>(Width(), r.right);
    for (int i = 0; i < h; ++i) {
        const int y = r.bottom - 1 - i;
        if (y < 0 || y >= Height()) continue;
        const unsigned k = RowWeight(i, h);
        for (int x = left; x < right; ++x) {
            BYTE* p = At(x, y);
            if (IsColor(p, kInsideMark)) Mix(p, top, bottom, k);
        }
    }
    return 1;
}

// Expects 24-bit bottom-up pixels. The rectangle is clipped to the bitmap and alpha to 0..255;
// pixels of the key colour are skipped so that they remain recognisable as key.
int TintBits(BYTE* pixels, const BITMAP& d, const RECT& r, COLORREF color, int alpha)
{
    if (!pixels || Inverted(r)) return 0;
    const unsigned a = unsigned(std::clamp(alpha, 0, 255));
    const int top = std::max<LONG>(0, r.top), bottom = std::min<LONG>(d.bmHeight, r.bottom);
    const int left = std::max<LONG>(0, r.left), right = std::min<LONG>(d.bmWidth, r.right);
    for (int y = top; y < bottom; ++y) {
        BYTE* row = pixels + size_t(d.bmHeight - 1 - y) * d.bmWidthBytes;
        for (int x = left; x < right; ++x) {
            BYTE* p = row + x * 3;
            if (!IsColor(p, kKeyColor)) Blend(p, color, a);
        }
    }
    return 1;
}

int GdiFillRect(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return 0;
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    return 1;
}

namespace {

// Selects the pen and brush of a shape and puts the DC's own back when it goes.
class ShapeTools {
public:
    ShapeTools(HDC dc, COLORREF fill, COLORREF pen) : dc_(dc)
    {
        pen_ = pen == kNoColor ? nullptr : CreatePen(PS_SOLID, 1, pen);
        brush_ = fill == kNoColor ? nullptr : CreateSolidBrush(fill);
        // Without a colour, or if creating the tool failed, the stock null object is selected, so
        // that part of the shape isn't drawn.
        oldPen_ = SelectObject(dc, pen_ ? HGDIOBJ(pen_) : GetStockObject(NULL_PEN));
        oldBrush_ = SelectObject(dc, brush_ ? HGDIOBJ(brush_) : GetStockObject(NULL_BRUSH));
    }
    ~ShapeTools()
    {
        // The old objects go back before the deletes, since a pen or brush still selected must not
        // be deleted. Stock objects are not in pen_ or brush_ and so are left alone.
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        if (pen_) DeleteObject(pen_);
        if (brush_) DeleteObject(brush_);
    }

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_;
    HGDIOBJ oldBrush_;
};

} // namespace

int GdiRectangle(HDC dc, const RECT& r, COLORREF fill, COLORREF pen)
{
    ShapeTools tools(dc, fill, pen);
    // Right and bottom edges are exclusive. With kNoColor as pen, GDI makes the filled area one
    // pixel smaller in both directions.
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    return 1;
}

int GdiRoundRect(HDC dc, const RECT& r, COLORREF fill, COLORREF pen, int cornerWidth, int cornerHeight)
{
    ShapeTools tools(dc, fill, pen);
    RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
    return 1;
}

int GdiDrawText(HDC dc, const wchar_t* text, const RECT& r, UINT format, HFONT font, COLORREF color, int mode)
{
    if (!dc || !text || Inverted(r)) return 0;
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    // The key colour as text colour means the DC's current one stays; a null font likewise keeps
    // the current font.
    COLORREF oldColor = color != kKeyColor ? SetTextColor(dc, color) : 0;
    int oldMode = SetBkMode(dc, mode);
    // DrawTextW may change its rectangle when it only measures, so it gets a copy. The caller
    // learns the text height from the result.
    RECT box = r;
    int result = DrawTextW(dc, text, -1, &box, format);
    SetBkMode(dc, oldMode);
    if (color != kKeyColor) SetTextColor(dc, oldColor);
    if (font) SelectObject(dc, oldFont);
    return result;
}
