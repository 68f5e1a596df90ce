// The image decoder library: pictures pulled through the read callback, bad data refused with no bitmap,
// the asked depth and size, COM on the decoding thread; keyed copies and .bmp loading.
#include "platform/imgdecmp/ImageDecompress.h"
#include "platform/imgdecmp/TransparentImage.h"
#include "platform/imgdecmp/tests/OversizedPictures.h"
#include "platform/testing/CallCost.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs pictures through DecompressImageIndirect and SHLoadDIBitmap and compares result codes,
// sizes and pixels; TransparentImage is tried on bitmaps made in memory. Decode is the usual way
// in: it wraps a byte string in a Source, which the callbacks reach through lParam, and returns
// the result code, the bitmap and the callback counts together. Small PNG and BMP files are
// written to the temporary folder, the other pictures are read from the fixtures folder. Whoever
// calls Decode or a loader deletes the bitmap it gives.
constexpr int kWidth = 5;
constexpr int kHeight = 3;

// Red rises with x, green with y, and blue falls with x, so swapped channels or a mirrored picture
// show up in a comparison. The far corner (4, 2) gives RGB(170, 145, 80), so each channel stays
// within a byte over the 5 x 3 picture.
COLORREF PixelAt(int x, int y) { return RGB(40 * x + 10, 70 * y + 5, 200 - 30 * x); }

// The PNG of the RGB rows, written by the capture code (zlib) and read back as bytes.
std::string PngBytes(int width, int height, const std::vector<unsigned char>& rgb)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // Each call uses the same file name, so the bytes are read back and the file deleted before
    // the function returns.
    std::wstring path = std::wstring(folder) + L"imgdecmp_fixture.png";
    EXPECT_TRUE(testing_support::WritePng(path, width, height, rgb.data()));
    std::string bytes = testing_support::ReadFileBytes(path);
    DeleteFileW(path.c_str());
    return bytes;
}

// A small PNG of known pixels.
std::string GoodPng()
{
    std::vector<unsigned char> rgb;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            COLORREF c = PixelAt(x, y);
            // Red goes first, as the writer takes RGB triples; copying the COLORREF's own bytes
            // would put them in the same order but with a fourth, unused byte after each pixel.
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    return PngBytes(kWidth, kHeight, rgb);
}

// A black PNG of the size.
std::string BlankPng(int width, int height)
{
    return PngBytes(width, height, std::vector<unsigned char>(size_t(width) * height * 3, 0));
}

// The state shared by the callbacks of one decode. data is borrowed, so the string must live as
// long as the decode; position never passes its size; reads counts every call, the ones that
// return nothing included; progress counts completions only.
struct Source {
    const std::string* data;
    size_t position;
    int reads;
    int progress;
};

// Hands out the next bytes, at most max of them, and 0 once the data is used up. A 20-byte string
// read through a 7-byte buffer comes as 7, 7, 6 and then 0.
DWORD CALLBACK Read(LPSTR buffer, DWORD max, LPARAM lParam)
{
    Source* s = reinterpret_cast<Source*>(lParam);
    ++s->reads;
    size_t n = std::min<size_t>(max, s->data->size() - s->position);
    memcpy(buffer, s->data->data() + s->position, n);
    s->position += n;
    return DWORD(n);
}

// Calls with complete unset are ignored, so the count tells whether the end was reported, and how
// often, however many steps came before it.
void CALLBACK Progress(IImageRender*, BOOL complete, LPARAM lParam)
{
    if (complete) ++reinterpret_cast<Source*>(lParam)->progress;
}

// The outcome of one decode. The bitmap belongs to the test that receives it, and source keeps the
// callback counts for checking afterwards.
struct Decoded {
    HRESULT hr;
    HBITMAP bitmap;
    Source source;
};

// The defaults leave a small picture at its own size: scale 100 and limits far above it. A picture
// higher than 10000 rows is shrunk unless the test passes a larger maxHeight.
Decoded Decode(const std::string& data, int depth = 24, int scale = 100, int maxWidth = 20000, int maxHeight = 10000)
{
    // E_PENDING and the handle 1 are marks that the call has to replace. A test that finds a null
    // bitmap after a failure therefore knows the decoder cleared it, which a null starting value
    // could not show.
    Decoded d = {E_PENDING, reinterpret_cast<HBITMAP>(1), {&data, 0, 0, 0}};
    BYTE buffer[7];  // small, so a picture takes many reads
    DECOMPRESSIMAGEINFO info = {};
    info.dwSize = sizeof(info);
    info.pbBuffer = buffer;
    info.dwBufferMax = sizeof(buffer);
    info.phBM = &d.bitmap;
    info.iBitDepth = depth;
    info.lParam = reinterpret_cast<LPARAM>(&d.source);
    info.iScale = scale;
    info.iMaxWidth = maxWidth;
    info.iMaxHeight = maxHeight;
    info.pfnGetData = Read;
    info.pfnImageProgress = Progress;
    info.crTransparentOverride = 0xFFFFFFFF;
    d.hr = DecompressImageIndirect(&info);
    return d;
}

// The bitmap must not be selected into another context, since GDI lets only one hold it at a time.
// It is let go again before returning, so the caller can delete it.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

// The zeros stay when the handle is null, so a missing bitmap shows as 0 x 0: a size check then
// fails as a plain mismatch, and PixelsOf can ask before it looks at the handle.
BITMAP Describe(HBITMAP bitmap)
{
    BITMAP bm = {};
    GetObjectW(bitmap, sizeof(bm), &bm);
    return bm;
}

// A 2 x 1 24-bit BMP (file header, info header, one row of two pixels padded to 8 bytes) with the stated width,
// height and compression, written up to length bytes.
constexpr size_t kBmpLength = 62;

// Only the width, height and compression fields follow the arguments. The file size (62), the
// pixel offset (54) and the row itself stay those of the 2 x 1 picture, so a test can state a size
// that the data does not bear out.
bool WriteBmp(const std::wstring& path, LONG width, LONG height, size_t length, DWORD compression = BI_RGB)
{
    unsigned char bmp[kBmpLength] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
    memcpy(bmp + 18, &width, 4);
    memcpy(bmp + 22, &height, 4);
    const unsigned char rest[] = {1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0};
    memcpy(bmp + 26, rest, sizeof rest);
    // Has to follow the copy of rest, which spans bytes 26 to 37 and would put zeros back over
    // this field.
    memcpy(bmp + 30, &compression, 4);
    // Pixels are stored blue first: 30 20 10 reads as RGB(0x10, 0x20, 0x30). Two pixels take 6
    // bytes, and the two zeros pad the row to a multiple of 4.
    const unsigned char row[] = {0x30, 0x20, 0x10, 0xF0, 0xE0, 0xD0, 0, 0};
    memcpy(bmp + 54, row, sizeof row);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A length of 61 leaves out the last padding byte; a length above 62 writes the 62 bytes there
    // are.
    const bool done = WriteFile(file, bmp, DWORD(std::min(length, kBmpLength)), &written, nullptr) != FALSE;
    CloseHandle(file);
    return done;
}

// A picture of tests/fixtures (made by make-fixtures.py there): its device path and its bytes.
std::wstring Fixture(const char* name)
{
    return testing_support::HostPathInWine(std::string(IMGDECMP_FIXTURES) + "/" + name);
}

std::string FixtureBytes(const char* name)
{
    return testing_support::ReadFileBytes(Fixture(name));
}

// A bitmap's pixels, rows from the top; none for no bitmap.
using Pixels = std::vector<std::vector<COLORREF>>;

// GetPixel counts y from the top whichever way the rows are stored, so bottom-up and top-down
// bitmaps compare alike. Two results are equal only when their row count, widths and colours all
// agree.
Pixels PixelsOf(HBITMAP bitmap)
{
    Pixels rows;
    const BITMAP bm = Describe(bitmap);
    for (int y = 0; bitmap && y < bm.bmHeight; ++y) {
        rows.emplace_back();
        for (int x = 0; x < bm.bmWidth; ++x) rows.back().push_back(BitmapPixel(bitmap, x, y));
    }
    return rows;
}

// What a sound .bmp fixture holds: the pixels make-fixtures.py computed ("<name>.expected"), or else the
// system loader's reading of it.
Pixels ExpectedPixels(const char* name)
{
    bool written = false;
    std::istringstream text(testing_support::ReadFileBytes(Fixture((std::string(name) + ".expected").c_str()), &written));
    Pixels rows;
    // Without a readable .expected file the system loader is the reference. If that fails as well,
    // the result is empty, which would equal the pixels of a null bitmap, so callers must check
    // for it before comparing.
    if (!written) {
        // LR_CREATEDIBSECTION keeps the colours of the file; without it the loader would convert
        // them to the display's format.
        HBITMAP system = static_cast<HBITMAP>(LoadImageW(nullptr, Fixture(name).c_str(), IMAGE_BITMAP, 0, 0,
                                                         LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        rows = PixelsOf(system);
        if (system) DeleteObject(system);
        return rows;
    }
    for (std::string line; std::getline(text, line);) {
        std::istringstream pixels(line);
        rows.emplace_back();
        for (std::string rgb; pixels >> rgb;) {
            // Each line is a row and each word a pixel in hexadecimal, red first: FF8000 splits
            // into 255, 128 and 0. A word that does not start as a number makes stoul throw, which
            // fails the test.
            const unsigned long v = std::stoul(rgb, nullptr, 16);
            rows.back().push_back(RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF));
        }
    }
    return rows;
}

} // namespace

TEST(ImageDecompress, GoodPictureComesThroughTheCallbackAtEachDepth)
{
    const std::string png = GoodPng();
    ASSERT_GT(png.size(), 8u);
    for (int depth : {16, 24, 32}) {
        Decoded d = Decode(png, depth);
        ASSERT_EQ(S_OK, d.hr) << depth;
        ASSERT_NE(nullptr, d.bitmap) << depth;
        BITMAP bm = Describe(d.bitmap);
        EXPECT_EQ(kWidth, bm.bmWidth);
        EXPECT_EQ(kHeight, bm.bmHeight);
        EXPECT_EQ(depth, bm.bmBitsPixel);
        EXPECT_EQ(1, d.source.progress) << "progress told once";
        EXPECT_EQ(png.size(), d.source.position) << "all data pulled";
        // 71 bytes need eleven reads of 7, more than 71 / 7 = 10. At an exact multiple, such as
        // 70, the ten full reads are not enough, so the check also asks for the read that returns
        // nothing.
        EXPECT_GT(d.source.reads, int(png.size() / 7)) << "through the caller's 7-byte buffer";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                COLORREF want = PixelAt(x, y), got = BitmapPixel(d.bitmap, x, y);
                // With 5 bits a channel moves in steps of 8: 170 comes back as 168 when its low
                // three bits are dropped. At 24 and 32 bits the values must match exactly.
                int tolerance = depth == 16 ? 8 : 0;
                EXPECT_NEAR(GetRValue(want), GetRValue(got), tolerance) << depth << " " << x << "," << y;
                EXPECT_NEAR(GetGValue(want), GetGValue(got), tolerance) << depth << " " << x << "," << y;
                EXPECT_NEAR(GetBValue(want), GetBValue(got), tolerance) << depth << " " << x << "," << y;
            }
        DeleteObject(d.bitmap);
    }
}

// The cases run from no bytes at all to a real PNG cut part way, so the failure may come before or
// after the form is recognised. The caller must see the same in each: a failure code, a null
// bitmap and no report of completion.
TEST(ImageDecompress, BadDataGivesNoBitmap)
{
    const std::string png = GoodPng();
    struct Case {
        const char* what;
        std::string data;
    } cases[] = {
        {"cut in the middle of the pixel data", png.substr(0, png.size() / 2 + 10)},
        {"only the signature", png.substr(0, 8)},
        {"garbage", std::string("this is not a picture at all, only words and more words")},
        {"garbage after a PNG signature", png.substr(0, 8) + std::string(200, '\x5a')},
        {"nothing", std::string()},
    };
    for (const Case& c : cases) {
        Decoded d = Decode(c.data);
        EXPECT_TRUE(FAILED(d.hr)) << c.what;
        EXPECT_EQ(nullptr, d.bitmap) << c.what;
        EXPECT_EQ(0, d.source.progress) << c.what;
    }
}

TEST(ImageDecompress, ScaleAndLimitsShrinkKeepingTheAspect)
{
    const std::string png = GoodPng();
    struct Case {
        const char* what;
        // From 5 x 3, a width limit of 3 gives a height of 1.8, taken as 2, and a height limit of
        // 1 gives a width of 1.67, taken as 2: sides are rounded to the nearest pixel, not cut. A
        // zero scale or limit means none, so the last case keeps its size.
        int scale, maxWidth, maxHeight, width, height;
    } cases[] = {
        {"scale 200", 200, 20000, 10000, 10, 6},
        {"width limit", 100, 3, 10000, 3, 2},
        {"height limit", 100, 20000, 1, 2, 1},
        {"no limits", 0, 0, 0, kWidth, kHeight},
    };
    for (const Case& c : cases) {
        Decoded d = Decode(png, 24, c.scale, c.maxWidth, c.maxHeight);
        ASSERT_EQ(S_OK, d.hr) << c.what;
        BITMAP bm = Describe(d.bitmap);
        EXPECT_EQ(c.width, bm.bmWidth) << c.what;
        EXPECT_EQ(c.height, bm.bmHeight) << c.what;
        DeleteObject(d.bitmap);
    }
}

TEST(ImageDecompress, PicturesOfMoreThanTheirPixelLimitAreRefusedWhateverTheirScaledSize)
{
    // 4096 x 4096 is the limit; one more column is refused, also when it would be scaled to 500 x 500.
    const struct {
        const char* what;
        int width, height, maxWidth, maxHeight;
        bool decodes;
    } cases[] = {
        {"4096 x 4096", 4096, 4096, 20000, 10000, true},
        {"4097 x 4096", 4097, 4096, 20000, 10000, false},
        {"4097 x 4096 scaled to 500 x 500", 4097, 4096, 500, 500, false},
    };
    for (const auto& c : cases) {
        // The PNG is a temporary that lives until this statement ends. That is long enough for the
        // decode, but d.source.data must not be followed afterwards.
        Decoded d = Decode(BlankPng(c.width, c.height), 24, 100, c.maxWidth, c.maxHeight);
        // 4096 x 4096 is 16,777,216 pixels, and the extra column adds 4096 more. The refusal must
        // be E_FAIL itself, which sets it apart from the E_INVALIDARG of a bad record.
        EXPECT_EQ(c.decodes ? S_OK : E_FAIL, d.hr) << c.what;
        EXPECT_EQ(c.decodes, d.bitmap != nullptr) << c.what;
        if (d.bitmap) DeleteObject(d.bitmap);
    }
}

TEST(ImageDecompress, RefusesARecordOfAnotherSize)
{
    HBITMAP bitmap = nullptr;
    BYTE buffer[16];
    DECOMPRESSIMAGEINFO info = {};
    info.dwSize = 60;
    info.pbBuffer = buffer;
    info.dwBufferMax = sizeof(buffer);
    info.phBM = &bitmap;
    // lParam stays null, and Read would follow it at once, so the record has to be refused before
    // the callback is called.
    info.pfnGetData = Read;
    EXPECT_EQ(E_INVALIDARG, DecompressImageIndirect(&info));
    EXPECT_EQ(E_INVALIDARG, DecompressImageIndirect(nullptr));
}

TEST(ImageDecompress, DecodesOnThreadsWithAndWithoutComOfTheirOwn)
{
    const std::string png = GoodPng();
    // -1 stands for a thread that never sets up COM; the other two set it up in one model each
    // before decoding, so the library meets COM absent and already present in either model.
    for (int model : {-1, int(COINIT_APARTMENTTHREADED), int(COINIT_MULTITHREADED)}) {
        HRESULT hr = E_PENDING;
        // A new thread for each model, because the COM model belongs to the thread and the test's
        // own must not affect the result. The lambda works on locals of this function, so the join
        // has to come before they go, and before hr is read.
        std::thread worker([&] {
            if (model >= 0) CoInitializeEx(nullptr, DWORD(model));
            Decoded d = Decode(png);
            hr = d.hr;
            if (d.bitmap) DeleteObject(d.bitmap);
            if (model >= 0) CoUninitialize();
        });
        worker.join();
        EXPECT_EQ(S_OK, hr) << model;
    }
}

TEST(TransparentImage, LeavesKeyPixelsOutFromBitmapsAndDcs)
{
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the new memory context, which holds a 1 x 1
    // monochrome bitmap until another is selected and would give a monochrome one.
    HBITMAP targetBitmap = CreateCompatibleBitmap(screen, 4, 1);
    HGDIOBJ oldTarget = SelectObject(target, targetBitmap);
    HDC source = CreateCompatibleDC(screen);
    HBITMAP sourceBitmap = CreateCompatibleBitmap(screen, 4, 1);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldSource = SelectObject(source, sourceBitmap);
    const COLORREF key = RGB(255, 0, 255), paint = RGB(10, 200, 30), ground = RGB(0, 0, 100);
    // Columns 0 and 2 get the paint and 1 and 3 the key, so a copy that ignores the key and one
    // that draws nothing both fail.
    for (int x = 0; x < 4; ++x) SetPixel(source, x, 0, x % 2 ? key : paint);

    for (bool fromBitmap : {false, true}) {
        // The ground is laid again for each pass; otherwise the paint left by the first would hide
        // a second that copied nothing.
        for (int x = 0; x < 4; ++x) SetPixel(target, x, 0, ground);
        HANDLE from = source;
        if (fromBitmap) {
            // TransparentImage selects the bitmap into a context of its own, which GDI refuses
            // while this one holds it. It is put back after the call, ready for the checks below.
            SelectObject(source, oldSource);
            from = sourceBitmap;
        }
        EXPECT_TRUE(TransparentImage(target, 0, 0, 4, 1, from, 0, 0, 4, 1, key)) << fromBitmap;
        if (fromBitmap) oldSource = SelectObject(source, sourceBitmap);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(x % 2 ? ground : paint, GetPixel(target, x, 0)) << fromBitmap << x;
    }
    EXPECT_FALSE(TransparentImage(nullptr, 0, 0, 4, 1, source, 0, 0, 4, 1, key));
    EXPECT_FALSE(TransparentImage(target, 0, 0, 4, 1, nullptr, 0, 0, 4, 1, key));
    // Both contexts get their first objects back before the bitmaps are deleted, since
    // DeleteObject fails on a bitmap still selected.
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteObject(sourceBitmap);
    DeleteObject(targetBitmap);
    DeleteDC(source);
    DeleteDC(target);
}

TEST(SHLoadDIBitmap, LoadsABmpFileAsADibSection)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"digits_fixture.bmp";
    ASSERT_TRUE(WriteBmp(path, 2, 1, kBmpLength));

    HBITMAP bitmap = SHLoadDIBitmap(path.c_str());
    ASSERT_NE(nullptr, bitmap);
    DIBSECTION dib = {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the size of the smaller BITMAP.
    EXPECT_EQ(int(sizeof(dib)), GetObjectW(bitmap, sizeof(dib), &dib)) << "a DIB section";
    EXPECT_EQ(2, dib.dsBm.bmWidth);
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), BitmapPixel(bitmap, 0, 0));
    EXPECT_EQ(RGB(0xD0, 0xE0, 0xF0), BitmapPixel(bitmap, 1, 0));
    DeleteObject(bitmap);
    DeleteFileW(path.c_str());
    EXPECT_EQ(nullptr, SHLoadDIBitmap((std::wstring(folder) + L"missing.bmp").c_str()));
    EXPECT_EQ(nullptr, SHLoadDIBitmap(nullptr));
}

TEST(SHLoadDIBitmap, HeadersStatingMoreRowsThanTheFileHoldsGiveNoBitmap)
{
    // The 2 x 1 BMP with its size fields changed; "its row cut" cuts its only row short. A picture beyond the
    // decoder library's pixel limit is refused even in run-length rows, which the loader reads itself.
    const struct {
        const char* what;
        // A negative height means rows stored from the top. 16384 x 16384 keeps each side at its
        // limit but makes 268,435,456 pixels, far over the limit of 16,777,216. 2 x 2 is small
        // enough but needs 16 bytes of rows where the file holds 8.
        LONG width, height;
        // The cut case is one byte short, and that byte is only padding: a row must be there in
        // full, padding included.
        size_t length;
        DWORD compression;
        bool loads;
    } cases[] = {
        {"as it is", 2, 1, kBmpLength, BI_RGB, true},
        {"as it is, rows top-down", 2, -1, kBmpLength, BI_RGB, true},
        {"30000 x 30000", 30000, 30000, kBmpLength, BI_RGB, false},
        {"16384 x 16384", 16384, 16384, kBmpLength, BI_RGB, false},
        {"100000 x 1", 100000, 1, kBmpLength, BI_RGB, false},
        {"1 x 30000, top-down", 1, -30000, kBmpLength, BI_RGB, false},
        {"2 x 2", 2, 2, kBmpLength, BI_RGB, false},
        {"no width", 0, 1, kBmpLength, BI_RGB, false},
        {"its row cut", 2, 1, kBmpLength - 1, BI_RGB, false},
        {"4097 x 4096 in run-length rows", 4097, 4096, kBmpLength, BI_RLE8, false},
    };
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"stated_size.bmp";
    for (const auto& c : cases) {
        // Each case overwrites the same file, so the write is asserted: after a failed one the
        // loader would be judged on the case before.
        ASSERT_TRUE(WriteBmp(path, c.width, c.height, c.length, c.compression)) << c.what;
        HBITMAP bitmap = SHLoadDIBitmap(path.c_str());
        EXPECT_EQ(c.loads, bitmap != nullptr) << c.what;
        if (bitmap) DeleteObject(bitmap);
    }
    DeleteFileW(path.c_str());
}

// Both ways a .bmp is loaded read each form as the format defines it.
TEST(BmpFiles, SoundFilesOfEachFormGiveTheirPixelsThroughBothLoaders)
{
    for (const char* name : {"good-rle8.bmp", "good-rle4.bmp", "good-24bit.bmp", "good-core-1bit.bmp",
                             "good-16bit-fields.bmp", "good-32bit-topdown.bmp"}) {
        const Pixels expected = ExpectedPixels(name);
        // An empty expectation would match a loader that gave no bitmap, so the test stops here
        // when there is nothing to compare with.
        ASSERT_FALSE(expected.empty()) << name;
        HBITMAP loaded = SHLoadDIBitmap(Fixture(name).c_str());
        EXPECT_EQ(expected, PixelsOf(loaded)) << name << " through SHLoadDIBitmap";
        Decoded d = Decode(FixtureBytes(name));
        EXPECT_EQ(S_OK, d.hr) << name;
        EXPECT_EQ(expected, PixelsOf(d.bitmap)) << name << " through DecompressImageIndirect";
        for (HBITMAP b : {loaded, d.bitmap})
            if (b) DeleteObject(b);
    }
}

TEST(BmpFiles, DamagedFilesGiveNoBitmapThroughEitherLoader)
{
    for (const char* name : {"bad-offset-inside-headers.bmp", "bad-offset-0-rows-after-table.bmp", "bad-rle8-cut.bmp",
                             "bad-rle4-cut.bmp", "bad-rle8-past-row.bmp", "bad-rle8-move-past-bottom.bmp",
                             "bad-rle8-index-past-table.bmp"}) {
        EXPECT_EQ(nullptr, SHLoadDIBitmap(Fixture(name).c_str())) << name;
        const std::string bytes = FixtureBytes(name);
        // A missing fixture would be refused as well and pass for the wrong reason, so its bytes
        // must be there.
        ASSERT_FALSE(bytes.empty()) << name;
        Decoded d = Decode(bytes);
        EXPECT_EQ(E_FAIL, d.hr) << name;
        EXPECT_EQ(nullptr, d.bitmap) << name;
    }
}

// A PNG gets one verdict whether it is made at its own size (a skin) or scaled (the Today item's limits).
TEST(PngFiles, OneVerdictAtEverySize)
{
    const struct {
        const char* name;
        bool decodes;
    } cases[] = {
        {"bad-png-second-PLTE.png", false},
        {"bad-png-tRNS-before-PLTE.png", false},
        {"bad-png-tRNS-after-IDAT.png", false},
        {"bad-png-chunk-between-IDATs.png", false},
    };
    for (const auto& c : cases) {
        const std::string bytes = FixtureBytes(c.name);
        ASSERT_GT(bytes.size(), 8u) << c.name;
        // A limit of 20000 leaves the picture at its own size, while 2 makes a wider one be
        // scaled, so both ways through the decoder have to agree.
        for (int maxWidth : {20000, 2}) {
            Decoded d = Decode(bytes, 24, 100, maxWidth, 10000);
            EXPECT_EQ(c.decodes ? S_OK : E_FAIL, d.hr) << c.name << " at most " << maxWidth << " wide";
            if (!d.bitmap) continue;
            EXPECT_EQ(std::min(maxWidth, 3), Describe(d.bitmap).bmWidth) << c.name;
            DeleteObject(d.bitmap);
        }
    }
}

// GIF and JPEG go to the imaging component; forms the library does not offer are not handed to it.
TEST(ImageDecompress, OnlyTheOfferedFormsReachTheImagingComponent)
{
    Decoded gif = Decode(FixtureBytes("good-red.gif"));
    ASSERT_EQ(S_OK, gif.hr);
    EXPECT_EQ(RGB(255, 0, 0), BitmapPixel(gif.bitmap, 0, 0));
    DeleteObject(gif.bitmap);
    Decoded tiff = Decode(FixtureBytes("other-grey.tif"));
    EXPECT_EQ(E_FAIL, tiff.hr);
    EXPECT_EQ(nullptr, tiff.bitmap);
}

// A GIF shows its first image, whatever follows it: a later image cut short made the whole file fail, since the
// component decoded every image as it opened the file. A JPEG with stray bytes before its frame header is
// decoded as the component finds it.
TEST(ImageDecompress, TheFirstGifImageAndAJpegFrameAfterStrayBytesAreShown)
{
    const struct {
        const char* what;
        std::string data;
        // 0 means the pixel is not compared, as for the JPEGs, where only success is asked; black
        // can therefore not be required through this field.
        COLORREF pixel;
    } cases[] = {
        {"three images", FixtureBytes("good-red-three-frames.gif"), RGB(255, 0, 0)},
        {"the second image cut short", FixtureBytes("good-red-second-frame-cut.gif"), RGB(255, 0, 0)},
        {"a JPEG", FixtureBytes("good-grey.jpg"), 0},
        {"a JPEG with a stray byte", FixtureBytes("good-grey.jpg").insert(89, "A"), 0},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.data.empty()) << c.what;
        Decoded d = Decode(c.data);
        ASSERT_EQ(S_OK, d.hr) << c.what;
        if (c.pixel) {
            EXPECT_EQ(c.pixel, BitmapPixel(d.bitmap, 0, 0)) << c.what;
        }
        DeleteObject(d.bitmap);
    }
    Decoded grey = Decode(FixtureBytes("good-grey.jpg"));
    // The length is given because the text starts with a zero byte and would otherwise be taken as
    // empty. The three bytes are a stray 00 and then FF 00, which is no marker, so a walk to the
    // frame header has to pass over both.
    Decoded stray = Decode(FixtureBytes("good-grey.jpg").insert(89, std::string("\0\xff\0", 3)));
    ASSERT_EQ(S_OK, stray.hr);
    // The stray bytes must change nothing in the picture, which a result of S_OK alone would not
    // show.
    EXPECT_EQ(PixelsOf(grey.bitmap), PixelsOf(stray.bitmap));
    DeleteObject(grey.bitmap);
    DeleteObject(stray.bitmap);
}

// Each reproducer through each loader that takes it, at its own size (a skin) and scaled (the Today item):
// refused before its pixels are decoded, scaled or given memory. The .bmp files of 16,777,216 x 1 and
// 1 x 16,777,216 ended the process in the imaging component's scaler; rows stated but missing took 64 MB; the
// JPEG's whole frame was decoded (seconds, 774 MB) before its size was asked; the PNG forms left to the
// component were inflated to the end of their streams and taken.
TEST(OversizedPictures, AreRefusedByEveryLoaderBeforeAnyPixelIsMade)
{
    Decoded warm = Decode(FixtureBytes("good-red.gif"));  // the component loaded before anything is measured
    ASSERT_EQ(S_OK, warm.hr);
    DeleteObject(warm.bitmap);
    // The .bmp names are a list of their own because SHLoadDIBitmap takes only those; they go
    // through both loaders, the others through DecompressImageIndirect alone.
    std::vector<const char*> names(std::begin(oversized_pictures::kBmpFiles), std::end(oversized_pictures::kBmpFiles));
    names.insert(names.end(), std::begin(oversized_pictures::kOtherFiles), std::end(oversized_pictures::kOtherFiles));
    for (const char* name : names) {
        const std::string bytes = FixtureBytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (int most : {20000, 200}) {
            Decoded d = {};
            // The bytes are read before measuring starts, so the cost is that of the decode. In
            // the loop for SHLoadDIBitmap below, reading the file is part of the measured call.
            const testing_support::CallCost cost =
                testing_support::MeasureCall([&] { d = Decode(bytes, 24, 100, most, most); });
            EXPECT_EQ(E_FAIL, d.hr) << name << " at most " << most;
            EXPECT_EQ(nullptr, d.bitmap) << name;
            // The result code cannot tell an early refusal from one made after the work was done;
            // the time and the extra memory can.
            EXPECT_LT(cost.milliseconds, oversized_pictures::kMostMilliseconds) << name << " at most " << most;
            EXPECT_LT(cost.extraBytes, oversized_pictures::kMostExtraBytes) << name << " at most " << most;
        }
    }
    for (const char* name : oversized_pictures::kBmpFiles) {
        HBITMAP bitmap = nullptr;
        const testing_support::CallCost cost =
            testing_support::MeasureCall([&] { bitmap = SHLoadDIBitmap(Fixture(name).c_str()); });
        EXPECT_EQ(nullptr, bitmap) << name << " through SHLoadDIBitmap";
        EXPECT_LT(cost.milliseconds, oversized_pictures::kMostMilliseconds) << name;
        EXPECT_LT(cost.extraBytes, oversized_pictures::kMostExtraBytes) << name;
    }
}

// Every side of every form is at most 16384: 16384 is taken, 16385 refused.
TEST(OversizedPictures, EachSideUpTo16384IsTakenInEveryForm)
{
    const std::string strip = FixtureBytes("huge-1x16384-rle8.bmp");
    ASSERT_FALSE(strip.empty());
    // The default height limit of 10000 would shrink the 16384 rows, so a larger one is passed to
    // see the picture at its own height.
    Decoded tall = Decode(strip, 24, 100, 20000, 20000);
    EXPECT_EQ(S_OK, tall.hr);
    EXPECT_EQ(16384, Describe(tall.bitmap).bmHeight);
    DeleteObject(tall.bitmap);
    HBITMAP loaded = SHLoadDIBitmap(Fixture("huge-1x16384-rle8.bmp").c_str());
    EXPECT_EQ(16384, Describe(loaded).bmHeight);
    if (loaded) DeleteObject(loaded);
    for (UINT side : {16384u, 16385u}) {
        std::string taller = strip;
        const LONG height = LONG(side);
        // Offset 22 is the height field of a BMP header. Writing 16384 leaves the picture as it
        // was, and 16385 changes nothing but the stated height.
        memcpy(&taller[22], &height, 4);
        Decoded d = Decode(taller, 24, 100, 20000, 20000);
        EXPECT_EQ(side <= 16384 ? S_OK : E_FAIL, d.hr) << side;
        if (d.bitmap) DeleteObject(d.bitmap);
        // At one row high, 16385 pixels are far below the pixel limit, so only the limit on a side
        // can refuse this picture.
        Decoded wide = Decode(BlankPng(int(side), 1));
        EXPECT_EQ(side <= 16384 ? S_OK : E_FAIL, wide.hr) << side << " x 1 PNG";
        if (wide.bitmap) DeleteObject(wide.bitmap);
    }
}
