// Text drawn alone into a white picture.
#include "TextPicture.h"

namespace text_picture {

// Draws a text once, in the constructor, into a memory bitmap that is first filled white, and then
// answers questions about its pixels. The bitmap stays selected in the object's own device context
// for its whole life, because At and DarkColumns read through it. A pixel is dark when its three
// channels add up to less than 384: (127, 127, 127) gives 381 and is dark, (128, 128, 128) gives
// 384 and is not.
bool IsDark(COLORREF colour)
{
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 128;
}

TextPicture::TextPicture(HFONT font, const wchar_t* text, int width, int height, UINT flags)
    : m_width(width), m_height(height)
{
    m_dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    // The negative height puts the top row first in the bitmap's memory.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    m_oldFont = SelectObject(m_dc, font);
    RECT box = {0, 0, width, height};
    FillRect(m_dc, &box, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawTextW(m_dc, text, -1, &box, flags);
    TEXTMETRICW metrics;
    if (GetTextMetricsW(m_dc, &metrics)) m_lineHeight = metrics.tmHeight;
}

TextPicture::~TextPicture()
{
    // The earlier font and bitmap go back first, as a bitmap still selected into a device context
    // cannot be deleted. The font stays the caller's.
    SelectObject(m_dc, m_oldFont);
    SelectObject(m_dc, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

int TextPicture::DarkColumns() const
{
    int columns = 0;
    for (int x = 0; x < m_width; ++x) {
        bool dark = false;
        // One dark pixel settles a column, so the scan down it stops there.
        for (int y = 0; y < m_height && !dark; ++y) dark = IsDark(At(x, y));
        columns += dark;
    }
    return columns;
}

} // namespace text_picture
