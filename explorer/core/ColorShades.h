// Colour arithmetic: average of two colours, HSV conversion and cached value shades.
#pragma once
#include <windows.h>

// Each of red, green and blue is (a + b) / 2, truncated.
COLORREF AverageColor(COLORREF a, COLORREF b);
// Channels 0-255 to hue in degrees (0 to below 360; -1 for black), saturation and value (0-1), in single
// precision.
void RgbToHsv(BYTE red, BYTE green, BYTE blue, float& hue, float& saturation, float& value);
// Hue in degrees, saturation and value (0-1) to channels 0-255, truncated.
void HsvToRgb(float hue, float saturation, float value, BYTE& red, BYTE& green, BYTE& blue);
// The colour with its HSV value times percent / 100, capped at 1; hue and saturation unchanged.
// Results are kept in a cache of the first 128 requests, never emptied (user-interface thread only).
COLORREF ShadeColor(COLORREF color, int percent);
// Entries in the shade cache (at most 128).
int GetShadeCacheCount();
