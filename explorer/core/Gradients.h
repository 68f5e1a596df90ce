// Gradient fills, gradient outlines and the framed gradient boxes and panels the explorer's chrome is made of.
// "vertical" changes the colour from top to bottom, otherwise from left to right; an empty or inverted
// rectangle draws nothing. The device context's pen is restored at the end.
#pragma once
#include <windows.h>

// Open sides of a box: its left or right frame is left out.
enum GradientOpenSide : DWORD {
    eOpenLeft = 0x1,
    eOpenRight = 0x2,
};

// Line k of n has, channel by channel, from + (to - from) x k / n.
void DrawLinearGradient(HDC dc, const RECT& rect, BOOL vertical, COLORREF from, COLORREF to);
// Only the 1-pixel outline, coloured as the fill would be.
void DrawGradientFrame(HDC dc, const RECT& rect, BOOL vertical, COLORREF from, COLORREF to);
// Outer frame twice, the inner frame unless innerFrom is 0xFFFFFFFF, then the fill from fillFirst to fillSecond.
void DrawGradientBox(HDC dc, const RECT& rect, BOOL vertical, COLORREF fillFirst, COLORREF fillSecond,
                     COLORREF outerFrom, COLORREF outerTo, COLORREF innerFrom, COLORREF innerTo, DWORD openSides);
// The same box filled from fillSecond to fillFirst.
void DrawGradientBoxInverted(HDC dc, const RECT& rect, BOOL vertical, COLORREF fillFirst, COLORREF fillSecond,
                             COLORREF outerFrom, COLORREF outerTo, COLORREF innerFrom, COLORREF innerTo,
                             DWORD openSides);
// The panel look from a base and a frame colour: filled from the base's half shade to the base.
void DrawGradientPanel(HDC dc, const RECT& rect, BOOL vertical, COLORREF base, COLORREF frame, DWORD openSides);
// The panel filled from the base to its half shade.
void DrawGradientPanelInverted(HDC dc, const RECT& rect, BOOL vertical, COLORREF base, COLORREF frame,
                               DWORD openSides);
// From the colour to its half shade.
void DrawShadedGradient(HDC dc, const RECT& rect, BOOL vertical, COLORREF color);
