// Zoom, pan and label rules of the graph view.
#include "GraphRange.h"

#include "StringUtil.h"
#include "WorksheetField.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

int GraphRange::ZoomIn()
{
    const double w = width / 2, h = height / 2;
    if (w < kMinExtent || h < kMinExtent) return 0;
    originX -= w / 2;
    originY -= h / 2;
    width = w;
    height = h;
    return 1;
}

int GraphRange::ZoomOut()
{
    const double w = width * 2, h = height * 2;
    if (w > kMaxExtent || h > kMaxExtent) return 0;
    originX += w / 4;
    originY += h / 4;
    width = w;
    height = h;
    return 1;
}

namespace {

// An extent of nothing (all values equal) is one unit, or a tenth of the value itself.
double SafeExtent(double low, double high)
{
    const double extent = high - low;
    if (extent > 0 && std::isfinite(extent)) return extent;
    const double magnitude = std::fabs(low) / 10;
    return magnitude > 0 && std::isfinite(magnitude) ? magnitude : 1;
}

} // namespace

void GraphRange::Fit(double xmin, double xmax, double ymin, double ymax)
{
    const double w = SafeExtent(xmin, xmax), h = SafeExtent(ymin, ymax);
    if (w == xmax - xmin) {
        width = w * 1.1;
        originX = width * 0.05 - xmin;
    } else {
        width = w * 2;
        originX = w - xmin;
    }
    if (h == ymax - ymin) {
        height = h * 1.1;
        originY = height * 0.05 - ymin;
    } else {
        height = h * 2;
        originY = h - ymin;
    }
}

int GraphRange::AutoScroll(int x, int y, int w, int h)
{
    int moved = 0;
    if (x < 0.1 * w) originX += 0.1 * width, moved = 1;
    else if (x > 0.9 * w) originX -= 0.1 * width, moved = 1;
    if (y < 0.1 * h) originY -= 0.1 * height, moved = 1;
    else if (y > 0.9 * h) originY += 0.1 * height, moved = 1;
    return moved;
}

int GraphRange::ZoomToRectangle(int x1, int y1, int x2, int y2, int w, int h)
{
    const int dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    if (dx <= 50 || dy <= 50) return 0;
    const double newWidth = width * dx / w, newHeight = height * dy / h;
    // The same limits as the zoom steps: below them the labels and the curves lose their digits.
    if (newWidth < kMinExtent || newHeight < kMinExtent || newWidth > kMaxExtent || newHeight > kMaxExtent) return 0;
    const int left = std::min(x1, x2), bottom = std::max(y1, y2);
    originX -= double(left) / w * width;
    originY -= double(h - bottom) / h * height;
    width = newWidth;
    height = newHeight;
    return 1;
}

void GraphRange::Recentre(int x, int y, int w, int h)
{
    originX += (0.5 - double(x) / w) * width;
    originY += (double(y) / h - 0.5) * height;
}

void GraphRange::Translate(int dx, int dy, int w, int h)
{
    originX += double(dx) / w * width;
    originY -= double(dy) / h * height;
}

int GraphRange::ToScreenX(double x, int w) const { return int(w / width * (originX + x)); }

int GraphRange::ToScreenY(double y, int h) const { return h - int(h / height * (originY + y)); }

int GraphRange::SampleRow(double y, int h) const
{
    if (!std::isfinite(y)) return kGap;
    const double row = h - h / height * (originY + y);
    if (!std::isfinite(row)) return kGap;
    return int(std::max(-2.0 * h, std::min(3.0 * h, row)));
}

std::wstring FormatRangeLabel(double value, double extent)
{
    std::wstring text = NumberText(value);
    // Four decimals, or enough that the extent shows in two digits, so opposite edges never read alike.
    const double needed = extent > 0 ? std::ceil(-std::log10(extent)) + 1 : 0;
    const size_t sign = text[0] == L'-' ? 1 : 0;
    const bool oneDigit = text.size() > sign + 1 && std::iswdigit(text[sign]) && text[sign + 1] == L'.';
    if (std::fabs(value) >= 10 || (!oneDigit && text.find(L'e') == std::wstring::npos)) {
        // Whole digits and the decimals the extent needs, with or without an exponent: twelve digits read
        // alike from about 1e7 up.
        const int digits = int(std::floor(std::log10(std::fabs(value)))) + 1 + int(std::max(needed, 0.0));
        if (digits > 12) {
            wchar_t longer[64] = {};
            GetStringUtil()->DoubleToText(longer, value, std::min(digits, 17));
            text = longer;
        }
        if (text.find(L'e') == std::wstring::npos) return text;
    } else if (text.find(L'e') == std::wstring::npos) {
        const size_t decimals = size_t(std::max(4.0, std::min(needed, 10.0)));
        if (text.size() < decimals + 3) return text;
        const std::wstring cut = text.substr(0, decimals + 2 + sign);
        // A small value would be cut to zeros: it is written with an exponent instead.
        if (cut.find_first_of(L"123456789") != std::wstring::npos) return cut;
        wchar_t scientific[32] = {};
        swprintf(scientific, 32, L"%.4e", value);
        text = scientific;
    }
    if (text.size() < 6) return text;
    for (size_t at = text.find(L'e'); text.size() > 10 && at > 0 && std::iswdigit(text[at - 1]); at = text.find(L'e'))
        text.erase(at - 1, 1);
    size_t digits = text.find(L'e') + 1;
    if (digits < text.size() && text[digits] == L'-') ++digits;
    for (int i = 0; i < 2 && digits + 1 < text.size() && text[digits] == L'0'; ++i) text.erase(digits, 1);
    return text;
}
