// Screen classes and the high-resolution flag that doubles pixel measures on VGA screens.
#pragma once
#include <windows.h>

// 1 240x320, 2 320x240, 3 480x640, 4 640x480, 5 240x240, 6 480x480, 0 any other size.
int ScreenClassFromSize(int width, int height);
// The class of the screen device context's size, computed anew on every call.
int GetScreenClass();
int GetScreenWidth();
int GetScreenHeight();
// Computes the class and sets the high-resolution flag (classes 3 and 4); returns the class.
int InitScreenClass();
// Sets the high-resolution flag for a screen class: 1 for classes 3 and 4, else 0.
void SetHiResFromScreenClass(int screenClass);
// The flag, worked out on first use.
int IsHiResScreen();
// The dpi a dialog's fonts and layout are drawn at: for one drawn at high resolution the screen's design dpi
// (192 on the square 480 screen at 96 dpi), else the screen's dpi.
int DialogDpi(BOOL hiRes);
// value x 2 when the flag is non-zero: on high-resolution screens, and before the flag is worked out.
int ScaleForDpi(int value);
