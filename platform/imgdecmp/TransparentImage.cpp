// Keyed copies over TransparentBlt and .bmp loading as DIB sections.
#include "platform/imgdecmp/TransparentImage.h"

BOOL TransparentImage(HDC target, LONG x, LONG y, LONG width, LONG height, HANDLE source, LONG srcX, LONG srcY,
                      LONG srcWidth, LONG srcHeight, COLORREF key)
{
    if (!target || !source) return FALSE;
    if (GetObjectType(source) != OBJ_BITMAP)
        return TransparentBlt(target, x, y, width, height, static_cast<HDC>(source), srcX, srcY, srcWidth, srcHeight,
                              key);
    HDC memory = CreateCompatibleDC(target);
    if (!memory) return FALSE;
    HGDIOBJ old = SelectObject(memory, source);
    BOOL done = TransparentBlt(target, x, y, width, height, memory, srcX, srcY, srcWidth, srcHeight, key);
    SelectObject(memory, old);
    DeleteDC(memory);
    return done;
}

HBITMAP SHLoadDIBitmap(const wchar_t* path)
{
    if (!path || !*path) return nullptr;
    return static_cast<HBITMAP>(LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}
