// GIF and JPEG headers walked, with every read checked against the data, up to the sizes they state.
#include "platform/imgdecmp/StatedSize.h"

#include "platform/imgdecmp/ImageDecompress.h"

#include <algorithm>
#include <cstring>

namespace {

// Far more scans than any encoder writes (a progressive picture has about ten): each is a pass over the whole
// frame, and the component decodes every one.
constexpr int kMostJpegScans = 100;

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

// Walks a GIF's blocks to its first image: false when the screen or that image is beyond the limits. *end is
// set just past the image's data, or to size when the blocks are cut short or no image is found.
bool WalkToFirstImage(const BYTE* data, size_t size, size_t* end)
{
    *end = size;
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
            *end = SkipSubBlocks(data, size, at + 10 + table + 1);  // past the LZW code size
            return true;
        }
        if (kind != 0x21) return true;  // the end, or data the component refuses
        at = SkipSubBlocks(data, size, at + 2);
    }
    return true;
}

bool IsFrameHeader(BYTE marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool JpegWithinLimits(const BYTE* data, size_t size)
{
    // Markers are found as the component finds them: bytes up to an FF are passed over (a scan's coded data
    // among them), then fill FFs; FF 00 is no marker. A segment whose length runs past the end cannot be skipped:
    // the component reads on from wherever its read buffer ended, so from there every frame header is measured
    // and no end of image or early scan ends the walk.
    bool frame = false, adrift = false;
    int scans = 0;
    for (size_t at = 2;;) {
        while (at < size && data[at] != 0xFF) ++at;
        while (at < size && data[at] == 0xFF) ++at;
        if (at >= size) return true;
        const BYTE marker = data[at++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 && !adrift) return true;
        if (marker == 0xDA && frame && ++scans > kMostJpegScans) return false;
        if (marker == 0xDA && !frame && !adrift) return true;  // a scan before any frame: the component refuses it
        if (IsFrameHeader(marker)) {  // length (2), precision (1), height (2), width (2)
            if (size - at < 7) return true;
            if (!WithinImageLimits(Big16(data + at + 5), Big16(data + at + 3))) return false;
            frame = true;
        }
        if (adrift) continue;
        if (size - at < 2) return true;
        const size_t length = std::max<size_t>(2, Big16(data + at));  // a length below 2 is read as 2
        adrift = size - at < length;
        at += adrift ? 2 : length;
    }
}

bool IsGif(const BYTE* data, size_t size)
{
    return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

} // namespace

bool StatedSizesWithinLimits(const BYTE* data, size_t size)
{
    size_t end = 0;
    if (IsGif(data, size)) return WalkToFirstImage(data, size, &end);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return JpegWithinLimits(data, size);
    return true;
}

void KeepFirstGifImage(std::vector<BYTE>* data)
{
    size_t end = 0;
    if (!IsGif(data->data(), data->size())) return;
    WalkToFirstImage(data->data(), data->size(), &end);
    if (end == data->size()) return;
    data->resize(end);
    data->push_back(0x3B);  // the trailer
}
