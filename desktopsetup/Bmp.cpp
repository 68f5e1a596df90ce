// The wizard's pictures in their memory DCs.
#include "Bmp.h"

CBmp::~CBmp()
{
    Release();
}

int CBmp::Load(HDC reference, HINSTANCE instance, UINT bitmapId)
{
    if (m_dc && m_bitmap) return 1;
    Release();
    m_dc = CreateCompatibleDC(reference);
    m_bitmap = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, 0));
    if (!m_dc || !m_bitmap) {
        Release();
        return 0;
    }
    GetObjectW(m_bitmap, sizeof m_info, &m_info);
    m_previous = SelectObject(m_dc, m_bitmap);
    return 1;
}

void CBmp::Release()
{
    if (m_dc) {
        // The bitmap leaves the DC with it; the DC's own stock bitmap is put back so nothing leaks.
        if (m_previous) SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_previous = nullptr;
    m_info = BITMAP{};
}
