// Keyed copies and .bmp loading as the device offers them.
#pragma once
#include <windows.h>

// Copies (stretching when the sizes differ) from source, a device context or a bitmap, leaving the pixels
// of the key colour out. FALSE for a null target or source, or when the copy fails.
BOOL TransparentImage(HDC target, LONG x, LONG y, LONG width, LONG height, HANDLE source, LONG srcX, LONG srcY,
                      LONG srcWidth, LONG srcHeight, COLORREF key);

// Loads a .bmp file as a 24-bit DIB section with the library's own reader (BmpDecoder.h); null when the file
// cannot be read or the reader refuses it.
HBITMAP SHLoadDIBitmap(const wchar_t* path);
