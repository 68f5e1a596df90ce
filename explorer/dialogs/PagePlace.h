// The layout tables place a dialog in the screen's frame; a sheet's page stays where its sheet put it.
// Held around DlgLayoutTables::Init and Apply on a page.
#pragma once
#include <windows.h>

class CKeepPagePlace {
public:
    explicit CKeepPagePlace(HWND page) : m_page(page)
    {
        GetWindowRect(page, &m_rect);
        MapWindowPoints(nullptr, GetParent(page), reinterpret_cast<POINT*>(&m_rect), 2);
    }
    ~CKeepPagePlace()
    {
        SetWindowPos(m_page, nullptr, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CKeepPagePlace(const CKeepPagePlace&) = delete;
    CKeepPagePlace& operator=(const CKeepPagePlace&) = delete;

private:
    HWND m_page;
    RECT m_rect;
};
