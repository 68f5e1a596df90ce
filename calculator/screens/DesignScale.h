// A dialog made from a template drawn at the screen's design dpi where that is not the screen's dpi (the square
// 480 screen at 96 dpi): the 240-pixel dialog made twice as large.
#pragma once
#include "platform/classlib/CFont.h"

#include <windows.h>

// Moves and sizes every control of the dialog by the design dpi over the screen's and gives each the dialog's
// font made at the design dpi, kept in `font` for the dialog's life. Nothing changes where the two dpis agree.
void DrawAtDesignScale(HWND dialog, CFont& font);
