/*
 * Loads a picture file into a bitmap and keeps it selected in a memory DC, ready for blitting.
 * Bitmap files go through SHLoadDIBitmap and other formats through the image decoder, which pulls
 * the file in blocks through ReadPicture. Load either ends with both DC and bitmap held or
 * releases everything, so a later call can try again.
 */
#include "ItemImage.h"

#include "platform/wince/ScreenMetrics.h"
#include "platform/imgdecmp/ImageDecompress.h"
#include "platform/imgdecmp/TransparentImage.h"

#include <cwchar>

namespace {

// No picture of the item is larger: the digit strip's glyphs are drawn at the strip's full height, and a strip
// of 1 x 16384 would be blitted a column of 16384 pixels per digit.
constexpr int kSideLimit = 4096;

// The decoder calls this for each block; 0 stands for the end of the file and for a failed read
// alike.
DWORD CALLBACK ReadPicture(LPSTR buffer, DWORD size, LPARAM file)
{
    HANDLE handle = reinterpret_cast<HANDLE>(file);
    DWORD read = 0;
    if (handle == INVALID_HANDLE_VALUE || !ReadFile(handle, buffer, size, &read, nullptr)) return 0;
    return read;
}

void CALLBACK IgnoreProgress(IImageRender*, BOOL, LPARAM) {}

} // namespace

int ItemImage::Load(HDC reference, const wchar_t* path, int maxWidth, int maxHeight)
{
    if (dc_ && bitmap_) return 1;
    Release();
    dc_ = CreateCompatibleDC(reference);
    if (!dc_) return 0;
    LoadBitmapFile(path, maxWidth, maxHeight);
    if (bitmap_) GetObjectW(bitmap_, sizeof(description_), &description_);
    // Measured after loading, since the bitmap path does not apply the maxima. A side of 4096
    // passes, 4097 does not.
    if (!bitmap_ || description_.bmWidth > kSideLimit || description_.bmHeight > kSideLimit) {
        Release();
        return 0;
    }
    // The DC's original bitmap is kept because a bitmap cannot be deleted while it is selected.
    previous_ = SelectObject(dc_, bitmap_);
    return 1;
}

void ItemImage::LoadBitmapFile(const wchar_t* path, int maxWidth, int maxHeight)
{
    // The match is case-sensitive: a name in ".Bmp" goes to the decoder.
    if (wcsstr(path, L".BMP") || wcsstr(path, L".bmp")) {
        bitmap_ = SHLoadDIBitmap(path);
        return;
    }
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    BYTE buffer[1024] = {};
    DECOMPRESSIMAGEINFO info = {};
    info.dwSize = sizeof(info);
    info.pbBuffer = buffer;
    info.dwBufferMax = sizeof(buffer);
    info.phBM = &bitmap_;
    info.iBitDepth = GetDeviceCaps(dc_, BITSPIXEL);
    info.lParam = reinterpret_cast<LPARAM>(file);
    info.hdc = dc_;
    info.iScale = 100;
    // Design pixels become screen pixels: 1000 at 192 dpi allows 2000.
    info.iMaxWidth = CeScale(maxWidth);
    info.iMaxHeight = CeScale(maxHeight);
    info.pfnGetData = ReadPicture;
    info.pfnImageProgress = IgnoreProgress;
    info.crTransparentOverride = 0xFFFFFFFF;
    // Load recognises the failure by the null bitmap.
    if (FAILED(DecompressImageIndirect(&info))) bitmap_ = nullptr;
    CloseHandle(file);
}

// Deselects, then deletes the bitmap, then the DC. The members keep their old values, so anything
// but the destructor must call Reset next.
void ItemImage::FreeObjects()
{
    if (dc_ && previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
}

// Frees nothing: the constructor uses it on members that hold no values yet.
void ItemImage::Reset()
{
    bitmap_ = nullptr;
    dc_ = nullptr;
    previous_ = nullptr;
    description_ = BITMAP{};
}

void ItemImage::Release()
{
    FreeObjects();
    Reset();
}
