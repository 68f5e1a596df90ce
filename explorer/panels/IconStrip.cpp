// Reads icon resources' pixels into one strip bitmap.
#include "explorer/panels/IconStrip.h"

#include <cstring>
#include <vector>

namespace {

using Pixels = std::vector<DWORD>;  // size x size, top row first

BITMAPINFO TopDown32(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, the same order as Pixels, so rows can be
    // copied without flipping.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

bool HasAlpha(const Pixels& pixels)
{
    // One pixel with a nonzero top byte is enough to take the alpha as meant. If all are zero,
    // ReadIconImage turns to the mask.
    for (DWORD pixel : pixels)
        if (pixel & 0xFF000000u) return true;
    return false;
}

// The bytes belong to the loaded module and must not be freed. A missing resource gives nullptr
// and length 0.
const BYTE* ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type, DWORD& length)
{
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    length = found ? SizeofResource(module, found) : 0;
    return loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
}

// The 32-bit image of the icon at exactly size x size, as laid out above; empty for any other image.
Pixels ReadIconImage(HMODULE module, UINT id, int size)
{
    DWORD groupLength = 0;
    const BYTE* group = ResourceBytes(module, MAKEINTRESOURCEW(id), RT_GROUP_ICON, groupLength);
    if (!group) return {};
    // An icon takes two lookups: the group directory names the image id for this size, and the
    // image is a resource of its own. Id 0 means no image fits.
    const UINT imageId = PickIconImage(group, groupLength, size);
    DWORD length = 0;
    const BYTE* image = imageId ? ResourceBytes(module, MAKEINTRESOURCEW(imageId), RT_ICON, length) : nullptr;
    BITMAPINFOHEADER header = {};
    if (!image || length < sizeof(header)) return {};
    // Copied out because the resource bytes need not be aligned for the structure.
    std::memcpy(&header, image, sizeof(header));
    const size_t colourBytes = static_cast<size_t>(size) * size * 4;
    // Mask rows are padded to whole 32-bit words: 16 pixels take 4 bytes, 48 pixels take 8.
    const size_t maskStride = static_cast<size_t>((size + 31) / 32) * 4;
    if (header.biSize != sizeof(header) || header.biWidth != size || header.biHeight != 2 * size ||
        header.biPlanes != 1 || header.biBitCount != 32 || header.biCompression != BI_RGB ||
        length < sizeof(header) + colourBytes)
        return {};
    const BYTE* colour = image + sizeof(header);
    Pixels pixels(static_cast<size_t>(size) * size);
    // The resource stores the bottom row first, so at size 16 its row 0 goes to row 15 of pixels.
    for (int row = 0; row < size; ++row)
        std::memcpy(&pixels[static_cast<size_t>(size - 1 - row) * size], colour + row * static_cast<size_t>(size) * 4,
                    static_cast<size_t>(size) * 4);
    if (HasAlpha(pixels)) return pixels;
    // The mask's length is checked only now, because an image with alpha is accepted even if its
    // mask is missing.
    if (length < sizeof(header) + colourBytes + maskStride * size) return {};
    const BYTE* mask = colour + colourBytes;
    for (int row = 0; row < size; ++row)
        for (int x = 0; x < size; ++x) {
            DWORD& pixel = pixels[static_cast<size_t>(size - 1 - row) * size + x];
            // The leftmost pixel is the highest bit: x = 10 is in byte 1 under 0x80 >> 2, which is
            // 0x20.
            const bool clear = mask[row * maskStride + x / 8] & (0x80 >> (x % 8));
            // Visible pixels get full alpha, since with their zero alpha they would be drawn as
            // see-through.
            pixel = clear ? 0 : (pixel | 0xFF000000u);
        }
    return pixels;
}

} // namespace

UINT PickIconImage(const BYTE* group, DWORD length, int size)
{
    // The directory: reserved, type 1 and a count (three words), then 14-byte entries: width, height
    // (0 for 256), colours, reserved (bytes), planes, bits (words), bytes in the image (double word), image id.
    constexpr DWORD kHeader = 6, kEntry = 14;
    // The directory keeps each side in one byte, with 0 for 256, so a larger size cannot match.
    if (!group || length < kHeader || size <= 0 || size > 256) return 0;
    WORD type = 0, count = 0;
    std::memcpy(&type, group + 2, sizeof type);
    std::memcpy(&count, group + 4, sizeof count);
    if (type != 1) return 0;
    UINT exact = 0;
    // The loop ends at the count or at the last entry lying wholly within length, whichever comes
    // first: 34 bytes hold two entries (6 + 2 * 14) even if the count says 3.
    for (DWORD i = 0; i < count && kHeader + (i + 1) * kEntry <= length; ++i) {
        const BYTE* entry = group + kHeader + i * kEntry;
        const int width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
        if (width != size || height != size) continue;
        WORD bits = 0, id = 0;
        std::memcpy(&bits, entry + 6, sizeof bits);
        std::memcpy(&id, entry + 12, sizeof id);
        if (bits == 32) return id;
        // Remembers the first image of the right size at another depth, while the search goes on
        // for a 32-bit one.
        if (!exact) exact = id;
    }
    return exact;
}

HBITMAP MakeIconStrip(HMODULE module, const UINT* iconIds, int count, int size)
{
    if (count <= 0 || size <= 0) return nullptr;
    BITMAPINFO info = TopDown32(count * size, size);
    void* bits = nullptr;
    HBITMAP strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!strip || !bits) {
        if (strip) DeleteObject(strip);
        return nullptr;
    }
    // GDI may batch its calls, and it has to finish them before the program writes to the
    // section's memory directly.
    GdiFlush();

    auto* out = static_cast<DWORD*>(bits);
    const size_t stride = static_cast<size_t>(count) * size;
    for (int i = 0; i < count; ++i) {
        const Pixels pixels = ReadIconImage(module, iconIds[i], size);
        for (int y = 0; y < size; ++y) {
            // The stride counts pixels, not bytes. With 37 icons of size 16 it is 592, so row 1 of
            // icon 2 starts at 592 + 32 = 624.
            DWORD* row = out + y * stride + static_cast<size_t>(i) * size;
            if (pixels.empty())
                std::memset(row, 0, static_cast<size_t>(size) * 4);
            else
                std::memcpy(row, &pixels[static_cast<size_t>(y) * size], static_cast<size_t>(size) * 4);
        }
    }

    return strip;
}
