// Keyed copies and .bmp loading as the device offers them.
#pragma once
#include <windows.h>

// Copies (stretching when the sizes differ) from source, a device context or a bitmap, leaving the pixels
// of the key colour out. FALSE for a null target or source, or when the copy fails.
BOOL TransparentImage(HDC target, LONG x, LONG y, LONG width, LONG height, HANDLE source, LONG srcX, LONG srcY,
                      LONG srcWidth, LONG srcHeight, COLORREF key);

// Loads a .bmp file as a DIB section; null when it cannot be read or its headers state more rows than it holds.
HBITMAP SHLoadDIBitmap(const wchar_t* path);
