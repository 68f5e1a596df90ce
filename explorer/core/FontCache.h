// The process-wide font cache: one font per packed font id key and dpi, created on first request.
// User-interface thread only; the cache owns the fonts and has no upper bound.
#pragma once
#include <windows.h>

// The font of the id at the screen's current dpi, or null for key 0 and ids with the no-font bit.
// A font that cannot be created is cached as null.
HFONT GetCachedFont(DWORD packedFont);
// The same at the given dpi (a dialog drawn larger than the screen's dpi, DialogDpi).
HFONT GetCachedFontAt(DWORD packedFont, int dpi);
// Sends WM_SETFONT with the cached font and redraw. FALSE for key 0 (nothing done), for an id with the
// no-font bit (logged as an error) and for a null window.
BOOL SetCachedFont(DWORD packedFont, HWND window);
// The same with the font at the given dpi.
BOOL SetCachedFontAt(DWORD packedFont, HWND window, int dpi);
// Deletes every cached font; the frame calls it when its window is destroyed.
void FreeFontCache();
// Deletes every cached font so that later requests use new font settings or ClearType.
void FlushFontCache();
// Fonts in the cache.
int GetFontCacheCount();
