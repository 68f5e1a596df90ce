// Screen class from the screen's size.
#include "explorer/core/ScreenClass.h"

#include "platform/wince/DeviceDisplay.h"
#include "platform/wince/ScreenMetrics.h"

#include <windows.h>

namespace {
// Three states: -2, 0 and 1. IsHiResScreen replaces -2 on first use, while ScaleForDpi tests the
// raw value and so doubles for -2 as well.
int g_hiRes = -2;  // not worked out yet
}

int GetScreenWidth()
{
    return CeScreenSize().cx;
}

int GetScreenHeight()
{
    return CeScreenSize().cy;
}

int ScreenClassFromSize(int width, int height)
{
    struct Size {
        int width, height, screenClass;
    };
    static const Size kClasses[] = {{240, 320, 1}, {320, 240, 2}, {480, 640, 3}, {640, 480, 4},
                                    {240, 240, 5}, {480, 480, 6}};
    // Only exact sizes match: 480x640 gives 3, while 480x800 gives 0 and is then treated as not
    // high resolution.
    for (const Size& s : kClasses)
        if (s.width == width && s.height == height) return s.screenClass;
    return 0;
}

int GetScreenClass()
{
    return ScreenClassFromSize(GetScreenWidth(), GetScreenHeight());
}

void SetHiResFromScreenClass(int screenClass)
{
    // The square 480x480 screen, class 6, counts as not high resolution, so ScaleForDpi(10) stays
    // 10 there.
    g_hiRes = (screenClass == 3 || screenClass == 4) ? 1 : 0;
}

int InitScreenClass()
{
    int screenClass = GetScreenClass();
    SetHiResFromScreenClass(screenClass);
    return screenClass;
}

int IsHiResScreen()
{
    // Worked out once; after a change of screen size the flag stays until InitScreenClass or
    // SetHiResFromScreenClass runs again.
    if (g_hiRes == -2) InitScreenClass();
    return g_hiRes;
}

int DialogDpi(BOOL hiRes)
{
    return hiRes ? CeScreenMetrics().designDpi : CeScreenDpi();
}

int ScaleForDpi(int value)
{
    return g_hiRes ? value * 2 : value;
}
