// The PNG forms the library decodes itself give the very pixels of the imaging component; the forms it does
// not take are left to the component, and files the rules refuse are refused.
#include "platform/imgdecmp/PngDecoder.h"
#include "platform/testing/CallCost.h"

#include <psapi.h>
#include <wincodec.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

void Put32(std::string* out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(char(v >> shift));
}

std::string Chunk(const char* type, const std::string& body)
{
    std::string typed = std::string(type, 4) + body;
    std::string out;
    Put32(&out, uint32_t(body.size()));
    out += typed;
    Put32(&out, crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
    return out;
}

struct Form {
    UINT width, height;
    int depth, colourType, interlace;
    std::string palette, transparency;  // PLTE and tRNS bodies, empty for none
};

int Channels(int colourType)
{
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// A PNG of the form with samples from a fixed sequence (palette indices kept within the palette); each row
// takes the next of the five filters. An interlaced one holds the rows of each of its seven passes. The stream
// goes on for `past` zero bytes after the rows when asked.
std::string MakePng(const Form& f, size_t past = 0)
{
    const size_t bits = size_t(Channels(f.colourType)) * f.depth;
    const size_t pixelBytes = std::max<size_t>(1, bits / 8);
    const int entries = int(f.palette.size() / 3);
    uint32_t seed = 12345;
    std::string filtered;
    // The rows of one pass of width x height pixels, filtered.
    auto pass = [&](UINT width, UINT height) {
        const size_t rowBytes = (size_t(width) * bits + 7) / 8;
        std::vector<BYTE> raw(rowBytes * height);
        for (UINT y = 0; y < height; ++y) {
            for (size_t i = 0; i < rowBytes; ++i) {
                seed = seed * 1103515245 + 12345;
                BYTE v = BYTE(seed >> 16);
                if (f.colourType == 3) {
                    v = 0;
                    for (int bit = 0; bit < 8; bit += f.depth)
                        v = BYTE((v << f.depth) | ((seed >> (bit + 3)) % entries));
                }
                if (f.colourType == 0 && i % 5 == 0) v = 0x40;  // the transparent grey of the grey case
                if (f.colourType == 2 && i % 9 < 3) v = BYTE(0x10 * (i % 9 + 1));  // its transparent RGB
                raw[y * rowBytes + i] = v;
            }
        }
        for (UINT y = 0; y < height && width; ++y) {
            const int filter = int(y % 5);
            filtered.push_back(char(filter));
            const BYTE* s = raw.data() + y * rowBytes;
            const BYTE* up = y ? s - rowBytes : nullptr;
            for (size_t i = 0; i < rowBytes; ++i) {
                const int a = i >= pixelBytes ? s[i - pixelBytes] : 0, b = up ? up[i] : 0;
                const int c = up && i >= pixelBytes ? up[i - pixelBytes] : 0;
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                const int predicted[] = {0, a, b, (a + b) / 2, paeth};
                filtered.push_back(char(s[i] - predicted[filter]));
            }
        }
    };
    if (f.interlace == 1) {
        const UINT passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes)
            pass((f.width + p[2] - 1 - p[0]) / p[2], (f.height + p[3] - 1 - p[1]) / p[3]);
    } else {
        pass(f.width, f.height);
    }
    std::string packed;
    z_stream z = {};
    deflateInit(&z, 1);
    const std::vector<BYTE> zeros(1 << 20);
    std::vector<BYTE> out(1 << 16);
    // The rows, then the zeros a megabyte at a time, then the end of the stream.
    auto feed = [&](const void* data, size_t size, int flush) {
        z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
        z.avail_in = uInt(size);
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            packed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0 || z.avail_in > 0);
    };
    feed(filtered.data(), filtered.size(), Z_NO_FLUSH);
    for (size_t left = past; left > 0; left -= std::min(left, zeros.size()))
        feed(zeros.data(), std::min(left, zeros.size()), Z_NO_FLUSH);
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    std::string header;
    Put32(&header, f.width);
    Put32(&header, f.height);
    header += {char(f.depth), char(f.colourType), 0, 0, char(f.interlace)};
    std::string png = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header);
    if (!f.palette.empty()) png += Chunk("PLTE", f.palette);
    if (!f.transparency.empty()) png += Chunk("tRNS", f.transparency);
    return png + Chunk("IDAT", packed) + Chunk("IEND", "");
}

// The imaging component's BGRA rows of the picture; empty when it refuses it.
std::vector<BYTE> ComponentPixels(const std::string& png)
{
    std::vector<BYTE> pixels;
    IWICImagingFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory))))
        return pixels;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    UINT w = 0, h = 0;
    if (SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(png.data())), DWORD(png.size()))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&w, &h)) &&
        SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                        WICBitmapPaletteTypeCustom))) {
        pixels.resize(size_t(w) * h * 4);
        if (FAILED(converter->CopyPixels(nullptr, w * 4, UINT(pixels.size()), pixels.data()))) pixels.clear();
    }
    for (IUnknown* p : std::initializer_list<IUnknown*>{converter, frame, decoder, stream, factory})
        if (p) p->Release();
    return pixels;
}

// The PNG with its header stating another size (the CRC made again); the rows stay those of the real size.
std::string StatingSize(std::string png, uint32_t width, uint32_t height)
{
    const size_t ihdr = png.find("IHDR");
    std::string header;
    Put32(&header, width);
    Put32(&header, height);
    png.replace(ihdr + 4, 8, header);
    std::string crc;
    Put32(&crc, crc32(0, reinterpret_cast<const Bytef*>(png.data() + ihdr), 4 + 13));
    png.replace(ihdr + 4 + 13, 4, crc);
    return png;
}

// The PNG with its header stating interlace (the CRC made again); the rows stay those of no interlace.
std::string StatingInterlace(std::string png)
{
    const size_t ihdr = png.find("IHDR");
    png[ihdr + 4 + 12] = 1;
    std::string crc;
    Put32(&crc, crc32(0, reinterpret_cast<const Bytef*>(png.data() + ihdr), 4 + 13));
    png.replace(ihdr + 4 + 13, 4, crc);
    return png;
}

// The process's working set, now or at its peak: rows filled for a picture are pages touched.
SIZE_T WorkingSet(bool peak)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
}

std::string Palette(int entries)
{
    std::string rgb;
    for (int i = 0; i < entries; ++i) rgb += {char(i * 37), char(255 - i * 11), char(i * 5 + 3)};
    return rgb;
}

class PngDecoder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(PngDecoder, CommonFormsGiveTheImagingComponentsPixels)
{
    const struct {
        const char* what;
        Form form;
    } cases[] = {
        {"grey", {7, 5, 8, 0, 0, "", ""}},
        {"grey with a transparent grey", {7, 5, 8, 0, 0, "", std::string("\0\x40", 2)}},
        {"grey with a palette, which both ignore", {7, 5, 8, 0, 0, Palette(4), ""}},
        {"RGB, every filter", {9, 6, 8, 2, 0, "", ""}},
        {"RGB with a transparent colour", {9, 6, 8, 2, 0, "", std::string("\0\x10\0\x20\0\x30", 6)}},
        {"grey and alpha", {5, 5, 8, 4, 0, "", ""}},
        {"RGBA", {11, 7, 8, 6, 0, "", ""}},
        {"1-bit palette", {13, 5, 1, 3, 0, Palette(2), ""}},
        {"2-bit palette, alpha for the first entries", {11, 5, 2, 3, 0, Palette(4), "\x10\x80"}},
        {"4-bit palette of 11 entries", {9, 6, 4, 3, 0, Palette(11), std::string("\0\xff\x7f", 3)}},
        {"8-bit palette", {10, 5, 8, 3, 0, Palette(200), ""}},
    };
    for (const auto& c : cases) {
        const std::string png = MakePng(c.form);
        const std::vector<BYTE> expected = ComponentPixels(png);
        ASSERT_FALSE(expected.empty()) << c.what << ": the imaging component reads it";
        UINT width = 0, height = 0;
        std::vector<BYTE> pixels;
        ASSERT_EQ(PngVerdict::kDecoded,
                  DecodePng(reinterpret_cast<const BYTE*>(png.data()), png.size(), &width, &height, &pixels))
            << c.what;
        EXPECT_EQ(c.form.width, width) << c.what;
        EXPECT_EQ(c.form.height, height) << c.what;
        EXPECT_EQ(expected, pixels) << c.what;
    }
}

TEST_F(PngDecoder, OtherFormsAreLeftToTheImagingComponentAndDamageIsRefused)
{
    const std::string rgb = MakePng({6, 4, 8, 2, 0, "", ""});
    const size_t idat = rgb.find("IDAT");
    std::string badCrc = rgb, cut = rgb.substr(0, idat + 20), unknown = rgb, badIndex;
    badCrc[idat + 6] ^= 1;
    unknown.insert(idat - 4, Chunk("QUUX", "x"));
    badIndex = MakePng({6, 4, 8, 3, 0, Palette(256), ""});
    const size_t plte = badIndex.find("PLTE");
    badIndex.replace(plte - 4, 4 + 4 + 768 + 4, Chunk("PLTE", Palette(3)));  // indices run past 3 entries
    const struct {
        const char* what;
        std::string png;
        PngVerdict verdict;
    } cases[] = {
        {"16-bit RGB", MakePng({6, 4, 16, 2, 0, "", ""}), PngVerdict::kOtherForm},
        {"interlaced", MakePng({6, 4, 8, 2, 1, "", ""}), PngVerdict::kOtherForm},
        {"4-bit grey", MakePng({6, 4, 4, 0, 0, "", ""}), PngVerdict::kOtherForm},
        {"a bad CRC", badCrc, PngVerdict::kRefused},
        {"cut inside the rows", cut, PngVerdict::kRefused},
        {"an unknown critical chunk", unknown, PngVerdict::kRefused},
        {"a palette index past the palette", badIndex, PngVerdict::kRefused},
        {"no PNG at all", "GIF89a garbage", PngVerdict::kRefused},
        {"4-bit RGB, which no PNG has", MakePng({6, 4, 4, 2, 0, "", ""}), PngVerdict::kRefused},
        {"interlace method 2", MakePng({6, 4, 8, 2, 2, "", ""}), PngVerdict::kRefused},
        {"16-bit RGBA, its stream going on past its rows", MakePng({6, 4, 16, 6, 0, "", ""}, 1), PngVerdict::kRefused},
        {"interlaced, its stream going on past its rows", MakePng({6, 4, 8, 2, 1, "", ""}, 1), PngVerdict::kRefused},
        {"interlaced with the rows of no interlace", StatingInterlace(MakePng({6, 4, 8, 2, 0, "", ""})),
         PngVerdict::kRefused},
        {"2-bit grey, its stream going on past its rows", MakePng({6, 4, 2, 0, 0, "", ""}, 1), PngVerdict::kRefused},
        {"interlaced 16-bit grey and alpha", MakePng({9, 9, 16, 4, 1, "", ""}), PngVerdict::kOtherForm},
        {"interlaced 1 x 1, passes 2 to 7 empty", MakePng({1, 1, 8, 6, 1, "", ""}), PngVerdict::kOtherForm},
    };
    for (const auto& c : cases) {
        UINT width = 0, height = 0;
        std::vector<BYTE> pixels;
        EXPECT_EQ(c.verdict, DecodePng(reinterpret_cast<const BYTE*>(c.png.data()), c.png.size(), &width, &height,
                                       &pixels))
            << c.what;
    }
}

// The chunks stand where the rules put them, whatever form the picture has; ancillary chunks may be many.
TEST_F(PngDecoder, ChunksOutOfPlaceAreRefusedInEveryForm)
{
    // The file with `extra` put just after the header, just before IEND or between two halves of IDAT.
    auto with = [](const Form& form, const std::string& extra, const char* where) {
        std::string png = MakePng(form);
        if (std::string(where) == "after the header") {
            png.insert(png.find("IHDR") + 4 + 13 + 4, extra);
        } else if (std::string(where) == "before IEND") {
            png.insert(png.find("IEND") - 4, extra);
        } else {
            const size_t idat = png.find("IDAT") - 4;
            const uint32_t length = uint32_t(BYTE(png[idat]) << 24 | BYTE(png[idat + 1]) << 16 |
                                             BYTE(png[idat + 2]) << 8 | BYTE(png[idat + 3]));
            const std::string body = png.substr(idat + 8, length);
            png.replace(idat, 12 + length, Chunk("IDAT", body.substr(0, 4)) + extra + Chunk("IDAT", body.substr(4)));
        }
        return png;
    };
    std::string many;
    for (int i = 0; i < 2000; ++i) many += Chunk("tEXt", "k\0v");
    const Form palette = {6, 4, 8, 3, 0, Palette(3), ""}, rgb = {6, 4, 8, 2, 0, "", ""};
    const Form interlaced = {6, 4, 8, 3, 1, Palette(3), ""};
    const struct {
        const char* what;
        std::string png;
        PngVerdict verdict;
    } cases[] = {
        {"a second PLTE", with(palette, Chunk("PLTE", Palette(3)), "before IEND"), PngVerdict::kRefused},
        {"a second PLTE, interlaced", with(interlaced, Chunk("PLTE", Palette(3)), "after the header"),
         PngVerdict::kRefused},
        {"tRNS before PLTE", with(palette, Chunk("tRNS", "\x80"), "after the header"), PngVerdict::kRefused},
        {"tRNS after IDAT", with(palette, Chunk("tRNS", "\x80"), "before IEND"), PngVerdict::kRefused},
        {"tRNS after IDAT, RGB", with(rgb, Chunk("tRNS", std::string(6, '\0')), "before IEND"), PngVerdict::kRefused},
        {"a chunk between two IDATs", with(palette, Chunk("tEXt", "k\0v"), "between IDATs"), PngVerdict::kRefused},
        {"a second IHDR", with(rgb, Chunk("IHDR", std::string(13, '\1')), "before IEND"), PngVerdict::kRefused},
        {"2000 text chunks", with(palette, many, "after the header"), PngVerdict::kDecoded},
        {"IDAT in two halves", with(palette, "", "between IDATs"), PngVerdict::kDecoded},
    };
    for (const auto& c : cases) {
        UINT width = 0, height = 0;
        std::vector<BYTE> pixels;
        EXPECT_EQ(c.verdict, DecodePng(reinterpret_cast<const BYTE*>(c.png.data()), c.png.size(), &width, &height,
                                       &pixels))
            << c.what;
    }
}

TEST_F(PngDecoder, AHeaderLargerThanItsRowsIsRefusedBeforeTheirMemoryIsTaken)
{
    // A file of some hundred bytes whose header states up to 16384 x 16384: the rows it could hold are 1 GB.
    const std::string rgba = MakePng({16, 16, 8, 6, 0, "", ""});
    const struct {
        const char* what;
        uint32_t width, height;
    } cases[] = {
        {"16384 x 16384 RGBA", 16384, 16384},
        {"16384 x 4096 RGBA", 16384, 4096},
    };
    for (const auto& c : cases) {
        const std::string png = StatingSize(rgba, c.width, c.height);
        const SIZE_T before = WorkingSet(false);
        UINT width = 0, height = 0;
        std::vector<BYTE> pixels;
        EXPECT_EQ(PngVerdict::kRefused,
                  DecodePng(reinterpret_cast<const BYTE*>(png.data()), png.size(), &width, &height, &pixels))
            << c.what;
        EXPECT_LT(WorkingSet(true), before + (SIZE_T(64) << 20)) << c.what << ": memory for rows the file cannot hold";
    }
}

// A stream that gives far more than its rows is refused once it passes them, in the forms left to the imaging
// component as in the others: a 2 MB interlaced or 16-bit file inflating to gigabytes was read to its end
// (6 s) and taken, while the plain form was refused in milliseconds.
TEST_F(PngDecoder, AStreamGivingFarMoreThanItsRowsIsRefusedAtOnceInEveryForm)
{
    const struct {
        const char* what;
        Form form;
    } cases[] = {
        {"8-bit RGB", {64, 64, 8, 2, 0, "", ""}},
        {"16-bit RGBA", {64, 64, 16, 6, 0, "", ""}},
        {"interlaced RGB", {64, 64, 8, 2, 1, "", ""}},
        {"interlaced 16-bit RGBA", {64, 64, 16, 6, 1, "", ""}},
    };
    for (const auto& c : cases) {
        const std::string png = MakePng(c.form, size_t(512) << 20);
        UINT width = 0, height = 0;
        std::vector<BYTE> pixels;
        PngVerdict verdict = PngVerdict::kDecoded;
        const testing_support::CallCost cost = testing_support::MeasureCall([&] {
            verdict = DecodePng(reinterpret_cast<const BYTE*>(png.data()), png.size(), &width, &height, &pixels);
        });
        EXPECT_EQ(PngVerdict::kRefused, verdict) << c.what << " (" << png.size() << " bytes)";
        EXPECT_LT(cost.milliseconds, 1000u) << c.what;
        EXPECT_LT(cost.extraBytes, SIZE_T(40) << 20) << c.what;
    }
}

} // namespace
