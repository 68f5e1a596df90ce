// The image decoder library: the common PNG forms decoded here, everything else by the imaging component of
// the runtime (loaded at its first use).
#include "platform/imgdecmp/ImageDecompress.h"

#include "platform/imgdecmp/PngDecoder.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

template <typename T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr()
    {
        if (p) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

// COM for the length of one call, on whatever thread the caller decodes from.
class ComScope {
public:
    ComScope() : owned_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComScope()
    {
        if (owned_) CoUninitialize();
    }

private:
    bool owned_;
};

HRESULT ReadAll(DECOMPRESSIMAGEINFO* info, std::vector<BYTE>* data)
{
    for (;;) {
        DWORD n = info->pfnGetData(reinterpret_cast<LPSTR>(info->pbBuffer), info->dwBufferMax, info->lParam);
        info->dwBufferCurrent = std::min(n, info->dwBufferMax);
        if (n == 0) return S_OK;
        if (n > info->dwBufferMax) return E_FAIL;
        if (data->size() + n > kImageDataLimit) return E_OUTOFMEMORY;
        data->insert(data->end(), info->pbBuffer, info->pbBuffer + n);
    }
}

// The size the picture is made at: scaled, then shrunk to the limits with its aspect kept.
void TargetSize(const DECOMPRESSIMAGEINFO& info, UINT width, UINT height, UINT* outWidth, UINT* outHeight)
{
    double scale = info.iScale > 0 ? info.iScale / 100.0 : 1.0;
    if (info.iMaxWidth > 0 && width * scale > info.iMaxWidth) scale = double(info.iMaxWidth) / width;
    if (info.iMaxHeight > 0 && height * scale > info.iMaxHeight) scale = double(info.iMaxHeight) / height;
    *outWidth = std::max(1u, UINT(width * scale + 0.5));
    *outHeight = std::max(1u, UINT(height * scale + 0.5));
}

bool Unscaled(const DECOMPRESSIMAGEINFO& info, UINT width, UINT height)
{
    UINT targetWidth = 0, targetHeight = 0;
    TargetSize(info, width, height, &targetWidth, &targetHeight);
    return targetWidth == width && targetHeight == height;
}

// Top-down BGRA rows of the first frame at the target size.
HRESULT DecodePixels(const DECOMPRESSIMAGEINFO& info, std::vector<BYTE>& data, UINT* width, UINT* height,
                     std::vector<BYTE>* pixels)
{
    ComPtr<IWICImagingFactory> factory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    ComPtr<IWICStream> stream;
    if (FAILED(hr = factory->CreateStream(&stream))) return hr;
    if (FAILED(hr = stream->InitializeFromMemory(data.data(), DWORD(data.size())))) return hr;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(hr = factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)))
        return hr;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(hr = decoder->GetFrame(0, &frame))) return hr;
    UINT w = 0, h = 0;
    if (FAILED(hr = frame->GetSize(&w, &h))) return hr;
    if (w == 0 || h == 0 || UINT64(w) * h > kImagePixelLimit) return E_FAIL;
    TargetSize(info, w, h, width, height);

    IWICBitmapSource* source = frame.p;
    ComPtr<IWICBitmapScaler> scaler;
    if (*width != w || *height != h) {
        if (FAILED(hr = factory->CreateBitmapScaler(&scaler))) return hr;
        if (FAILED(hr = scaler->Initialize(source, *width, *height, WICBitmapInterpolationModeFant))) return hr;
        source = scaler.p;
    }
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(hr = factory->CreateFormatConverter(&converter))) return hr;
    if (FAILED(hr = converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                          0.0, WICBitmapPaletteTypeCustom)))
        return hr;
    pixels->resize(size_t(*width) * *height * 4);
    // A picture cut short fails here, when its rows are actually decoded.
    return converter->CopyPixels(nullptr, *width * 4, UINT(pixels->size()), pixels->data());
}

int DibDepth(int asked)
{
    if (asked >= 32) return 32;
    if (asked >= 24) return 24;
    return 16;
}

HBITMAP MakeBitmap(const std::vector<BYTE>& bgra, UINT width, UINT height, int depth, COLORREF behind)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = LONG(width);
    bi.bmiHeader.biHeight = LONG(height);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = WORD(depth);
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    GdiFlush();
    const int backR = GetRValue(behind), backG = GetGValue(behind), backB = GetBValue(behind);
    const size_t stride = ((size_t(width) * depth + 31) / 32) * 4;
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = static_cast<BYTE*>(bits) + (height - 1 - y) * stride;
        const BYTE* src = bgra.data() + size_t(y) * width * 4;
        for (UINT x = 0; x < width; ++x, src += 4) {
            const int a = src[3];
            const int b = (src[0] * a + backB * (255 - a) + 127) / 255;
            const int g = (src[1] * a + backG * (255 - a) + 127) / 255;
            const int r = (src[2] * a + backR * (255 - a) + 127) / 255;
            if (depth == 16) {
                const uint16_t v = uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                row[x * 2] = BYTE(v);
                row[x * 2 + 1] = BYTE(v >> 8);
            } else {
                BYTE* d = row + x * (depth / 8);
                d[0] = BYTE(b);
                d[1] = BYTE(g);
                d[2] = BYTE(r);
                if (depth == 32) d[3] = 0;
            }
        }
    }
    return bitmap;
}

} // namespace

extern "C" HRESULT DecompressImageIndirect(DECOMPRESSIMAGEINFO* info)
{
    if (!info || info->dwSize != sizeof(DECOMPRESSIMAGEINFO)) return E_INVALIDARG;
    if (info->ppImageRender) *info->ppImageRender = nullptr;
    if (!info->phBM || !info->pbBuffer || info->dwBufferMax == 0 || !info->pfnGetData) return E_INVALIDARG;
    *info->phBM = nullptr;

    std::vector<BYTE> data;
    HRESULT hr = ReadAll(info, &data);
    if (FAILED(hr)) return hr;
    if (data.empty()) return E_FAIL;

    UINT width = 0, height = 0;
    std::vector<BYTE> pixels;
    if (!DecodeCommonPng(data.data(), data.size(), &width, &height, &pixels) || !Unscaled(*info, width, height)) {
        ComScope com;
        if (FAILED(DecodePixels(*info, data, &width, &height, &pixels))) return E_FAIL;
    }
    const COLORREF behind = info->crTransparentOverride == 0xFFFFFFFF ? RGB(255, 255, 255)
                                                                       : (info->crTransparentOverride & 0xFFFFFF);
    HBITMAP bitmap = MakeBitmap(pixels, width, height, DibDepth(info->iBitDepth), behind);
    if (!bitmap) return E_OUTOFMEMORY;
    *info->phBM = bitmap;
    if (info->pfnImageProgress) info->pfnImageProgress(nullptr, TRUE, info->lParam);
    return S_OK;
}
