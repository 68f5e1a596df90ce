// The device's screen: size, dpi, picture set and design scale, asked of one place.
#include "platform/wince/ScreenMetrics.h"

#include "platform/wince/DeviceDisplay.h"

#include <algorithm>

namespace {

const wchar_t kWindowDpiProp[] = L"CeWindowDpi";

bool g_overridden = false;
ScreenMetrics g_override = {};

int AskedDpi()
{
    static const int dpi = [] {
        // The display is asked once per process. A failed GetDC or a reported dpi of zero or less
        // counts as 96, so no caller gets a dpi it cannot scale by.
        HDC screen = GetDC(nullptr);
        const int asked = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        return asked > 0 ? asked : 96;
    }();
    return dpi;
}

// Rounds the magnitude to the nearest pixel and puts the sign back, so that -v mirrors v. At 144
// dpi 5 gives (720 + 48) / 96 = 8 and -5 gives -8; dividing the negative value directly would give
// -7.
int ScaleSigned(int v, int dpi)
{
    const int magnitude = ((v < 0 ? -v : v) * dpi + 48) / 96;
    return v < 0 ? -magnitude : magnitude;
}

} // namespace

ScreenMetrics ScreenMetricsFor(SIZE size, int dpi)
{
    ScreenMetrics metrics;
    metrics.size = size;
    metrics.dpi = dpi > 0 ? dpi : 96;
    const int shorter = std::min(size.cx, size.cy);
    // Whole steps of 240 count: a shorter side of 400 gives 1 and leaves 96 dpi as it is. The
    // inner max keeps the factor at 1 below 240 pixels.
    metrics.designDpi = std::max(metrics.dpi, 96 * std::max(1, int(shorter / 240)));
    metrics.largePictures = metrics.dpi >= 144;
    return metrics;
}

ScreenMetrics CeScreenMetrics()
{
    return g_overridden ? g_override : ScreenMetricsFor(CeScreenSize(), AskedDpi());
}

int CeScreenDpi()
{
    return g_overridden ? g_override.dpi : AskedDpi();
}

int CeScale(int pixels96)
{
    return ScaleSigned(pixels96, CeScreenDpi());
}

int CeScaleDesign(int v)
{
    return ScaleSigned(v, CeScreenMetrics().designDpi);
}

int CeWindowDpi(HWND window)
{
    // The nearest mark wins. A window without WS_CHILD is still looked at before the walk ends
    // there, so a mark on a dialog itself is found; a stored 0 reads as no mark.
    for (HWND w = window; w; w = GetAncestor(w, GA_PARENT)) {
        if (const int dpi = (int)(INT_PTR)GetPropW(w, kWindowDpiProp)) return dpi;
        if (!(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) break;
    }
    return CeScreenDpi();
}

void CeSetWindowDpi(HWND window, int dpi)
{
    if (window) SetPropW(window, kWindowDpiProp, (HANDLE)(INT_PTR)dpi);
}

void CeSetScreenMetrics(const ScreenMetrics* metrics)
{
    g_overridden = metrics != nullptr;
    if (metrics) g_override = *metrics;
}
