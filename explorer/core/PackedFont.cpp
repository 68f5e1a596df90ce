// Packed font id to LOGFONT.
#include "explorer/core/PackedFont.h"

#include <cwchar>

// Expands a packed font id into a LOGFONT. The id is checked before anything is written, so on
// FALSE the caller's structure is unchanged.
BOOL PackedFontToLogFont(DWORD packedFont, int logPixelsY, BOOL clearType, LOGFONTW& font)
{
    DWORD key = PackedFontKey(packedFont);
    if (key == 0 || (key & eFontNone)) return FALSE;
    font = LOGFONTW{};
    // A negative height means character height without internal leading: 9 points at 96 dpi give
    // -12.
    font.lfHeight = -(int)((key & eFontSizeMask) * logPixelsY / 72);
    font.lfWeight = (key & eFontBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (key & eFontItalic) ? TRUE : FALSE;
    font.lfUnderline = (key & eFontUnderline) ? TRUE : FALSE;
    if (key & eFontVertical) font.lfEscapement = font.lfOrientation = 900;
    wcscpy(font.lfFaceName, L"Tahoma");
    font.lfQuality = clearType ? CLEARTYPE_QUALITY : DEFAULT_QUALITY;
    return TRUE;
}
