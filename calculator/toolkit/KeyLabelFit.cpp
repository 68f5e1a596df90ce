// Key labels the device font can draw, and smaller fonts for labels wider than their key.
#include "KeyLabelFit.h"

#include <cstdlib>
#include <vector>

namespace {

struct LookAlike {
    wchar_t wanted;
    wchar_t drawn;
};
const LookAlike kLookAlikes[] = {{L'\u03b8', L'\u04e9'}, {L'\u203e', L'\u02c9'}, {L'\u25e6', L'\u00b0'}};

} // namespace

std::wstring DrawableText(HDC dc, const std::wstring& text)
{
    std::wstring drawn = text;
    if (text.empty()) return drawn;
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.c_str(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
        GDI_ERROR)
        return drawn;
    // Each replacement swaps one character for one, so an index means the same place in text,
    // glyphs and drawn.
    for (size_t i = 0; i < text.size(); ++i) {
        if (glyphs[i] != 0xFFFF) continue;
        for (const LookAlike& l : kLookAlikes) {
            WORD glyph = 0;
            // The look-alike is looked up in the same font first; if that is missing too, the
            // original character stays.
            if (l.wanted == text[i] && GetGlyphIndicesW(dc, &l.drawn, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
                glyph != 0xFFFF)
                drawn[i] = l.drawn;
        }
    }
    return drawn;
}

HFONT ScaledFont(HFONT font, int num, int den)
{
    LOGFONTW lf = {};
    if (!font || den <= 0 || !GetObjectW(font, sizeof(lf), &lf) || !lf.lfHeight) return nullptr;
    const int height = int(std::labs(long(lf.lfHeight)) * num / den);
    const int scaled = height < 1 ? 1 : height;
    // The sign of lfHeight tells character height from cell height, so it is taken off for scaling
    // and put back: -20 at 3/4 becomes -15.
    lf.lfHeight = lf.lfHeight < 0 ? -scaled : scaled;
    // A width of 0 stays 0, which leaves the choice of width to the font mapper.
    lf.lfWidth = lf.lfWidth * num / den;
    return CreateFontIndirectW(&lf);
}
