// One picture of the item, held as a bitmap selected into its own memory DC.
#pragma once
#include <windows.h>

class ItemImage {
public:
    ItemImage() { Reset(); }
    virtual ~ItemImage() { FreeObjects(); }
    ItemImage(const ItemImage&) = delete;
    ItemImage& operator=(const ItemImage&) = delete;

    // Loads the picture once (later calls return 1 at once); maxima in design pixels. 1 when held; 0 (no
    // picture) also for a picture of a side beyond 4096 pixels.
    int Load(HDC reference, const wchar_t* path, int maxWidth, int maxHeight);
    void Release();

    HDC Dc() const { return dc_; }
    int Width() const { return bitmap_ ? description_.bmWidth : 0; }
    int Height() const { return bitmap_ ? description_.bmHeight : 0; }

private:
    void LoadBitmapFile(const wchar_t* path, int maxWidth, int maxHeight);
    void FreeObjects();
    void Reset();

    HBITMAP bitmap_;
    HDC dc_;
    BITMAP description_;
    HGDIOBJ previous_;
};

