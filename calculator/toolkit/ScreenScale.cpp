// The captured screen dpi and design-pixel scaling.
#include "ScreenScale.h"

#include <windows.h>

namespace {
// Keeps one process-wide dpi, fixed by the first non-zero value set, and scales 96-dpi design
// lengths by it.
int g_dpi = 0;
}

int ScreenDpi() { return g_dpi; }

void SetScreenDpi(int dpi)
{
    if (g_dpi == 0) g_dpi = dpi;
}

void CaptureScreenDpi()
{
    if (g_dpi != 0) return;
    HDC dc = GetDC(nullptr);
    SetScreenDpi(GetDeviceCaps(dc, LOGPIXELSX));
    ReleaseDC(nullptr, dc);
}

// Adding 48 rounds to the nearest pixel: 5 at 120 dpi gives 648 / 96 = 6.
int ScaleDesign(int v) { return g_dpi == 0 ? v : (v * g_dpi + 48) / 96; }
