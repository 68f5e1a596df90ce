// The two-line header at the top of every explorer dialog: a dashed blue-to-red line, a bold title, a
// right-aligned subtitle, both with a light shadow, and an icon at the top right.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

// Styles 0 and 1: the top line only; 2 and 3: also a line above a one-row button bar; 4: a line above
// three rows of buttons.
enum DialogHeaderStyle : int {
    eHeaderTopOnly = 0,
    eHeaderButtonRow = 3,
    eHeaderThreeButtonRows = 4,
};

// Paints into the window's client device context; sizes follow hiRes, the dialog's high-resolution flag (the
// screen's for a template-sized box, its layout's for a laid-out dialog).
void DrawDialogHeader(HWND window, HDC dc, BOOL hiRes, const CString& title, const CString& subtitle, HICON icon,
                      int style);
// A dialog's whole WM_PAINT: begins the paint, draws the header, ends the paint.
void PaintDialogHeader(HWND window, BOOL hiRes, const CString& title, const CString& subtitle, HICON icon, int style);
// The same for a client area of the given size and pixel density.
void DrawDialogHeaderSized(HDC dc, int width, int height, BOOL hiRes, const CString& title, const CString& subtitle,
                           HICON icon, int style);
// The y of the header's second line (above the buttons), or -1 for styles without one.
int DialogHeaderLowerLineY(int height, BOOL hiRes, int style);
