// Keyed copies by mask: two plain copies per draw.
#include "KeyedPicture.h"

// Splits a picture once into a black-and-white mask and a copy blackened at the key colour, so
// that Draw needs no per-pixel test; Prepare has to succeed first, and a failure releases both
// surfaces together.
void KeyedPicture::Release()
{
    mask_.Release();
    masked_.Release();
}

int KeyedPicture::Prepare(const Surface& picture, COLORREF key)
{
    Release();
    if (!picture.Dc() || !picture.Pixels()) return 0;
    // Batched GDI drawing has to reach the bitmap before its bytes are read directly.
    GdiFlush();
    const int w = picture.Width(), h = picture.Height();
    if (!mask_.CreateSized(picture.Dc(), w, h, 0, 1, 0) || !masked_.CreateSized(picture.Dc(), w, h, 0, 1, 0)) {
        Release();
        return 0;
    }
    // 24-bit DIB pixels are stored blue, green, red, hence the reversed order.
    const BYTE keyBytes[3] = {GetBValue(key), GetGValue(key), GetRValue(key)};
    const LONG stride = picture.Description().bmWidthBytes;
    for (int row = 0; row < h; ++row) {
        const BYTE* from = picture.Pixels() + size_t(row) * stride;
        BYTE* mask = mask_.Pixels() + size_t(row) * mask_.Description().bmWidthBytes;
        BYTE* masked = masked_.Pixels() + size_t(row) * masked_.Description().bmWidthBytes;
        for (int x = 0; x < w; ++x, from += 3, mask += 3, masked += 3) {
            const bool keyed = from[0] == keyBytes[0] && from[1] == keyBytes[1] && from[2] == keyBytes[2];
            for (int c = 0; c < 3; ++c) {
                mask[c] = keyed ? 0xFF : 0;
                masked[c] = keyed ? 0 : from[c];
            }
        }
    }
    return 1;
}

int KeyedPicture::Draw(HDC dc, int x, int y, int w, int h, int sx, int sy) const
{
    if (!dc || !Prepared()) return 0;
    // The AND must come first: a target byte 0x5A stays 0x5A under a white mask and an OR with 0,
    // while a black mask clears it so that the OR leaves just the picture's byte.
    return BitBlt(dc, x, y, w, h, mask_.Dc(), sx, sy, SRCAND) && BitBlt(dc, x, y, w, h, masked_.Dc(), sx, sy, SRCPAINT);
}
