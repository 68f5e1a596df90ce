// Keyed copies over TransparentBlt and .bmp loading as DIB sections.
#include "platform/imgdecmp/TransparentImage.h"

#include "platform/imgdecmp/ImageDecompress.h"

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

namespace {

// Whether the rows a .bmp's headers state lie inside the file: the system loader reads them from the mapped file
// whatever its length, so a header stating more pictures than the file holds reads past its end. Headers of
// 12 bytes (16-bit sizes) and of 40 or more; compressed rows (RLE) are left to the loader. Pictures of more than
// the decoder library's pixel limit are refused as it refuses them.
bool RowsInsideFile(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BYTE head[14 + 40] = {};
    DWORD read = 0;
    LARGE_INTEGER size = {};
    const bool readable = ReadFile(file, head, sizeof head, &read, nullptr) && GetFileSizeEx(file, &size);
    CloseHandle(file);
    auto word = [&head](int at) { return DWORD(head[at]) | DWORD(head[at + 1]) << 8; };
    auto dword = [&word](int at) { return word(at) | word(at + 2) << 16; };
    if (!readable || read < 14 + 12 || head[0] != 'B' || head[1] != 'M') return false;
    const DWORD headerSize = dword(14);
    LONGLONG width = 0, height = 0;
    DWORD bitCount = 0, compression = BI_RGB;
    if (headerSize == 12) {
        width = word(18);
        height = word(20);
        bitCount = word(24);
    } else if (headerSize >= 40 && read == sizeof head) {
        width = LONG(dword(18));
        height = LONG(dword(22));
        bitCount = word(28);
        compression = dword(30);
    } else {
        return false;
    }
    const ULONGLONG rows = ULONGLONG(height < 0 ? -height : height);
    if (width <= 0 || rows == 0 || ULONGLONG(width) * rows > kImagePixelLimit) return false;
    if (compression == BI_RLE8 || compression == BI_RLE4) return true;
    if (bitCount == 0 || bitCount > 32) return false;
    const ULONGLONG stride = (ULONGLONG(width) * bitCount + 31) / 32 * 4;
    const ULONGLONG offset = dword(10) ? dword(10) : 14 + headerSize;
    return offset + stride * rows <= ULONGLONG(size.QuadPart);
}

} // namespace

HBITMAP SHLoadDIBitmap(const wchar_t* path)
{
    if (!path || !*path || !RowsInsideFile(path)) return nullptr;
    return static_cast<HBITMAP>(LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}
