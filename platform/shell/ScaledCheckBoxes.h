// Check boxes and radio buttons drawn at the dpi of the dialog that holds them. Wine sizes their box by the
// screen's dpi, so in a dialog laid out at the design dpi (the square 480 screen at 96 dpi) the box stayed
// at half the size of the text beside it.
#pragma once
#include <windows.h>

// Watches a child window just created if it is a check box or radio button (by class name and style) and the
// screen draws design pixels at another dpi than its own; such a button then paints its box and label at
// CeWindowDpi, and as the system does wherever that is the screen's dpi.
void CeWatchCheckBox(HWND window, const wchar_t* className, DWORD style);
