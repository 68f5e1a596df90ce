// Text drawn alone into a white picture, to compare with what a control shows on the screen.
#pragma once
#include <windows.h>

namespace text_picture {

// Darker than mid-grey: a text pixel of dark text on a light background.
bool IsDark(COLORREF colour);

class TextPicture {
public:
    // The text drawn with DrawText in the font into the box (0, 0, width, height) with the flags.
    TextPicture(HFONT font, const wchar_t* text, int width, int height, UINT flags);
    ~TextPicture();
    TextPicture(const TextPicture&) = delete;
    TextPicture& operator=(const TextPicture&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    // The font's cell height.
    int LineHeight() const { return m_lineHeight; }
    // The columns that hold a dark pixel.
    int DarkColumns() const;

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap, m_oldFont;
    int m_width, m_height, m_lineHeight = 0;
};

} // namespace text_picture
