// CDibCanvas: DIB section copy and drawing.
#include "explorer/app/DibCanvas.h"

#include <cstring>

// Keeps a private copy of a device-independent bitmap and draws it with a palette where the
// display needs one. SetBitmap drops the old copy, uses DibColorTableSize to see how many table
// entries to take over, fills a new DIB section and builds the palette; Draw then works from that
// copy alone. An 8-bit header with 16 colours used counts 16 entries, one with 300 stays at 256.
int DibColorTableSize(const BITMAPINFOHEADER& header)
{
    int size = 0;
    switch (header.biBitCount) {
    case 1: size = 2; break;
    case 2: size = 4; break;
    case 4: size = 16; break;
    case 8: size = 256; break;
    case 16:
    case 32: size = header.biCompression == BI_BITFIELDS ? 3 : 0; break;
    default: size = 0; break;
    }
    if (header.biClrUsed != 0 && static_cast<int>(header.biClrUsed) < size) size = static_cast<int>(header.biClrUsed);
    return size;
}

void CDibCanvas::Clear()
{
    if (m_hBitmap) DeleteObject(m_hBitmap);
    if (m_hPalette) DeleteObject(m_hPalette);
    m_hBitmap = nullptr;
    m_hPalette = nullptr;
    m_pBits = nullptr;
    m_nColours = 0;
}

BOOL CDibCanvas::SetBitmap(const BITMAPINFO* info, const void* bits)
{
    // The old bitmap goes first, so a call with null arguments also leaves the canvas empty.
    Clear();
    if (!info || !bits) return FALSE;
    m_info.header = info->bmiHeader;
    m_nColours = DibColorTableSize(info->bmiHeader);
    if (m_nColours) memcpy(m_info.colours, info->bmiColors, m_nColours * sizeof(RGBQUAD));
    HDC screen = GetDC(nullptr);
    m_hBitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&m_info), DIB_RGB_COLORS, &m_pBits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!m_hBitmap || !m_pBits) {
        Clear();
        return FALSE;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DWORD size = h.biSizeImage;
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, rounded up to 8 DWORDs or
    // 32 bytes. A negative height marks a top-down bitmap and counts by its absolute value.
    if (!size) size = ((h.biWidth * h.biBitCount + 31) / 32) * 4 * (h.biHeight < 0 ? -h.biHeight : h.biHeight);
    memcpy(m_pBits, bits, size);
    CreatePalette(m_nColours);
    return TRUE;
}

void CDibCanvas::CreatePalette(int colours)
{
    // Bit-field masks also count as colours, so the bit depth is tested too.
    int count = colours > 0 && m_info.header.biBitCount <= 8 ? colours : 256;
    struct {
        LOGPALETTE head;
        // LOGPALETTE already holds one entry; these bring the room to 256.
        PALETTEENTRY more[255];
    } palette = {};
    palette.head.palVersion = 0x300;
    palette.head.palNumEntries = static_cast<WORD>(count);
    if (colours > 0 && m_info.header.biBitCount <= 8) {
        for (int i = 0; i < count; ++i) {
            PALETTEENTRY& e = palette.head.palPalEntry[i];
            e.peRed = m_info.colours[i].rgbRed;
            e.peGreen = m_info.colours[i].rgbGreen;
            e.peBlue = m_info.colours[i].rgbBlue;
        }
        m_hPalette = ::CreatePalette(&palette.head);
        return;
    }
    // Without a colour table: the halftone palette.
    HDC screen = GetDC(nullptr);
    m_hPalette = CreateHalftonePalette(screen);
    ReleaseDC(nullptr, screen);
}

BOOL CDibCanvas::Draw(HDC dc, int x, int y)
{
    if (!m_hBitmap) return FALSE;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return FALSE;
    HGDIOBJ old = SelectObject(memory, m_hBitmap);
    HPALETTE oldPalette = nullptr;
    if (m_hPalette && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
        oldPalette = SelectPalette(dc, m_hPalette, FALSE);
        RealizePalette(dc);
    }
    int h = m_info.header.biHeight < 0 ? -m_info.header.biHeight : m_info.header.biHeight;
    BOOL done = BitBlt(dc, x, y, m_info.header.biWidth, h, memory, 0, 0, SRCCOPY);
    if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
    // The DIB must be out of the memory DC, or a later Clear could not delete it.
    SelectObject(memory, old);
    DeleteDC(memory);
    return done;
}
