// A key label as the device font can draw it and as wide as its key lets it be.
#pragma once
#include <windows.h>

#include <string>

// The text with each character that the font selected into the DC has no glyph for replaced by a look-alike
// that it has (theta by the barred o, the overline by the modifier letter macron, the white bullet by the degree sign); a
// character without a look-alike stays as it is.
std::wstring DrawableText(HDC dc, const std::wstring& text);

// A copy of the font at num/den of its height (at least one pixel), for the caller to delete; null when the
// font cannot be read or has no height of its own.
HFONT ScaledFont(HFONT font, int num, int den);
