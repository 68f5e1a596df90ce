// PNG capture of windows through a screen DC, encoded with zlib.
#include "platform/testing/ScreenCapture.h"

#include "platform/testing/GuiDriver.h"

#include <vector>
#include <zlib.h>

namespace testing_support {
namespace {

// Copies screen pixels through GDI into a packed RGB buffer and turns such a buffer into a PNG,
// built whole in memory and written with one call. The pixels come from the screen DC rather than
// from the window, so anything lying over the window is in the picture too. The settled capture
// repeats the screen capture until two in a row agree, then hands the last to the same encoder.
// The check-box measurement stands apart: it reads single pixels straight from the screen.
void PutBigEndian32(std::vector<unsigned char>& out, unsigned long v)
{
    out.push_back((unsigned char)(v >> 24));
    out.push_back((unsigned char)(v >> 16));
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}

// The length field counts the data alone, while the CRC covers the type and the data but not the
// length, hence the start mark taken after the length. An empty chunk such as IEND still takes 12
// bytes: length 0, four type bytes and the CRC.
void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    PutBigEndian32(out, (unsigned long)data.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    unsigned long crc = crc32(0L, out.data() + start, (uInt)(out.size() - start));
    PutBigEndian32(out, crc);
}

} // namespace

bool WritePng(const std::wstring& path, int width, int height, const unsigned char* rgb)
{
    if (width <= 0 || height <= 0 || !rgb) return false;
    std::vector<unsigned char> raw;
    // Each row takes one filter byte plus three bytes a pixel, so a 2 by 2 picture gives 14 bytes
    // before compression.
    raw.reserve((size_t)height * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const unsigned char* row = rgb + (size_t)y * width * 3;
        raw.insert(raw.end(), row, row + (size_t)width * 3);
    }
    // packedSize goes into compress2 as the room available, the worst case for this input, and
    // comes back as the bytes used, so the buffer is cut to it afterwards.
    uLongf packedSize = compressBound((uLong)raw.size());
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), (uLong)raw.size(), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutBigEndian32(header, (unsigned long)width);
    PutBigEndian32(header, (unsigned long)height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter set, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});

    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, png.data(), (DWORD)png.size(), &written, nullptr);
    CloseHandle(file);
    return ok && written == png.size();
}

bool CaptureWindowPixels(HWND window, int& width, int& height, std::vector<unsigned char>& rgb)
{
    RECT rect;
    if (window) {
        if (!GetWindowRect(window, &rect)) return false;
    } else {
        rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
        SelectObject(memory, old);
        if (ok) {
            // GDI may still hold the copy in its batch; the bitmap's memory is read directly
            // below, so the batch must be finished first.
            GdiFlush();
            rgb.resize((size_t)width * height * 3);
            const unsigned char* bgra = static_cast<const unsigned char*>(bits);
            for (size_t i = 0; i < (size_t)width * height; ++i) {
                // The bitmap stores blue, green, red and an unused byte, so the first and third
                // are swapped and the fourth is dropped.
                rgb[i * 3] = bgra[i * 4 + 2];
                rgb[i * 3 + 1] = bgra[i * 4 + 1];
                rgb[i * 3 + 2] = bgra[i * 4];
            }
        }
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

bool CaptureWindowToPng(HWND window, const std::wstring& path)
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    return CaptureWindowPixels(window, width, height, rgb) && WritePng(path, width, height, rgb.data());
}

bool CaptureSettledScreenToPng(const std::wstring& path)
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb, before;
    WaitUntil([&] {
        // The previous capture moves to before. On the first look that is empty, so at least two
        // captures are needed to end the wait.
        before.swap(rgb);
        PumpMessagesFor(100);
        return CaptureWindowPixels(nullptr, width, height, rgb) && rgb == before;
    });
    return !rgb.empty() && WritePng(path, width, height, rgb.data());
}

int CheckBoxWidthOnScreen(HWND button)
{
    RECT r;
    GetWindowRect(button, &r);
    HDC screen = GetDC(nullptr);
    // The top right pixel stands for the background, so the label must not reach it.
    const COLORREF background = GetPixel(screen, r.right - 1, r.top);
    // Further apart than the edges' smoothing makes neighbours.
    auto differs = [background](COLORREF c) {
        // The differences of the three channels are summed: against white, a grey of 225 gives 90
        // and still counts as background, while 224 gives 93 and does not.
        return abs(GetRValue(c) - GetRValue(background)) + abs(GetGValue(c) - GetGValue(background)) +
                   abs(GetBValue(c) - GetBValue(background)) >
               90;
    };
    int width = 0;
    // Columns are counted until one is background from top to bottom. With the left edge at 10 and
    // column 23 the first empty one, the width is 13; with no empty column it is the whole
    // button's width.
    for (int x = r.left; x < r.right; ++x, ++width) {
        bool empty = true;
        for (int y = r.top; y < r.bottom && empty; ++y) empty = !differs(GetPixel(screen, x, y));
        if (empty) break;
    }
    ReleaseDC(nullptr, screen);
    return width;
}

} // namespace testing_support
