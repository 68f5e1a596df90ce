// The one-pixel rule lines under the display and the converter screens' boxes.
#pragma once

#include <windows.h>

// Draws a horizontal line from x0 up to (not including) x1 at y in the given colour.
void DrawRuleLine(HDC dc, int x0, int y, int x1, COLORREF color);
