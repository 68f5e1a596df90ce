// Keyed copies over TransparentBlt and .bmp loading as DIB sections.
#include "platform/imgdecmp/TransparentImage.h"

#include "platform/imgdecmp/BmpDecoder.h"
#include "platform/imgdecmp/DibSection.h"
#include "platform/imgdecmp/ImageDecompress.h"

#include <vector>

// Draws a source onto a device context minus one colour, and turns a .bmp file into a DIB section.
// A bitmap source is first selected into a temporary memory context, since TransparentBlt reads
// from a context. Loading takes three steps and stops at the first that fails: read the whole
// file, decode it to pixels, build the bitmap from them.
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
    // A bitmap cannot be deleted while a context holds it, so the caller's bitmap is let go here.
    SelectObject(memory, old);
    DeleteDC(memory);
    return done;
}

namespace {

// The whole file, when it is no longer than the decoder library takes.
bool ReadWholeFile(const wchar_t* path, std::vector<BYTE>* data)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    bool read = GetFileSizeEx(file, &size) && size.QuadPart <= kImageDataLimit;
    if (read) {
        data->resize(size_t(size.QuadPart));
        DWORD got = 0;
        // An empty file counts as read and is left to the decoder to judge; a read that gives
        // fewer bytes than the size asked fails.
        read = data->empty() || (ReadFile(file, data->data(), DWORD(data->size()), &got, nullptr) && got == data->size());
    }
    CloseHandle(file);
    return read;
}

} // namespace

HBITMAP SHLoadDIBitmap(const wchar_t* path)
{
    std::vector<BYTE> data, pixels;
    UINT width = 0, height = 0;
    if (!path || !*path || !ReadWholeFile(path, &data) || !DecodeBmp(data.data(), data.size(), &width, &height, &pixels))
        return nullptr;
    return MakeDibSection(pixels, width, height, 24, RGB(255, 255, 255));
}
