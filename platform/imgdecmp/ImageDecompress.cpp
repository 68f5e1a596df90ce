// The image decoder library: .bmp and the common PNG forms decoded here, the other PNG forms, GIF and JPEG by
// the imaging component of the runtime (loaded at its first use).
#include "platform/imgdecmp/ImageDecompress.h"

#include "platform/imgdecmp/BmpDecoder.h"
#include "platform/imgdecmp/DibSection.h"
#include "platform/imgdecmp/PngDecoder.h"
#include "platform/imgdecmp/StatedSize.h"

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

bool StartsWith(const std::vector<BYTE>& data, const char* magic, size_t length)
{
    return data.size() >= length && std::equal(magic, magic + length, reinterpret_cast<const char*>(data.data()));
}

HRESULT MakeFactory(IWICImagingFactory** factory)
{
    return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                            reinterpret_cast<void**>(factory));
}

// Pixels decoded here brought to the target size by the component's scaler; untouched at their own size.
HRESULT ScalePixels(const DECOMPRESSIMAGEINFO& info, UINT* width, UINT* height, std::vector<BYTE>* pixels)
{
    UINT targetWidth = 0, targetHeight = 0;
    TargetSize(info, *width, *height, &targetWidth, &targetHeight);
    if (targetWidth == *width && targetHeight == *height) return S_OK;
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    HRESULT hr = MakeFactory(&factory);
    if (FAILED(hr)) return hr;
    ComPtr<IWICBitmap> bitmap;
    if (FAILED(hr = factory->CreateBitmapFromMemory(*width, *height, GUID_WICPixelFormat32bppBGRA, *width * 4,
                                                    UINT(pixels->size()), pixels->data(), &bitmap)))
        return hr;
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(hr = factory->CreateBitmapScaler(&scaler))) return hr;
    if (FAILED(hr = scaler->Initialize(bitmap.p, targetWidth, targetHeight, WICBitmapInterpolationModeFant))) return hr;
    std::vector<BYTE> scaled(size_t(targetWidth) * targetHeight * 4);
    if (FAILED(hr = scaler->CopyPixels(nullptr, targetWidth * 4, UINT(scaled.size()), scaled.data()))) return hr;
    pixels->swap(scaled);
    *width = targetWidth;
    *height = targetHeight;
    return S_OK;
}

// Top-down BGRA rows of the first frame at the target size.
HRESULT ComponentPixels(const DECOMPRESSIMAGEINFO& info, std::vector<BYTE>& data, UINT* width, UINT* height,
                        std::vector<BYTE>* pixels)
{
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    HRESULT hr = MakeFactory(&factory);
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
    if (!WithinImageLimits(w, h)) return E_FAIL;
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

    // .bmp and PNG get one verdict here, whatever size they are made at; the component is handed only the
    // forms it is trusted with.
    UINT width = 0, height = 0;
    std::vector<BYTE> pixels;
    bool decodedHere = false;
    if (StartsWith(data, "BM", 2)) {
        if (!DecodeBmp(data.data(), data.size(), &width, &height, &pixels)) return E_FAIL;
        decodedHere = true;
    } else if (StartsWith(data, "\x89PNG\r\n\x1a\n", 8)) {
        const PngVerdict verdict = DecodePng(data.data(), data.size(), &width, &height, &pixels);
        if (verdict == PngVerdict::kRefused) return E_FAIL;
        decodedHere = verdict == PngVerdict::kDecoded;
    } else if (!StartsWith(data, "GIF87a", 6) && !StartsWith(data, "GIF89a", 6) &&
               !StartsWith(data, "\xff\xd8\xff", 3)) {
        return E_FAIL;
    } else if (!StatedSizesWithinLimits(data.data(), data.size())) {
        return E_FAIL;  // refused before the component decodes a pixel
    } else {
        KeepFirstGifImage(&data);  // the component decodes every frame as it opens the file
    }
    if (FAILED(decodedHere ? ScalePixels(*info, &width, &height, &pixels)
                           : ComponentPixels(*info, data, &width, &height, &pixels)))
        return E_FAIL;
    const COLORREF behind = info->crTransparentOverride == 0xFFFFFFFF ? RGB(255, 255, 255)
                                                                       : (info->crTransparentOverride & 0xFFFFFF);
    HBITMAP bitmap = MakeDibSection(pixels, width, height, DibDepth(info->iBitDepth), behind);
    if (!bitmap) return E_OUTOFMEMORY;
    *info->phBM = bitmap;
    if (info->pfnImageProgress) info->pfnImageProgress(nullptr, TRUE, info->lParam);
    return S_OK;
}
