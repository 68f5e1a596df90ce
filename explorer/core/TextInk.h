// How far a text's pixels reach, for text drawn where its measured width is the room it gets. Wine draws some
// Tahoma sizes from embedded bitmaps a few pixels wider than GetTextExtentPoint32 (and so DrawText, list and
// tree controls) measures them, and the last letter is cut by the measured box.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

// How many pixels the text paints past its measured width in the DC's selected font; 0 when it stays inside.
int InkPastExtent(HDC dc, const CString& text);
