// How far text really paints.
#include "explorer/core/TextInk.h"

// Paints the text in black on a white off-screen bitmap with the DC's current font, then searches
// for the rightmost pixel that is not white. Empty text and failed measuring or creation give 0.
int InkPastExtent(HDC dc, const CString& text)
{
    SIZE extent = {};
    if (!GetTextExtentPoint32W(dc, text, text.GetLength(), &extent) || extent.cx <= 0) return 0;
    // Leaves two text heights of spare room: a 50 by 16 extent is probed on 82 columns.
    const int width = extent.cx + extent.cy * 2, height = extent.cy;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // Negative, so that rows run top-down and row y starts at y * width.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC probe = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!probe || !bitmap) {
        if (bitmap) DeleteObject(bitmap);
        if (probe) DeleteDC(probe);
        return 0;
    }
    HGDIOBJ oldBitmap = SelectObject(probe, bitmap);
    HGDIOBJ oldFont = SelectObject(probe, GetCurrentObject(dc, OBJ_FONT));
    RECT all = {0, 0, width, height};
    FillRect(probe, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    SetTextColor(probe, RGB(0, 0, 0));
    SetBkMode(probe, TRANSPARENT);
    TextOutW(probe, 0, 0, text, text.GetLength());
    // GDI may batch drawing; the bits are read directly below.
    GdiFlush();
    const DWORD* pixels = static_cast<const DWORD*>(bits);
    int right = 0;
    for (int y = 0; y < height; ++y)
        for (int x = width - 1; x >= right; --x)
            if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                right = x + 1;
                break;
            }
    // Deselected before the bitmap is deleted.
    SelectObject(probe, oldFont);
    SelectObject(probe, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(probe);
    return right > extent.cx ? right - extent.cx : 0;
}
