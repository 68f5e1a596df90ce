// Device-context wrappers: CDC over any DC (released by the owner), CPaintDC for WM_PAINT, CClientDC and
// CWindowDC for drawing outside it. Each gives back what it took in its destructor.
#pragma once
#include <windows.h>

// Forwards drawing calls to the GDI on one held DC and ties the DC's release to the object's
// lifetime. The base deletes only a memory DC it created itself, while the derived classes obtain
// a window's DC in their constructor and return it in their destructor. A derived destructor runs
// before the base one, which then finds m_created false and leaves the handle alone.
class CDC {
public:
    CDC() = default;
    explicit CDC(HDC dc) : m_hDC(dc) {}
    virtual ~CDC()
    {
        if (m_created) DeleteDC(m_hDC);
    }
    // A copy would release the same DC a second time.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    // A memory DC compatible with dc; deleted with the object.
    BOOL CreateCompatibleDC(HDC dc)
    {
        // A repeated call drops the earlier memory DC first, so it does not leak.
        if (m_created) DeleteDC(m_hDC);
        m_hDC = ::CreateCompatibleDC(dc);
        // On failure the flag is false and the destructor has nothing to delete.
        m_created = m_hDC != nullptr;
        return m_created;
    }
    // Returns the object selected before. The caller must select it back before deleting its own;
    // the destructor does not do so.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
    COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int DrawText(const wchar_t* text, int length, RECT* rect, UINT format)
    {
        return ::DrawTextW(m_hDC, text, length, rect, format);
    }
    BOOL TextOut(int x, int y, const wchar_t* text, int length) { return ::TextOutW(m_hDC, x, y, text, length); }
    SIZE GetTextExtent(const wchar_t* text, int length) const
    {
        // Stays 0 by 0 if the measurement fails.
        SIZE size = {};
        GetTextExtentPoint32W(m_hDC, text, length, &size);
        return size;
    }
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }
    void FillSolidRect(const RECT& rect, COLORREF colour)
    {
        // An opaque text output without characters paints just the rectangle in the background
        // colour, so no brush is needed; the previous colour is put back afterwards.
        COLORREF old = ::SetBkColor(m_hDC, colour);
        ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        ::SetBkColor(m_hDC, old);
    }
    BOOL FillRect(const RECT& rect, HBRUSH brush) { return ::FillRect(m_hDC, &rect, brush); }
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size.
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIconEx(m_hDC, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
    BOOL BitBlt(int x, int y, int cx, int cy, HDC source, int sx, int sy, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, cx, cy, source, sx, sy, rop);
    }
    COLORREF SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(const RECT& rect) { return ::Rectangle(m_hDC, rect.left, rect.top, rect.right, rect.bottom); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

private:
    bool m_created = false;
};

class CPaintDC : public CDC {
public:
    // Runs after m_ps has been zeroed by its initialiser, so what BeginPaint fills in is kept for
    // EndPaint.
    explicit CPaintDC(HWND window) : m_window(window) { m_hDC = BeginPaint(window, &m_ps); }
    ~CPaintDC() override { EndPaint(m_window, &m_ps); }
    PAINTSTRUCT m_ps = {};

private:
    HWND m_window;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(HWND window) : m_window(window) { m_hDC = GetDC(window); }
    // The DC must go back with the same window it was taken from, hence the stored handle.
    ~CClientDC() override { ReleaseDC(m_window, m_hDC); }

private:
    HWND m_window;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(HWND window) : m_window(window) { m_hDC = GetWindowDC(window); }
    ~CWindowDC() override { ReleaseDC(m_window, m_hDC); }

private:
    HWND m_window;
};
