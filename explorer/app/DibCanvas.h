// CDibCanvas: a device-independent bitmap put on the screen, with the palette that palette displays need.
#pragma once
#include <windows.h>

// Colour-table entries a DIB header needs: 1 bit 2, 2 bits 4, 4 bits 16, 8 bits 256, 16 and 32 bits 3 masks
// (bit fields only), 24 bits none; a smaller non-zero colours-used count wins.
int DibColorTableSize(const BITMAPINFOHEADER& header);

class CDibCanvas {
public:
    CDibCanvas() = default;
    ~CDibCanvas() { Clear(); }
    CDibCanvas(const CDibCanvas&) = delete;
    CDibCanvas& operator=(const CDibCanvas&) = delete;

    // Copies the header, colour table and bits into a DIB section of its own; FALSE (empty) on failure.
    BOOL SetBitmap(const BITMAPINFO* info, const void* bits);
    // Copies the whole DIB to (x, y), realising the palette on palette displays.
    BOOL Draw(HDC dc, int x, int y);
    void Clear();
    BOOL IsEmpty() const { return m_hBitmap == nullptr; }

private:
    // The palette of the DIB's colour table, or the 2, 16 or 256 colour default one.
    void CreatePalette(int colours);

    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } m_info = {};
    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;
    int m_nColours = 0;
    HPALETTE m_hPalette = nullptr;
};
