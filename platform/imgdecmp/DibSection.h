// Decoded pixels made into a bitmap.
#pragma once
#include <windows.h>

#include <vector>

// A DIB section of 16, 24 or 32 bits per pixel from top-down straight-alpha BGRA rows, each pixel laid over
// the colour `behind` by its alpha; null when the bitmap cannot be made.
HBITMAP MakeDibSection(const std::vector<BYTE>& bgra, UINT width, UINT height, int depth, COLORREF behind);
