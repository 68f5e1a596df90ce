// The packed font id: point size and style bits in bits 0-10 of a 32-bit word.
//
// | bits | meaning                                        |
// |------|------------------------------------------------|
// | 0-5  | size in points (1-63)                          |
// | 6    | no font                                        |
// | 7    | bold (weight 700, else 400)                    |
// | 8    | italic                                         |
// | 9    | underline                                      |
// | 10   | vertical text (escapement and orientation 900) |
//
// Bits above 10 belong to the caller (dialog layout flags) and are ignored; a key of 0 leaves a font alone.
#pragma once
#include <windows.h>

enum PackedFontBit : DWORD {
    eFontSizeMask = 0x3F,
    eFontNone = 0x40,
    eFontBold = 0x80,
    eFontItalic = 0x100,
    eFontUnderline = 0x200,
    eFontVertical = 0x400,
    eFontKeyMask = 0x7FF,
};

// The cache key of an id.
inline DWORD PackedFontKey(DWORD packedFont)
{
    return packedFont & eFontKeyMask;
}

// The "Tahoma" font of the id at the given vertical dpi, height -(size x dpi / 72) truncated toward zero;
// ClearType quality when asked, else the default. FALSE for key 0 or the no-font bit.
BOOL PackedFontToLogFont(DWORD packedFont, int logPixelsY, BOOL clearType, LOGFONTW& font);
