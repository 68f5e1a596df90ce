// Skin pictures decoded through the device's image decoder.
#include "SkinBitmap.h"

#include "platform/imgdecmp/ImageDecompress.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns picture files and module resources into bitmaps through the platform's image decoder,
// which pulls the data block by block from a callback. Both loading paths clear the old picture,
// make a memory DC when one is wanted and meet in a shared decode step that selects the bitmap
// into that DC. The outer class tries the file first, falls back to the resource and then copies
// the size.
struct MemorySource {
    DWORD position;
    DWORD size;
    const BYTE* data;
};

DWORD CALLBACK ReadFromFile(LPSTR buffer, DWORD max, LPARAM lParam)
{
    HANDLE file = reinterpret_cast<HANDLE>(lParam);
    if (file == INVALID_HANDLE_VALUE || !file) return 0;
    DWORD read = 0;
    // A failed read and the end of the file look alike to the decoder: both return 0 bytes.
    return ReadFile(file, buffer, max, &read, nullptr) ? read : 0;
}

DWORD CALLBACK ReadFromMemory(LPSTR buffer, DWORD max, LPARAM lParam)
{
    MemorySource* source = reinterpret_cast<MemorySource*>(lParam);
    if (!source->data) return 0;
    // Clamping to what is left keeps position from passing size, and makes the call after the last
    // block return 0. With 10000 bytes and a 4096-byte buffer the calls return 4096, 4096, 1808
    // and 0.
    DWORD n = std::min(max, source->size - source->position);
    memcpy(buffer, source->data + source->position, n);
    source->position += n;
    return n;
}

void CALLBACK IgnoreProgress(IImageRender*, BOOL, LPARAM) {}

} // namespace

ImageDecoder::ImageDecoder()
    : height_(0), width_(0), bitmap_(nullptr), previous_(nullptr), description_(), dc_(nullptr)
{
}

ImageDecoder::~ImageDecoder() { Release(); }

void ImageDecoder::Release()
{
    description_ = BITMAP();
    // GDI does not delete a bitmap that is still selected into a DC, so the DC gets its earlier
    // object back first.
    if (dc_ && previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
    bitmap_ = nullptr;
    previous_ = nullptr;
    dc_ = nullptr;
    width_ = height_ = 0;
}

int ImageDecoder::Decode(HDC reference, void* source, int fromFile, int wantDc)
{
    BYTE buffer[4096] = {};
    DECOMPRESSIMAGEINFO info = {};
    info.dwSize = sizeof(info);
    info.pbBuffer = buffer;
    info.dwBufferMax = sizeof(buffer);
    info.phBM = &bitmap_;
    info.iBitDepth = GetDeviceCaps(reference, BITSPIXEL);
    info.lParam = reinterpret_cast<LPARAM>(source);
    info.hdc = wantDc ? dc_ : reference;
    info.iScale = kScale;
    info.iMaxWidth = kMaxWidth;
    info.iMaxHeight = kMaxHeight;
    info.pfnGetData = fromFile ? ReadFromFile : ReadFromMemory;
    info.pfnImageProgress = IgnoreProgress;
    info.crTransparentOverride = 0xFFFFFFFF;
    // After a failure description_ is still zero, so width and height become 0. The result is 1
    // all the same; IsLoaded tells whether a picture came out.
    if (FAILED(DecompressImageIndirect(&info))) bitmap_ = nullptr;
    if (bitmap_) {
        GetObjectW(bitmap_, sizeof(description_), &description_);
        if (wantDc && dc_) previous_ = SelectObject(dc_, bitmap_);
    }
    width_ = description_.bmWidth;
    height_ = description_.bmHeight;
    return 1;
}

int ImageDecoder::DecodeFile(HDC reference, const wchar_t* path, int wantDc)
{
    Release();
    if (wantDc) dc_ = CreateCompatibleDC(reference);
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    Decode(reference, file, 1, wantDc);
    CloseHandle(file);
    return 1;
}

int ImageDecoder::DecodeResource(HDC reference, const wchar_t* name, const wchar_t* type, HMODULE module, int wantDc)
{
    // A decode that fails leaves a memory DC without a bitmap, so either handle alone calls for a
    // release.
    if (dc_ || bitmap_) Release();
    if (wantDc) dc_ = CreateCompatibleDC(reference);
    HRSRC found = FindResourceW(module, name, type);
    if (!found) return 0;
    HGLOBAL loaded = LoadResource(module, found);
    // The bytes belong to the loaded module, so nothing is freed after decoding.
    MemorySource source = {0, SizeofResource(module, found), static_cast<const BYTE*>(LockResource(loaded))};
    return Decode(reference, &source, 0, wantDc);
}

SkinBitmap::SkinBitmap() : width_(0), height_(0) {}

SkinBitmap::~SkinBitmap() { Release(); }

void SkinBitmap::Release()
{
    if (decoder_.IsLoaded() || decoder_.MemDc()) decoder_.Release();
    width_ = height_ = 0;
}

int SkinBitmap::FileExists(const wchar_t* path)
{
    if (!path) return 0;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(file);
    return 1;
}

int SkinBitmap::Load(HDC reference, HMODULE module, const wchar_t* resourceName, const wchar_t* resourceType,
                     const wchar_t* path)
{
    if (FileExists(path)) decoder_.DecodeFile(reference, path, 1);
    // DecodeFile's result is not used, because it is 1 even for a file that is no picture; testing
    // for a bitmap sends that case to the resource too.
    if (!decoder_.IsLoaded()) {
        if (!resourceType || !resourceName) return 0;
        if (!decoder_.DecodeResource(reference, resourceName, resourceType, module, 1)) return 0;
    }
    width_ = decoder_.Width();
    height_ = decoder_.Height();
    return 1;
}
