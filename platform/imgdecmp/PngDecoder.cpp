// PNG decoding: chunks checked against the rules; the common forms inflated with zlib, unfiltered, made BGRA.
#include "platform/imgdecmp/PngDecoder.h"

#include "platform/imgdecmp/ImageDecompress.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr BYTE kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Deflate gives at most 1032 bytes for each byte of its stream: rows beyond that are not in the file.
constexpr size_t kMostInflation = 1032;

uint32_t BigEndian32(const BYTE* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

struct Header {
    UINT width = 0, height = 0;
    int depth = 0, colourType = 0;
    int channels = 0;  // samples per pixel
    bool interlaced = false;
    bool common = false;  // a form decoded here
};

// The header as the rules allow it and within the limits.
bool TakesHeader(const BYTE* p, Header* h)
{
    h->width = BigEndian32(p);
    h->height = BigEndian32(p + 4);
    h->depth = p[8];
    h->colourType = p[9];
    if (!WithinImageLimits(h->width, h->height)) return false;
    if (p[10] != 0 || p[11] != 0 || p[12] > 1) return false;  // compression, filter method, interlace
    h->interlaced = p[12] == 1;
    const int d = h->depth;
    const bool eightOrSixteen = d == 8 || d == 16;
    bool allowed = false;
    switch (h->colourType) {
    case 0: h->channels = 1; allowed = d == 1 || d == 2 || d == 4 || eightOrSixteen; break;
    case 2: h->channels = 3; allowed = eightOrSixteen; break;
    case 3: h->channels = 1; allowed = d == 1 || d == 2 || d == 4 || d == 8; break;
    case 4: h->channels = 2; allowed = eightOrSixteen; break;
    case 6: h->channels = 4; allowed = eightOrSixteen; break;
    default: return false;
    }
    h->common = !h->interlaced && (d == 8 || h->colourType == 3);
    return allowed;
}

int Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes each row's filter in place; rows are the filter byte and rowBytes of samples.
bool Unfilter(std::vector<BYTE>& rows, size_t rowBytes, UINT height, size_t pixelBytes)
{
    const BYTE* previous = nullptr;
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = rows.data() + y * (rowBytes + 1);
        const int filter = row[0];
        BYTE* s = row + 1;
        for (size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= pixelBytes ? s[i - pixelBytes] : 0;
            const int b = previous ? previous[i] : 0;
            const int c = previous && i >= pixelBytes ? previous[i - pixelBytes] : 0;
            switch (filter) {
            case 0: break;
            case 1: s[i] = BYTE(s[i] + a); break;
            case 2: s[i] = BYTE(s[i] + b); break;
            case 3: s[i] = BYTE(s[i] + (a + b) / 2); break;
            case 4: s[i] = BYTE(s[i] + Paeth(a, b, c)); break;
            default: return false;
            }
        }
        previous = s;
    }
    return true;
}

// Bytes of the inflated stream: a filter byte and the samples of each row, of each pass when interlaced.
UINT64 StreamBytes(const Header& h)
{
    const UINT64 bits = UINT64(h.channels) * h.depth;
    auto rows = [bits](UINT64 width, UINT64 height) {
        return width && height ? height * (1 + (width * bits + 7) / 8) : 0;
    };
    if (!h.interlaced) return rows(h.width, h.height);
    // The seven passes: first column, first row, column step, row step.
    static const UINT kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    UINT64 total = 0;
    for (const auto& p : kPasses)
        total += rows((UINT64(h.width) + p[2] - 1 - p[0]) / p[2], (UINT64(h.height) + p[3] - 1 - p[1]) / p[3]);
    return total;
}

// Whether the zlib stream inflates to exactly `bytes` bytes, kept in rows when given; a stream that goes on
// past them is refused at its first byte more, however much it would still give.
bool InflatesTo(const std::vector<BYTE>& compressed, UINT64 bytes, BYTE* rows)
{
    z_stream z = {};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<BYTE*>(compressed.data());
    z.avail_in = uInt(compressed.size());
    std::vector<BYTE> scratch(rows ? 1 : 65536);
    UINT64 left = bytes;
    int result = Z_OK;
    while (result == Z_OK) {
        const UINT64 room = rows && left ? left : scratch.size();
        const uInt asked = uInt(std::min<UINT64>(std::min<UINT64>(room, left ? left : 1), 1u << 30));
        z.next_out = rows && left ? rows + (bytes - left) : scratch.data();
        z.avail_out = asked;
        result = inflate(&z, Z_NO_FLUSH);
        const uInt produced = asked - z.avail_out;
        if (produced > left) {
            result = Z_DATA_ERROR;  // more than the rows
            break;
        }
        left -= produced;
    }
    inflateEnd(&z);
    return result == Z_STREAM_END && left == 0;
}

} // namespace

PngVerdict DecodePng(const BYTE* data, size_t size, UINT* width, UINT* height, std::vector<BYTE>* bgra)
{
    constexpr PngVerdict kRefused = PngVerdict::kRefused;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return kRefused;
    Header h;
    bool haveHeader = false, havePalette = false, haveAlpha = false, ended = false;
    enum { kBefore, kInside, kAfter } idat = kBefore;  // the one run of IDAT chunks
    std::vector<BYTE> palette, alpha, compressed;  // RGB triples; tRNS as it stands
    for (size_t at = 8; !ended;) {
        if (size - at < 12) return kRefused;
        const uint32_t length = BigEndian32(data + at);
        if (length > size - at - 12) return kRefused;
        const BYTE* type = data + at + 4;
        const BYTE* body = type + 4;
        if (crc32(0, type, length + 4) != BigEndian32(body + length)) return kRefused;
        at += 12 + size_t(length);
        const bool isData = std::memcmp(type, "IDAT", 4) == 0;
        if (!isData && idat == kInside) idat = kAfter;
        if (!haveHeader) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13 || !TakesHeader(body, &h)) return kRefused;
            haveHeader = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (havePalette || idat != kBefore || length % 3 != 0 || length == 0 || length > 768) return kRefused;
            havePalette = true;
            palette.assign(body, body + length);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (haveAlpha || idat != kBefore || (h.colourType == 3 && !havePalette)) return kRefused;
            haveAlpha = true;
            alpha.assign(body, body + length);
        } else if (isData) {
            if (idat == kAfter) return kRefused;
            idat = kInside;
            compressed.insert(compressed.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            return kRefused;  // a second IHDR, or a critical chunk no decoder knows
        }
    }
    if (idat == kBefore) return kRefused;
    if (h.colourType == 3 && (palette.empty() || alpha.size() > palette.size() / 3)) return kRefused;
    if ((h.colourType == 0 && haveAlpha && alpha.size() != 2) || (h.colourType == 2 && haveAlpha && alpha.size() != 6) ||
        ((h.colourType == 4 || h.colourType == 6) && haveAlpha))
        return kRefused;

    // Every form: a header stating more rows than the stream can hold is refused before their memory is taken,
    // and a stream that gives more than its rows is refused as soon as it passes them.
    const UINT64 streamBytes = StreamBytes(h);
    if (streamBytes > UINT64(compressed.size()) * kMostInflation) return kRefused;
    if (!h.common) return InflatesTo(compressed, streamBytes, nullptr) ? PngVerdict::kOtherForm : kRefused;

    const size_t rowBytes = (size_t(h.width) * h.channels * h.depth + 7) / 8;
    std::vector<BYTE> rows(streamBytes);
    if (!InflatesTo(compressed, streamBytes, rows.data())) return kRefused;
    if (!Unfilter(rows, rowBytes, h.height, std::max<size_t>(1, size_t(h.channels) * h.depth / 8))) return kRefused;

    bgra->resize(size_t(h.width) * h.height * 4);
    BYTE* out = bgra->data();
    for (UINT y = 0; y < h.height; ++y) {
        const BYTE* s = rows.data() + y * (rowBytes + 1) + 1;
        for (UINT x = 0; x < h.width; ++x, out += 4) {
            BYTE r, g, b, a = 255;
            switch (h.colourType) {
            case 0:
                r = g = b = s[x];
                if (alpha.size() == 2 && alpha[0] == 0 && alpha[1] == s[x]) a = 0;
                break;
            case 2: {
                const BYTE* p = s + 3 * size_t(x);
                r = p[0], g = p[1], b = p[2];
                if (alpha.size() == 6 && alpha[0] == 0 && alpha[1] == r && alpha[2] == 0 && alpha[3] == g &&
                    alpha[4] == 0 && alpha[5] == b)
                    a = 0;
                break;
            }
            case 3: {
                const size_t bit = size_t(x) * h.depth;
                const int index = (s[bit / 8] >> (8 - h.depth - bit % 8)) & ((1 << h.depth) - 1);
                if (size_t(index) * 3 + 2 >= palette.size()) return kRefused;
                r = palette[index * 3], g = palette[index * 3 + 1], b = palette[index * 3 + 2];
                if (size_t(index) < alpha.size()) a = alpha[index];
                break;
            }
            case 4:
                r = g = b = s[2 * size_t(x)];
                a = s[2 * size_t(x) + 1];
                break;
            default: {
                const BYTE* p = s + 4 * size_t(x);
                r = p[0], g = p[1], b = p[2], a = p[3];
                break;
            }
            }
            out[0] = b, out[1] = g, out[2] = r, out[3] = a;
        }
    }
    *width = h.width;
    *height = h.height;
    return PngVerdict::kDecoded;
}
