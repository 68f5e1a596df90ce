// CBmp: a bitmap resource held selected into its own memory DC, ready to be blitted.
#pragma once
#include <windows.h>

class CBmp {
public:
    CBmp() = default;
    CBmp(const CBmp&) = delete;
    CBmp& operator=(const CBmp&) = delete;
    virtual ~CBmp();

    // 1 when a DC and a bitmap are held (also when already loaded); 0 when either cannot be made.
    int Load(HDC reference, HINSTANCE instance, UINT bitmapId);
    // Deletes the memory DC first, then the bitmap.
    void Release();

    HDC Dc() const { return m_dc; }
    const BITMAP& Info() const { return m_info; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    BITMAP m_info{};
};
