// Font wrapper; the font is deleted with the object.
#pragma once
#include "platform/wince/ScreenMetrics.h"

#include <windows.h>

class CFont {
public:
    CFont() = default;
    ~CFont() { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    HFONT m_hObject = nullptr;
    operator HFONT() const { return m_hObject; }
    HFONT GetSafeHandle() const { return m_hObject; }

    BOOL CreateFontIndirect(const LOGFONTW* font)
    {
        DeleteObject();
        m_hObject = ::CreateFontIndirectW(font);
        return m_hObject != nullptr;
    }
    // Height in tenths of a point at the screen's dpi (or the given device context's).
    BOOL CreatePointFont(int tenthsOfPoint, const wchar_t* face, HDC dc = nullptr)
    {
        LOGFONTW font = {};
        font.lfHeight = -MulDiv(tenthsOfPoint, dc ? GetDeviceCaps(dc, LOGPIXELSY) : CeScreenDpi(), 720);
        lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
        return CreateFontIndirect(&font);
    }
    // The given font made again at dpi, from its point size at the screen's dpi, as a dialog template's font is
    // made (Tahoma 8 is 25 pixels high at 192 dpi, not twice its 13 at 96).
    BOOL CreateAtDpi(HFONT font, int dpi)
    {
        LOGFONTW logFont;
        if (!font || GetObjectW(font, sizeof logFont, &logFont) != sizeof logFont) return FALSE;
        const int points = MulDiv(logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight, 72, CeScreenDpi());
        logFont.lfHeight = -MulDiv(points, dpi, 72);
        logFont.lfWidth = 0;
        return CreateFontIndirect(&logFont);
    }
    int GetLogFont(LOGFONTW* font) const { return GetObjectW(m_hObject, sizeof *font, font); }
    BOOL DeleteObject()
    {
        if (!m_hObject) return FALSE;
        BOOL deleted = ::DeleteObject(m_hObject);
        m_hObject = nullptr;
        return deleted;
    }
};
