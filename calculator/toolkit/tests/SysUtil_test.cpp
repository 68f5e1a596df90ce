// System services: the skin image cache, skin readers, tiling, text alignment and screen shape.
#include "InputLog.h"
#include "MessageBoxSink.h"
#include "platform/wince/ScreenMetrics.h"
#include "SkinBitmap.h"
#include "SkinFixture.h"
#include "SysUtil.h"
#include "platform/imgdecmp/tests/OversizedPictures.h"
#include "platform/testing/CallCost.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/ScreenCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives the object from GetSysUtil with pictures and INI texts written into a test folder, and
// checks what it returns, what it reports and which pixels it draws. Reports arrive through plain
// function pointers, so they are gathered in globals that must be cleared before they are counted.
// The fixture installs the message sink and destroys the object after each test, so a test can
// rely on an empty image cache and no loaded skin INI. The log sink belongs to one test alone,
// which installs and removes it itself.
std::vector<std::wstring> g_messages;
// Copies the text into a string of its own, so the caller's buffer need not outlive the call; the
// second argument is dropped.
void Record(const wchar_t* text, const wchar_t*) { g_messages.push_back(text); }
std::vector<std::wstring> g_records;
void RecordLog(const wchar_t* record) { g_records.push_back(record); }

class SysUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        SetMessageBoxSink(Record);
        folder_ = skin_fixture::Folder(L"sysutil");
    }
    void TearDown() override
    {
        SetMessageBoxSink(nullptr);
        // Replaces the last size set by ScreenShapesAndPointTests, 480 x 480, so that it does not
        // reach later tests.
        SetSysUtilScreenSize(0, 0);
        DestroySysUtil();
    }
    std::wstring folder_;
};

} // namespace

// A skin picture stating a size beyond the decoder library's limits, or rows it does not hold, is a damaged
// picture, refused before its pixels are made: a 60-byte .bmp of 16,777,216 x 1 as a skin background ended the
// calculator in the imaging component's scaler.
TEST_F(SysUtilTest, OversizedPicturesAreDamagedSkinPicturesRefusedAtOnce)
{
    SysUtil* sys = GetSysUtil();
    const std::wstring good = folder_ + L"Warm.png";
    skin_fixture::WritePicture(good, 4, 4, RGB(1, 2, 3));
    // An ordinary picture must load first, so that the null results below speak about the files
    // and not about a loader that refuses everything.
    ASSERT_NE(nullptr, sys->LoadSkinImage(good.c_str(), nullptr, nullptr));
    std::vector<const char*> names(std::begin(oversized_pictures::kBmpFiles), std::end(oversized_pictures::kBmpFiles));
    names.insert(names.end(), std::begin(oversized_pictures::kOtherFiles), std::end(oversized_pictures::kOtherFiles));
    for (const char* name : names) {
        const std::wstring path =
            testing_support::HostPathInWine(std::string(oversized_pictures::kFolder) + "/" + name);
        // Cleared for each file, so the comparison below fails on a missing message as well as on
        // a second one.
        g_messages.clear();
        SkinBitmap* picture = nullptr;
        const testing_support::CallCost cost =
            testing_support::MeasureCall([&] { picture = sys->LoadSkinImage(path.c_str(), nullptr, nullptr); });
        EXPECT_EQ(nullptr, picture) << name;
        EXPECT_EQ(std::vector<std::wstring>{L"Unable to load File: " + path}, g_messages) << name;
        // A null result would also come from a loader that made all the pixels first; the limits
        // on time and extra memory rule that out.
        EXPECT_LT(cost.milliseconds, oversized_pictures::kMostMilliseconds) << name;
        EXPECT_LT(cost.extraBytes, oversized_pictures::kMostExtraBytes) << name;
    }
}

TEST_F(SysUtilTest, ImageCacheIgnoresCaseReportsDamagedPicturesAndStopsAtForty)
{
    SysUtil* sys = GetSysUtil();
    const std::wstring good = folder_ + L"Good.png";
    skin_fixture::WritePicture(good, 16, 8, RGB(1, 2, 3));
    SkinBitmap* first = sys->LoadSkinImage(good.c_str(), nullptr, nullptr);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(16, first->Width());
    // The same pointer comes back for a name that differs only in case, so the second load takes
    // no further place in the cache.
    EXPECT_EQ(first, sys->LoadSkinImage((folder_ + L"GOOD.PNG").c_str(), nullptr, nullptr));

    EXPECT_EQ(nullptr, sys->LoadSkinImage((folder_ + L"missing.png").c_str(), nullptr, nullptr));
    EXPECT_TRUE(g_messages.empty()) << "a missing file is not reported";

    const std::wstring damaged = folder_ + L"damaged.png";
    // The eight signature bytes of a PNG followed by plain text: the file exists and begins like a
    // picture, but nothing in it can be decoded.
    skin_fixture::WriteText(damaged, std::string("\x89PNG\r\n\x1a\n", 8) + "not really");
    EXPECT_EQ(nullptr, sys->LoadSkinImage(damaged.c_str(), nullptr, nullptr));
    // Stops the test here if nothing was reported, because the next line reads the first element.
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ(L"Unable to load File: " + damaged, g_messages[0]);

    // Good.png already holds one place, so counting starts at 1: p1 to p39 bring the cache to
    // exactly forty. This works out only if the missing and the damaged file took no place.
    for (int i = 1; i < SysUtil::kCacheSize; ++i) {
        const std::wstring path = folder_ + L"p" + std::to_wstring(i) + L".png";
        skin_fixture::WritePicture(path, 2, 2, RGB(i, 0, 0));
        EXPECT_NE(nullptr, sys->LoadSkinImage(path.c_str(), nullptr, nullptr)) << i;
    }
    const std::wstring last = folder_ + L"p40.png";
    skin_fixture::WritePicture(last, 2, 2, 0);
    EXPECT_EQ(nullptr, sys->LoadSkinImage(last.c_str(), nullptr, nullptr)) << "the 41st picture";
    EXPECT_EQ(nullptr, sys->LoadSkinImage(good.c_str(), nullptr, nullptr)) << "even a cached one once full";
    // Emptying the cache makes room again: p40.png, refused just above, now loads. The pointer in
    // first is not used after this call.
    sys->FreeSkinImages();
    EXPECT_NE(nullptr, sys->LoadSkinImage(last.c_str(), nullptr, nullptr));
}

TEST_F(SysUtilTest, SkinReadersFallBackToTheirDefaults)
{
    SysUtil* sys = GetSysUtil();
    EXPECT_EQ(7, sys->GetIniInt(L"Display", L"Type", 7)) << "no skin INI yet";
    const std::wstring path = folder_ + L"skin.ini";
    skin_fixture::WriteText(path, "[Display]\r\nType=2\r\nTextColor=1,2,3\r\nBtnMenuLocation=5,6\r\nTextFont=Verdana\r\n");
    ASSERT_EQ(1, sys->LoadSkinIni(path.c_str()));
    // A null path gives 0 and leaves the loaded INI in use, as the reads that follow still find
    // its values.
    EXPECT_EQ(0, sys->LoadSkinIni(nullptr));
    EXPECT_EQ(2, sys->ReadSkinInt(L"Display", L"Type", 0));
    EXPECT_EQ(RGB(1, 2, 3), sys->ReadSkinColor(L"Display", L"TextColor", 0));
    EXPECT_EQ(5, sys->ReadSkinPoint(L"Display", L"BtnMenuLocation", POINT{0, 0}).x);
    EXPECT_EQ(L"Verdana", sys->ReadSkinString(L"Display", L"TextFont", L"Tahoma"));
    // MenuFont and TextWeight are not in the INI, so the caller's own default comes back.
    EXPECT_EQ(L"Tahoma", sys->ReadSkinString(L"Display", L"MenuFont", L"Tahoma"));
    EXPECT_EQ(700, sys->ReadSkinInt(L"Display", L"TextWeight", 700));

    // Long texts come back whole, and a face longer than a font takes is cut, not copied past its buffer.
    const std::string longFace(200, 'F');
    skin_fixture::WriteText(path, "[Display]\r\nTextFont=" + longFace + "\r\n");
    ASSERT_EQ(1, sys->LoadSkinIni(path.c_str()));
    const std::wstring face = sys->ReadSkinString(L"Display", L"TextFont", L"Tahoma");
    EXPECT_EQ(200u, face.size());
    HDC dc = CreateCompatibleDC(nullptr);
    // A GDI face name has room for 32 characters with its terminator, far fewer than the 200
    // passed here. There is no result to check; the call only has to return.
    sys->DrawSkinText(0, 0, 12, 400, face.c_str(), L"1", dc, 0, 0, 0xFF00FF);
    DeleteDC(dc);
}

TEST_F(SysUtilTest, SkinSizesBeyondTheScreenAreReplaced)
{
    // SetUp clears the messages but not these records, and the exact count below needs an empty
    // start.
    g_records.clear();
    SetInputLogSink(RecordLog);
    SysUtil* sys = GetSysUtil();
    const std::wstring path = folder_ + L"skin.ini";
    skin_fixture::WriteText(path, "[Display]\r\nTextHeight=30000\r\nTextWeight=99999\r\nBtnMenuLocation=99999,6\r\n"
                                  "[UnitConverter]\r\nBtnFromLocation=4,55\r\n");
    ASSERT_EQ(1, sys->LoadSkinIni(path.c_str()));
    // The replacement is a value of the reader's own, not the caller's default: 20 and not 24
    // here, 700 and not 400 for the weight.
    EXPECT_EQ(20, sys->ReadSkinInt(L"Display", L"TextHeight", 24));
    EXPECT_EQ(700, sys->ReadSkinInt(L"Display", L"TextWeight", 400));
    const POINT menu = sys->ReadSkinPoint(L"Display", L"BtnMenuLocation", POINT{1, 1});
    // Each coordinate is judged by itself: 99999 becomes 0, while the 6 beside it is kept.
    EXPECT_EQ(0, menu.x);
    EXPECT_EQ(6, menu.y);
    const POINT from = sys->ReadSkinPoint(L"UnitConverter", L"BtnFromLocation", POINT{1, 1});
    EXPECT_EQ(4, from.x);
    EXPECT_EQ(55, from.y);
    // One record for each replaced value: the height, the weight and the menu's x. The point 4,55
    // is accepted and adds none.
    EXPECT_EQ(3u, g_records.size());
    SetInputLogSink(nullptr);
}

TEST_F(SysUtilTest, PicturesOutsideTheAnsiCodePageLoad)
{
    const std::wstring plain = folder_ + L"plain.png", path = folder_ + L"\x4E2D\x6587.png";
    skin_fixture::WritePicture(plain, 4, 4, RGB(1, 2, 3));
    // CopyFileW takes the name as UTF-16, so the copy gets its Chinese name without passing
    // through the ANSI code page.
    ASSERT_TRUE(CopyFileW(plain.c_str(), path.c_str(), FALSE)) << GetLastError();
    EXPECT_EQ(1, GetSysUtil()->FileExists(path.c_str()));
    EXPECT_NE(nullptr, GetSysUtil()->LoadSkinImage(path.c_str(), nullptr, nullptr));
    EXPECT_EQ(0, GetSysUtil()->FileExists((folder_ + L"\x4E2D.png").c_str()));
}

TEST_F(SysUtilTest, TilingStartsAtTheAnchoredOffset)
{
    SysUtil* sys = GetSysUtil();
    const std::wstring path = folder_ + L"tile.png";
    // 16 x 16 with one marked pixel at (10, 10).
    std::vector<unsigned char> rgb(16 * 16 * 3, 0);
    // Rows hold 16 pixels of three bytes each, so byte (10 * 16 + 10) * 3 = 510 is the red part of
    // pixel (10, 10).
    rgb[(10 * 16 + 10) * 3] = 255;
    ASSERT_TRUE(testing_support::WritePng(path, 16, 16, rgb.data()));
    SkinBitmap* tile = sys->LoadSkinImage(path.c_str(), nullptr, nullptr);
    ASSERT_NE(nullptr, tile);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The rectangle is 40 x 20, the size of the bitmap, and its corner sets where the tile starts.
    // Pixel (x, y) shows tile pixel ((10 + x) % 16, (10 + y) % 16), so (16, 16) shows (10, 10)
    // again and (1, 0) shows the black (11, 10).
    EXPECT_EQ(1, sys->TileBackground(dc, RECT{10, 10, 50, 30}, tile, 0));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 0, 0)) << "source offset (10, 10) lands at (0, 0)";
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 16, 16)) << "and again one tile further";
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 1, 0));
    EXPECT_EQ(0, sys->TileBackground(dc, RECT{0, 0, 4, 4}, nullptr, 1)) << "no picture: grey";
    EXPECT_EQ(0, sys->TileBackground(nullptr, RECT{0, 0, 4, 4}, tile, 1));

    // Right-aligned text ends at x = 100; the background stays with 0xFF00FF.
    HBITMAP wide = CreateCompatibleBitmap(dc, 120, 30);
    // Selecting the new bitmap also takes the first one out of the DC; old still names the DC's
    // own bitmap.
    SelectObject(dc, wide);
    RECT all = {0, 0, 120, 30};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    sys->DrawSkinText(100, 2, 20, 700, L"Tahoma", L"888", dc, RGB(0, 0, 0), 2, 0xFF00FF);
    // Stays at -1 if no pixel was drawn, which then fails the lower limit of 95.
    int rightmost = -1;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 30; ++y)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) rightmost = std::max(rightmost, x);
    EXPECT_LE(rightmost, 100);
    // A few pixels are allowed because a digit may have blank space at its right side.
    EXPECT_GE(rightmost, 95);
    // A bitmap cannot be deleted properly while a DC holds it, so the DC's own one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(wide);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(SysUtilTest, ScreenShapesAndPointTests)
{
    SysUtil* sys = GetSysUtil();
    const ScreenMetrics metrics = ScreenMetricsFor({240, 320}, 96);
    CeSetScreenMetrics(&metrics);
    // The flags expected for each size. A square screen does not count as landscape, and high
    // resolution is independent of shape: 480 x 480 is both square and high resolution, 320 x 240
    // neither.
    struct Case {
        int width, height, landscape, square, highRes;
    } cases[] = {{240, 320, 0, 0, 0}, {320, 240, 1, 0, 0}, {240, 240, 0, 1, 0}, {480, 640, 0, 0, 1}, {480, 480, 0, 1, 1}};
    for (const Case& c : cases) {
        SetSysUtilScreenSize(c.width, c.height);
        EXPECT_EQ(c.landscape, sys->IsLandscape()) << c.width << "x" << c.height;
        EXPECT_EQ(c.square, sys->IsSquareScreen()) << c.width << "x" << c.height;
        EXPECT_EQ(c.highRes, sys->IsHighResScreen()) << c.width << "x" << c.height;
    }
    // The point (10, 20) lies on the left and bottom edges of the rectangle 10, 0, 30, 20. Win32's
    // PtInRect would leave the bottom edge out.
    EXPECT_EQ(1, SysUtil::PointInRect(10, 20, 10, 0, 30, 20)) << "edges count";
    EXPECT_EQ(0, SysUtil::PointInRect(31, 5, 10, 0, 30, 20));
    wchar_t folder[SysUtil::kPathSize];
    ASSERT_EQ(1, sys->GetAppFolder(folder));
    // The folder ends in a backslash, so a file name can be appended to it directly.
    EXPECT_EQ(L'\\', folder[wcslen(folder) - 1]);
    EXPECT_NE(L':', folder[1]) << "a device path";
    EXPECT_EQ(0, sys->GetAppFolder(nullptr));
}
