// .bmp decoding: headers, colour table and rows read only where the data holds them.
#include "platform/imgdecmp/BmpDecoder.h"

#include "platform/imgdecmp/ImageDecompress.h"

#include <algorithm>
#include <cstdint>

namespace {

// Turns a .bmp held in memory into top-down BGRA bytes. DecodeBmp has ReadForm check the headers
// and fill a Form, then lays a Canvas over the output vector and runs the plain-row or the
// run-length decoder, both of which write through that Canvas. The Canvas keeps a reference to the
// Form and a pointer to the vector, so the Form must be filled before it is made and both must
// outlive it.
uint32_t Little16(const BYTE* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Little32(const BYTE* p)
{
    return Little16(p) | Little16(p + 2) << 16;
}

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t most = 0;  // the channel's largest value

    // Splits a mask into its shift and largest value: 0x07E0 gives shift 5 and most 63. Zero is
    // refused first because the loop below needs a set bit to stop at and Of divides by most.
    bool Take(uint32_t m)
    {
        if (m == 0) return false;
        mask = m;
        shift = 0;
        while (!((m >> shift) & 1)) ++shift;
        const uint64_t run = uint64_t(m) >> shift;
        if ((run & (run + 1)) != 0) return false;  // the mask's bits are not one run
        most = uint32_t(run);
        return true;
    }
    // Rounds to the nearest value: 16 in a five-bit channel gives (16 * 255 + 15) / 31 = 132. The
    // product is 64-bit because a wide mask times 255 would overflow 32 bits. Needs a Take that
    // succeeded.
    BYTE Of(uint32_t pixel) const { return BYTE((uint64_t((pixel & mask) >> shift) * 255 + most / 2) / most); }
};

struct Form {
    uint32_t width = 0, rows = 0;
    bool topDown = false;
    int bits = 0;
    uint32_t compression = BI_RGB;
    // Stays empty above 8 bits per pixel, where pixels hold colours and not indices.
    std::vector<BYTE> table;  // BGRA entries
    Channel red, green, blue;
};

bool IsHeaderSize(uint32_t size)
{
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Headers, masks and colour table; *pixels becomes the offset of the pixel data.
bool ReadForm(const BYTE* data, size_t size, Form* f, size_t* pixels)
{
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixelOffset = Little32(data + 10), headerSize = Little32(data + 14);
    if (!IsHeaderSize(headerSize) || size - 14 < headerSize) return false;
    const BYTE* h = data + 14;
    // 64 bits wide so that a height of -2147483648 can be negated below without overflow.
    int64_t width = 0, height = 0;
    uint32_t planes = 0, colours = 0;
    size_t entryBytes = 4;
    if (headerSize == 12) {
        width = Little16(h + 4);
        height = Little16(h + 6);
        planes = Little16(h + 8);
        f->bits = int(Little16(h + 10));
        entryBytes = 3;
    } else {
        width = int32_t(Little32(h + 4));
        height = int32_t(Little32(h + 8));
        planes = Little16(h + 12);
        f->bits = int(Little16(h + 14));
        f->compression = Little32(h + 16);
        colours = Little32(h + 32);
    }
    f->topDown = height < 0;
    const uint64_t rows = uint64_t(height < 0 ? -height : height);
    if (planes != 1 || width <= 0 || !WithinImageLimits(uint64_t(width), rows)) return false;
    f->width = uint32_t(width);
    f->rows = uint32_t(rows);

    size_t at = 14 + headerSize;
    const int b = f->bits;
    switch (f->compression) {
    case BI_RGB:
        if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return false;
        break;
    case BI_RLE8:
    case BI_RLE4:
        if (b != (f->compression == BI_RLE8 ? 8 : 4) || f->topDown) return false;
        break;
    case BI_BITFIELDS: {
        if (b != 16 && b != 32) return false;
        const BYTE* masks = h + 40;
        // After a 40-byte header the masks need their own bounds check and push the colour table
        // 12 bytes on. Longer headers contain them at the same offset, already covered by the
        // header size check.
        if (headerSize == 40) {
            if (size - at < 12) return false;
            masks = data + at;
            at += 12;
        }
        if (!f->red.Take(Little32(masks)) || !f->green.Take(Little32(masks + 4)) ||
            !f->blue.Take(Little32(masks + 8)))
            return false;
        break;
    }
    default:
        return false;
    }
    if (f->compression != BI_BITFIELDS && b >= 16) {
        // Without masks, 16-bit pixels are read as five bits per channel, with the top bit
        // ignored.
        const bool five = b == 16;
        f->red.Take(five ? 0x7C00 : 0xFF0000);
        f->green.Take(five ? 0x03E0 : 0x00FF00);
        f->blue.Take(five ? 0x001F : 0x0000FF);
    }

    // Up to 2^bits entries for indices; pictures of more bits may carry a table they do not use.
    const uint32_t most = b <= 8 ? 1u << b : 256;
    // A count of 0 means a full table for indexed pixels, 16 entries at 4 bits, but no table above
    // 8 bits.
    const uint32_t entries = b <= 8 && colours == 0 ? most : colours;
    // The checks above keep at within size, so the subtraction cannot wrap.
    if (entries > most || (size - at) / entryBytes < entries) return false;
    for (uint32_t i = 0; i < entries && b <= 8; ++i) {
        const BYTE* e = data + at + i * entryBytes;
        f->table.insert(f->table.end(), {e[0], e[1], e[2], 255});
    }
    // Moves past the table even when it was not copied, so that pixel data cannot start inside it.
    at += entries * entryBytes;
    *pixels = pixelOffset ? pixelOffset : at;
    return *pixels >= at && *pixels <= size;
}

class Canvas {
public:
    Canvas(const Form& f, std::vector<BYTE>* bgra) : f_(f), out_(bgra)
    {
        // The zeroes outlast this constructor only when the table is empty; DecodeRows then writes
        // each pixel itself.
        out_->assign(size_t(f.width) * f.rows * 4, 0);
        // Pixels that run-length data skips keep the first colour.
        if (!f.table.empty())
            for (size_t i = 0; i < out_->size(); i += 4) std::copy(f.table.begin(), f.table.begin() + 4, out_->begin() + i);
    }
    // The pixel at column x of stored row r (stored rows run bottom-up unless the picture is top-down).
    BYTE* At(uint32_t x, uint32_t r) const
    {
        // In a bottom-up picture of 3 rows, stored row 0 lands on output row 2.
        const uint32_t y = f_.topDown ? r : f_.rows - 1 - r;
        return out_->data() + (size_t(y) * f_.width + x) * 4;
    }
    // Checks position and index itself, since run-length moves can leave the picture. The table is
    // counted in bytes: with 4 entries, index 4 gives 16 >= 16 and is refused.
    bool PutIndex(uint32_t x, uint32_t r, uint32_t index) const
    {
        if (x >= f_.width || r >= f_.rows || size_t(index) * 4 >= f_.table.size()) return false;
        const BYTE* e = f_.table.data() + size_t(index) * 4;
        std::copy(e, e + 4, At(x, r));
        return true;
    }
    // Has no bounds check: the caller must keep x and r inside the picture.
    void PutColour(uint32_t x, uint32_t r, BYTE blue, BYTE green, BYTE red) const
    {
        BYTE* p = At(x, r);
        p[0] = blue, p[1] = green, p[2] = red, p[3] = 255;
    }

private:
    const Form& f_;
    std::vector<BYTE>* out_;
};

uint64_t Stride(const Form& f)
{
    // Rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 12 bytes.
    return (uint64_t(f.width) * f.bits + 31) / 32 * 4;
}

// Plain rows, which the caller has found all present.
bool DecodeRows(const Form& f, const BYTE* p, const Canvas& canvas)
{
    const uint64_t stride = Stride(f);
    for (uint32_t r = 0; r < f.rows; ++r) {
        const BYTE* s = p + stride * r;
        for (uint32_t x = 0; x < f.width; ++x) {
            switch (f.bits) {
            case 24: canvas.PutColour(x, r, s[3 * x], s[3 * x + 1], s[3 * x + 2]); break;
            case 16:
            case 32: {
                const uint32_t v = f.bits == 16 ? Little16(s + 2 * x) : Little32(s + 4 * x);
                canvas.PutColour(x, r, f.blue.Of(v), f.green.Of(v), f.red.Of(v));
                break;
            }
            default: {
                const size_t bit = size_t(x) * f.bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const uint32_t index = (s[bit / 8] >> (8 - f.bits - bit % 8)) & ((1u << f.bits) - 1);
                if (!canvas.PutIndex(x, r, index)) return false;
            }
            }
        }
    }
    return true;
}

bool DecodeRunLengths(const Form& f, const BYTE* p, size_t available, const Canvas& canvas)
{
    const bool four = f.compression == BI_RLE4;
    // The index of pixel i of a run or literal whose bytes start at s.
    auto index = [four](const BYTE* s, uint32_t i) -> uint32_t {
        if (!four) return s[i];
        return i % 2 ? s[i / 2] & 0x0F : s[i / 2] >> 4;
    };
    uint64_t x = 0, r = 0;
    for (size_t in = 0;;) {
        // in never passes available, because each advance is checked first, so this difference
        // cannot wrap.
        if (available - in < 2) return false;  // ended before its end marker
        const uint32_t count = p[in], value = p[in + 1];
        in += 2;
        if (count) {
            // At 4 bits a run alternates the two halves of its byte: count 3 with value 0x12 gives
            // 1, 2, 1.
            const BYTE repeated[2] = {BYTE(value), BYTE(value)};
            for (uint32_t i = 0; i < count; ++i, ++x)
                if (x >= f.width || !canvas.PutIndex(uint32_t(x), uint32_t(r), index(repeated, i % 2))) return false;
        } else if (value == 0) {
            x = 0;
            // Going past the last row is not an error in itself, as the end marker may follow;
            // PutIndex refuses a pixel put there.
            ++r;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (available - in < 2) return false;
            x += p[in];
            r += p[in + 1];
            in += 2;
        } else {
            // Five 4-bit indices take 3 bytes, padded to 4.
            const size_t bytes = four ? (value + 1) / 2 : value, padded = (bytes + 1) & ~size_t(1);
            if (available - in < padded) return false;
            for (uint32_t i = 0; i < value; ++i, ++x)
                if (x >= f.width || !canvas.PutIndex(uint32_t(x), uint32_t(r), index(p + in, i))) return false;
            in += padded;
        }
    }
}

} // namespace

bool DecodeBmp(const BYTE* data, size_t size, UINT* width, UINT* height, std::vector<BYTE>* bgra)
{
    Form f;
    size_t pixels = 0;
    if (!data || !ReadForm(data, size, &f, &pixels)) return false;
    // The length of run-length data cannot be told from the form, so only its decoder finds out
    // whether it is complete.
    const bool runLengths = f.compression == BI_RLE8 || f.compression == BI_RLE4;
    // Plain rows that are not all in the file are refused before memory is taken for them.
    if (!runLengths && Stride(f) * f.rows > size - pixels) return false;
    const Canvas canvas(f, bgra);
    const bool decoded = runLengths ? DecodeRunLengths(f, data + pixels, size - pixels, canvas)
                                    : DecodeRows(f, data + pixels, canvas);
    // Decoding may stop with part of the picture written, so the vector is emptied; width and
    // height are set only on success.
    if (!decoded) {
        bgra->clear();
        return false;
    }
    *width = f.width;
    *height = f.rows;
    return true;
}
