// DIB sections from decoded pixels.
#include "platform/imgdecmp/DibSection.h"

#include <cstdint>

// Blends top-down BGRA pixels over one solid colour by their alpha and stores them in a new DIB
// section. The positive height makes the section bottom-up, so the loop fills its rows from the
// last to the first. The vector must hold width * height * 4 bytes, and the caller has to delete
// the returned bitmap.
HBITMAP MakeDibSection(const std::vector<BYTE>& bgra, UINT width, UINT height, int depth, COLORREF behind)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = LONG(width);
    bi.bmiHeader.biHeight = LONG(height);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = WORD(depth);
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    GdiFlush();
    const int backR = GetRValue(behind), backG = GetGValue(behind), backB = GetBValue(behind);
    const size_t stride = ((size_t(width) * depth + 31) / 32) * 4;
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = static_cast<BYTE*>(bits) + (height - 1 - y) * stride;
        const BYTE* src = bgra.data() + size_t(y) * width * 4;
        for (UINT x = 0; x < width; ++x, src += 4) {
            const int a = src[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 over 255 gives (25600 + 32385 + 127)
            // / 255 = 227.
            const int b = (src[0] * a + backB * (255 - a) + 127) / 255;
            const int g = (src[1] * a + backG * (255 - a) + 127) / 255;
            const int r = (src[2] * a + backR * (255 - a) + 127) / 255;
            if (depth == 16) {
                const uint16_t v = uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                row[x * 2] = BYTE(v);
                row[x * 2 + 1] = BYTE(v >> 8);
            } else {
                BYTE* d = row + x * (depth / 8);
                d[0] = BYTE(b);
                d[1] = BYTE(g);
                d[2] = BYTE(r);
                if (depth == 32) d[3] = 0;
            }
        }
    }
    return bitmap;
}
