// The device's image decoder library (imgdecmp.dll, DecompressImageIndirect exported by ordinal 1 only).
#pragma once
#include <windows.h>

struct IImageRender;

// Fills buffer with up to bufferMax bytes of the picture; returns the count, 0 at the end or on failure.
typedef DWORD(CALLBACK* IMGDEC_GETDATAFUNC)(LPSTR buffer, DWORD bufferMax, LPARAM lParam);
// Told once, with complete TRUE, when a picture has been decoded.
typedef void(CALLBACK* IMGDEC_PROGRESSFUNC)(IImageRender* render, BOOL complete, LPARAM lParam);

struct DECOMPRESSIMAGEINFO {
    DWORD dwSize;                    // sizeof(DECOMPRESSIMAGEINFO) of this build; anything else is refused
    LPBYTE pbBuffer;                 // the caller's transfer buffer, filled by pfnGetData
    DWORD dwBufferMax;               // its size
    DWORD dwBufferCurrent;           // bytes of the last read (set by the decoder)
    HBITMAP* phBM;                   // receives the bitmap, or null when the data cannot be decoded
    IImageRender** ppImageRender;    // not offered: set to null when given
    int iBitDepth;                   // 16, 24 or 32; other values give 24
    LPARAM lParam;                   // passed to both callbacks
    HDC hdc;                         // unused (no palettes on the device's true-colour screens)
    int iScale;                      // percent; 0 or less means 100
    int iMaxWidth;                   // the picture is shrunk to fit these (0: no limit), aspect kept
    int iMaxHeight;
    IMGDEC_GETDATAFUNC pfnGetData;
    IMGDEC_PROGRESSFUNC pfnImageProgress;  // may be null
    COLORREF crTransparentOverride;  // colour behind transparent pixels; 0xFFFFFFFF: white
};

// Pulls the whole picture through pfnGetData, decodes PNG, GIF, JPEG or BMP data and makes a DIB section of
// the asked depth (top row first in the picture, bottom-up in memory). BMP and PNG files are judged by the
// library's own readers (BmpDecoder.h, PngDecoder.h) at every size asked; only GIF, JPEG and the PNG forms
// those readers leave to it reach the imaging component. S_OK with *phBM set; E_INVALIDARG for a bad record;
// E_FAIL (and *phBM null) for data that is no picture of these, is damaged or cut short or states a size beyond
// WithinImageLimits (GIF and JPEG sizes are read from their headers before the component decodes anything;
// a JPEG of more than 100 scans is refused; StatedSize.h); E_OUTOFMEMORY beyond kImageDataLimit bytes. A GIF
// gives its first image, the only one decoded. Initialises COM on the calling thread for the call.
extern "C" HRESULT DecompressImageIndirect(DECOMPRESSIMAGEINFO* info);

constexpr DWORD kImageDataLimit = 32u * 1024u * 1024u;
// 64 MB of decoded pixels, whatever size they are then scaled to: a 1 MB PNG of 16384 x 16384 took 3 GB.
constexpr UINT64 kImagePixelLimit = 16ull * 1024u * 1024u;
// Each side of every picture, checked on the size a file states before any of it is decoded or scaled: a
// 60-byte .bmp stating 16,777,216 x 1 ended the process in the imaging component's scaler.
constexpr UINT kImageSideLimit = 16384;

// The one size rule of every reader: no side 0 or beyond kImageSideLimit, no more than kImagePixelLimit pixels.
inline bool WithinImageLimits(UINT64 width, UINT64 height)
{
    return width > 0 && height > 0 && width <= kImageSideLimit && height <= kImageSideLimit &&
           width * height <= kImagePixelLimit;
}
