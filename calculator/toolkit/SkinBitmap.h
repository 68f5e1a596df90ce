// Skin pictures: PNG files (or "PNG" resources) decoded by the device's image decoder into a memory DC.
#pragma once
#include <windows.h>

// Holds one decoded picture and, when asked for, a memory DC with the picture selected.
class ImageDecoder {
public:
    static constexpr int kMaxHeight = 10000;
    static constexpr int kMaxWidth = 20000;
    static constexpr int kScale = 100;

    ImageDecoder();
    virtual ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    void Release();
    // 0 when the file cannot be opened; 1 otherwise, with no bitmap when the data is no picture.
    int DecodeFile(HDC reference, const wchar_t* path, int wantDc);
    // 0 when the resource is not found; 1 otherwise, as for files.
    int DecodeResource(HDC reference, const wchar_t* name, const wchar_t* type, HMODULE module, int wantDc);
    int IsLoaded() const { return bitmap_ != nullptr; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    HDC MemDc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }

private:
    int Decode(HDC reference, void* source, int fromFile, int wantDc);

    int height_;
    int width_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    BITMAP description_;
    HDC dc_;
};

class SkinBitmap {
public:
    SkinBitmap();
    virtual ~SkinBitmap();
    SkinBitmap(const SkinBitmap&) = delete;
    SkinBitmap& operator=(const SkinBitmap&) = delete;

    void Release();
    // The file when it exists and decodes, else the resource of that name and type; 0 when neither is there.
    int Load(HDC reference, HMODULE module, const wchar_t* resourceName, const wchar_t* resourceType,
             const wchar_t* path);
    static int FileExists(const wchar_t* path);
    // Null when nothing is held (a picture that could not be decoded draws nothing).
    HDC GetMemDC() const { return decoder_.MemDc(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int IsLoaded() const { return decoder_.IsLoaded(); }

private:
    int width_;
    int height_;
    ImageDecoder decoder_;
};
