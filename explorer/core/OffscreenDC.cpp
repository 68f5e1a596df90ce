// COffscreenDC: memory context and bitmap kept between paints until released.
#include "explorer/core/OffscreenDC.h"

// Keeps a memory context and bitmap for painting and copies the picture to the target. The user
// calls Begin, selects the bitmap, hands over the replaced one, draws and calls End. End leaves
// the object active, so both live on until Release.
BOOL COffscreenDC::Begin(HDC target, const RECT& rect)
{
    Release();
    HDC memory = CreateCompatibleDC(target);
    if (!memory) return FALSE;
    HBITMAP bitmap = CreateCompatibleBitmap(target, rect.right - rect.left, rect.bottom - rect.top);
    if (!bitmap) {
        DeleteDC(memory);
        return FALSE;
    }
    m_hDC = memory;
    m_hBitmap = bitmap;
    m_hPreviousBitmap = nullptr;
    m_rcTarget = rect;
    m_bActive = TRUE;
    return TRUE;
}

void COffscreenDC::End(HDC target)
{
    if (!m_bActive) return;
    BitBlt(target, m_rcTarget.left, m_rcTarget.top, m_rcTarget.right - m_rcTarget.left,
           m_rcTarget.bottom - m_rcTarget.top, m_hDC, 0, 0, SRCCOPY);
    if (m_hPreviousBitmap) SelectObject(m_hDC, m_hPreviousBitmap);
}

void COffscreenDC::Release()
{
    if (!m_bActive) return;
    // The context goes first, because a bitmap still selected into a context cannot be deleted.
    DeleteDC(m_hDC);
    DeleteObject(m_hBitmap);
    m_hDC = nullptr;
    m_hBitmap = nullptr;
    m_hPreviousBitmap = nullptr;
    m_bActive = FALSE;
}
