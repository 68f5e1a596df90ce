// GIF and JPEG headers walked, with every read checked against the data, up to the sizes they state.
#include "platform/imgdecmp/StatedSize.h"

#include "platform/imgdecmp/ImageDecompress.h"

#include <cstring>

namespace {

UINT Little16(const BYTE* p)
{
    return UINT(p[0]) | UINT(p[1]) << 8;
}

UINT Big16(const BYTE* p)
{
    return UINT(p[0]) << 8 | UINT(p[1]);
}

// The offset just past the data sub-blocks starting at `at`; size when they run past the end.
size_t SkipSubBlocks(const BYTE* data, size_t size, size_t at)
{
    while (at < size) {
        const size_t count = data[at];
        if (count == 0) return at + 1;
        if (size - at - 1 < count) return size;
        at += 1 + count;
    }
    return size;
}

size_t ColourTableBytes(BYTE flags)
{
    return flags & 0x80 ? 3u << (1 + (flags & 7)) : 0;
}

bool GifWithinLimits(const BYTE* data, size_t size)
{
    if (size < 13) return true;
    if (!WithinImageLimits(Little16(data + 6), Little16(data + 8))) return false;
    size_t at = 13 + ColourTableBytes(data[10]);
    while (at < size) {
        const BYTE kind = data[at];
        if (kind == 0x2C) {
            if (size - at < 10) return true;
            if (!WithinImageLimits(Little16(data + at + 5), Little16(data + at + 7))) return false;
            const size_t table = ColourTableBytes(data[at + 9]);
            if (size - at - 10 < table + 1) return true;
            at = SkipSubBlocks(data, size, at + 10 + table + 1);  // past the LZW code size
        } else if (kind == 0x21) {
            at = SkipSubBlocks(data, size, at + 2);
        } else {
            return true;  // the end, or data the component refuses
        }
    }
    return true;
}

bool IsFrameHeader(BYTE marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool JpegWithinLimits(const BYTE* data, size_t size)
{
    for (size_t at = 2; at + 2 <= size;) {
        if (data[at] != 0xFF) return true;  // not a marker: the component refuses it
        const BYTE marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9 || size - at < 4) return true;  // scans before any frame
        const size_t length = Big16(data + at + 2);
        if (IsFrameHeader(marker)) {
            if (length < 8 || size - at < 9) return true;
            return WithinImageLimits(Big16(data + at + 7), Big16(data + at + 5));
        }
        at += 2 + length;
    }
    return true;
}

} // namespace

bool StatedSizesWithinLimits(const BYTE* data, size_t size)
{
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return GifWithinLimits(data, size);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return JpegWithinLimits(data, size);
    return true;
}
