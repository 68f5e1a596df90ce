// A reusable memory device context for flicker-free painting: made once, kept across paints.
#pragma once
#include <windows.h>

class COffscreenDC {
public:
    COffscreenDC() = default;
    ~COffscreenDC() { Release(); }
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

    // Makes a memory context compatible with the target and a compatible bitmap of the rectangle's size, and
    // becomes active; FALSE when either cannot be made. The bitmap is not selected: the user selects it and
    // hands the bitmap it replaced to SetPreviousBitmap. An active object is released first.
    BOOL Begin(HDC target, const RECT& rect);
    // Copies the picture to the target at the rectangle and selects the previous bitmap back.
    void End(HDC target);
    // Deletes the memory context and the bitmap when active; called on resizes and by the destructor.
    void Release();

    BOOL IsActive() const { return m_bActive; }
    HDC GetSafeHdc() const { return m_hDC; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    void SetPreviousBitmap(HGDIOBJ previous) { m_hPreviousBitmap = previous; }

private:
    BOOL m_bActive = FALSE;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hPreviousBitmap = nullptr;
    RECT m_rcTarget = {};
};
