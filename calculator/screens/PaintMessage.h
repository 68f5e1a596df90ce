// The answer to WM_PAINT of the screens that paint the part asked for from a picture of their own.
#pragma once
#include <windows.h>

// Calls paint(dc, part to repaint) between BeginPaint and EndPaint; 0, WM_PAINT's result.
template <class Paint>
LRESULT AnswerPaint(HWND window, Paint paint)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    paint(dc, ps.rcPaint);
    EndPaint(window, &ps);
    return 0;
}
