// Screen classes and the high-resolution flag that doubles pixel measures on VGA screens.
#pragma once

// 1 240x320, 2 320x240, 3 480x640, 4 640x480, 5 240x240, 6 480x480, 0 any other size.
int GetScreenClass();
int GetScreenWidth();
int GetScreenHeight();
// Computes the class and sets the high-resolution flag (classes 3 and 4); returns the class.
int InitScreenClass();
int IsHiResScreen();
int ScaleForDpi(int value);
