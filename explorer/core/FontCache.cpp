// Font cache: linear search of (key, dpi, font) entries, fonts created in "Tahoma" at the screen's dpi or the
// dpi asked.
#include "explorer/core/FontCache.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/PackedFont.h"
#include "explorer/core/Settings.h"
#include "platform/classlib/CArray.h"
#include "platform/shell/DeviceScreen.h"

namespace {
struct CachedFont {
    DWORD key;
    int dpi;
    HFONT font;
};

CArray<CachedFont> g_fonts;
}

HFONT GetCachedFont(DWORD packedFont)
{
    return GetCachedFontAt(packedFont, CeScreenDpi());
}

HFONT GetCachedFontAt(DWORD packedFont, int dpi)
{
    DWORD key = PackedFontKey(packedFont);
    if (key == 0 || (key & eFontNone)) return nullptr;
    for (const CachedFont& cached : g_fonts)
        if (cached.key == key && cached.dpi == dpi) return cached.font;
    LOGFONTW logFont;
    PackedFontToLogFont(key, dpi, GetGlobalSettings().m_bUseClearType, logFont);
    HFONT font = CreateFontIndirectW(&logFont);
    g_fonts.Add({key, dpi, font});
    return font;
}

BOOL SetCachedFont(DWORD packedFont, HWND window)
{
    return SetCachedFontAt(packedFont, window, CeScreenDpi());
}

BOOL SetCachedFontAt(DWORD packedFont, HWND window, int dpi)
{
    DWORD key = PackedFontKey(packedFont);
    if (key == 0) return FALSE;
    if (key & eFontNone) {
        LogError(L"Error, unable to get font from cache, dwPackedFont = 0x%x, hWnd = 0x%x", packedFont,
                 (unsigned)(UINT_PTR)window);
        return FALSE;
    }
    if (!window) return FALSE;
    // A font that could not be created is null here: the control keeps the system font.
    SendMessageW(window, WM_SETFONT, (WPARAM)GetCachedFontAt(key, dpi), TRUE);
    return TRUE;
}

void FreeFontCache()
{
    for (const CachedFont& cached : g_fonts)
        if (cached.font) DeleteObject(cached.font);
    g_fonts.RemoveAll();
}

void FlushFontCache()
{
    FreeFontCache();
}

int GetFontCacheCount()
{
    return g_fonts.GetCount();
}
