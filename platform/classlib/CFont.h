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
    int GetLogFont(LOGFONTW* font) const { return GetObjectW(m_hObject, sizeof *font, font); }
    BOOL DeleteObject()
    {
        if (!m_hObject) return FALSE;
        BOOL deleted = ::DeleteObject(m_hObject);
        m_hObject = nullptr;
        return deleted;
    }
};
