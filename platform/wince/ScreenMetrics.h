// The device's screen as every program asks it: its size, its dots per inch, which picture set it takes and
// the scale of design pixels. The one place that reads them; programs never ask the display themselves.
#pragma once
#include <windows.h>

struct ScreenMetrics {
    SIZE size;           // pixels
    int dpi;             // logical pixels per inch: fonts, the device's bars, the Today screen and its items
    int designDpi;       // the dpi a layout made for a 240-pixel screen at 96 dpi is drawn at to fill the screen
    bool largePictures;  // the large picture sets, twice the small ones' size: pictures drawn at the dpi take
                         // them from 144 dpi (the 480x640 and 640x480 screens; not the square 480 at 96)
};

// The metrics of a screen of this size and dpi. The design dpi is the dpi, raised to 96 for every 240 pixels
// of the shorter side: a square 480 screen at 96 dpi draws design pixels twice over, as a 192-dpi screen does.
ScreenMetrics ScreenMetricsFor(SIZE size, int dpi);

// This process's screen: the size as CeScreenSize keeps it, the dpi asked once (it does not change while a
// program runs, and asking costs several requests to Wine's server).
ScreenMetrics CeScreenMetrics();
// The screen's logical pixels per inch (96, or 192 on the high-resolution screens).
int CeScreenDpi();
// A 96-dpi pixel measure at the screen's dpi, the sign kept.
int CeScale(int pixels96);
// A design-pixel measure at the design dpi: sign(v) x ((|v| x designDpi + 48) / 96).
int CeScaleDesign(int v);

// The dpi a window is drawn at: the one marked on it or on the nearest window holding it, else the screen's.
// What a control draws itself (a check box, a gauge's text, a tab strip, an icon) takes this size.
int CeWindowDpi(HWND window);
// Marks a window (and every window it holds) as drawn at dpi: a dialog laid out at the design dpi.
void CeSetWindowDpi(HWND window, int dpi);

// Test hook: the process's screen answers these metrics from now on; null gives back the screen's own.
void CeSetScreenMetrics(const ScreenMetrics* metrics);
