// Colour average, HSV conversion in single precision and the 128-entry shade cache.
#include "explorer/core/ColorShades.h"

#include <cmath>

namespace {
// Averages colours channel by channel and derives lighter or darker shades through HSV. ShadeColor
// looks in the cache first; on a miss it converts to HSV, scales the value, converts back and
// stores the result while there is room. The cache is plain global state without a lock, which is
// why its callers must share one thread.
struct ShadeEntry {
    COLORREF color;
    int percent;
    COLORREF result;
};

constexpr int kShadeCacheSize = 128;
ShadeEntry g_shades[kShadeCacheSize];
int g_shadeCount = 0;

BYTE ToByte(float unit)
{
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127.
    return (BYTE)(unit * 255.0f);
}
}

COLORREF AverageColor(COLORREF a, COLORREF b)
{
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
}

void RgbToHsv(BYTE red, BYTE green, BYTE blue, float& hue, float& saturation, float& value)
{
    const float kUnit = 0.003921569f;  // 1 / 255
    float r = red * kUnit, g = green * kUnit, b = blue * kUnit;
    float max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    float min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    value = max;
    // Black must leave here because saturation divides by max. The hue of -1 does no harm on the
    // way back: HsvToRgb tests saturation 0 before it reads the hue.
    if (max == 0.0f) {
        saturation = 0.0f;
        hue = -1.0f;
        return;
    }
    float delta = max - min;
    saturation = delta / max;
    // Greys have no spread between channels, and the hue formulas below would divide by zero.
    if (delta == 0.0f) {
        hue = 0.0f;
        return;
    }
    // The largest channel picks the part of the colour circle, in units of 60 degrees. Pure green
    // gives 2 + 0 and so 120 degrees.
    if (r == max)
        hue = (g - b) / delta;
    else if (g == max)
        hue = 2.0f + (b - r) / delta;
    else
        hue = 4.0f + (r - g) / delta;
    hue *= 60.0f;
    // Red with more blue than green comes out negative: magenta gives -1, then -60, then 300.
    if (hue < 0.0f) hue += 360.0f;
}

void HsvToRgb(float hue, float saturation, float value, BYTE& red, BYTE& green, BYTE& blue)
{
    if (saturation == 0.0f) {
        red = green = blue = ToByte(value);
        return;
    }
    // i is the 60-degree sector and f the position within it. Hue 90 with saturation and value 1
    // gives h = 1.5, i = 1, f = 0.5 and q = 0.5, hence channels 127, 255, 0.
    float h = hue / 60.0f;
    int i = (int)std::floor(h);
    float f = h - (float)i;
    float p = value * (1.0f - saturation);
    float q = value * (1.0f - saturation * f);
    float t = value * (1.0f - saturation * (1.0f - f));
    float r, g, b;
    switch (i) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;
    }
    red = ToByte(r);
    green = ToByte(g);
    blue = ToByte(b);
}

COLORREF ShadeColor(COLORREF color, int percent)
{
    for (int k = 0; k < g_shadeCount; ++k)
        if (g_shades[k].color == color && g_shades[k].percent == percent) return g_shades[k].result;
    float hue, saturation, value;
    RgbToHsv(GetRValue(color), GetGValue(color), GetBValue(color), hue, saturation, value);
    // The cap keeps ToByte within a byte: value 0.8 at 150 percent would be 1.2 and becomes 1.
    value = std::fmin(1.0f, percent * value * 0.01f);
    BYTE red, green, blue;
    HsvToRgb(hue, saturation, value, red, green, blue);
    COLORREF result = RGB(red, green, blue);
    // Once the cache is full nothing is replaced; further colours are computed again on each call.
    if (g_shadeCount < kShadeCacheSize) g_shades[g_shadeCount++] = {color, percent, result};
    return result;
}

int GetShadeCacheCount()
{
    return g_shadeCount;
}
