// The font cache: one font per key, created at the screen's dpi, freed and flushed, set on windows.
#include "explorer/core/FontCache.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/PackedFont.h"
#include "explorer/core/Settings.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <gtest/gtest.h>

namespace {
// The tests ask the cache for fonts by packed id and read them back as a LOGFONT, through the
// cache's count, or from a window they were set on. The low six bits of an id are the point size
// and higher bits are style flags, so the cases build ids by adding numbers. The count tells a
// reused font from a new one. The cache and the settings are global, so the fixture empties the
// cache before and after each test.
const wchar_t* const kFolder = L"\\Temp\\fontcachetest";
const wchar_t* const kLogPath = L"\\Temp\\fontcachetest\\ferrovane.log";

// The expected heights are worked out from this value, so the tests hold at whatever density the
// screen has.
int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

LOGFONTW FontOf(HFONT font)
{
    LOGFONTW logFont = {};
    GetObjectW(font, sizeof logFont, &logFont);
    return logFont;
}

class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override { FreeFontCache(); }
    void TearDown() override
    {
        FreeFontCache();
        // The flush test switches ClearType on; without this reset later tests would no longer get
        // DEFAULT_QUALITY.
        GetGlobalSettings().m_bUseClearType = 0;
    }
};
}

TEST_F(FontCacheTest, FontsHaveTheIdsSizeAndStyle)
{
    // In these ids 128 is bold, 256 italic, 512 underline and 1024 turns the text. 134 is
    // therefore size 6 in bold, and an escapement of 900 is 90 degrees, as GDI counts in tenths of
    // a degree.
    struct Case {
        DWORD id;
        LONG weight;
        BYTE italic, underline;
        LONG escapement;
    } cases[] = {
        {7, 400, 0, 0, 0},   {134, 700, 0, 0, 0}, {137, 700, 0, 0, 0}, {8 + 256, 400, 1, 0, 0},
        {6 + 512, 400, 0, 1, 0}, {10 + 1024, 400, 0, 0, 900}, {5 + 128 + 256, 700, 1, 0, 0},
    };
    int dpi = ScreenDpi();
    for (const Case& c : cases) {
        HFONT font = GetCachedFont(c.id);
        ASSERT_NE(nullptr, font) << c.id;
        LOGFONTW logFont = FontOf(font);
        // A negative lfHeight asks for the character height without the internal leading. Size 7
        // at 96 dpi gives 7 * 96 / 72 = 9, cut down from 9.33, so -9.
        EXPECT_EQ(-(LONG)((c.id & 0x3F) * dpi / 72), logFont.lfHeight) << c.id;
        EXPECT_EQ(c.weight, logFont.lfWeight) << c.id;
        EXPECT_EQ(c.italic, logFont.lfItalic) << c.id;
        EXPECT_EQ(c.underline, logFont.lfUnderline) << c.id;
        EXPECT_EQ(c.escapement, logFont.lfEscapement) << c.id;
        EXPECT_EQ(DEFAULT_QUALITY, logFont.lfQuality) << c.id;
        EXPECT_STREQ(L"Tahoma", logFont.lfFaceName);
    }
    EXPECT_EQ((int)(sizeof cases / sizeof cases[0]), GetFontCacheCount());
}

TEST_F(FontCacheTest, OneFontPerKey)
{
    // Bits from 2048 up do not take part in the key: 7 + 2048 and 7 + 0x3000 must return the very
    // font made for 7.
    struct Case {
        DWORD id;
        DWORD sameAs;  // 0: a new font
    } cases[] = {
        {7, 0}, {7, 7}, {7 + 2048, 7}, {7 + 0x3000, 7}, {135, 0}, {135 + 0xFFFFF800, 135}, {0, 0}, {64, 0},
        {64 + 7, 0}, {2048, 0},
    };
    int fonts = 0;
    for (const Case& c : cases) {
        HFONT font = GetCachedFont(c.id);
        // An id whose key is 0 or that carries the eFontNone bit yields no font and must leave the
        // count as it was.
        BOOL none = PackedFontKey(c.id) == 0 || (c.id & eFontNone);
        if (none) {
            EXPECT_EQ(nullptr, font) << c.id;
        } else if (c.sameAs) {
            EXPECT_EQ(GetCachedFont(c.sameAs), font) << c.id;
        } else {
            // Only a new key raises the expected count, so a second font made for a known key
            // would fail the count check below.
            ++fonts;
            EXPECT_NE(nullptr, font) << c.id;
        }
        EXPECT_EQ(fonts, GetFontCacheCount()) << c.id;
    }
}

TEST_F(FontCacheTest, NoUpperBound)
{
    // Sizes 1 to 63, each plain and bold, are 126 different keys, and all must stay in the cache
    // together.
    for (DWORD id = 1; id < 64; ++id) {
        ASSERT_NE(nullptr, GetCachedFont(id));
        ASSERT_NE(nullptr, GetCachedFont(id | eFontBold));
    }
    EXPECT_EQ(126, GetFontCacheCount());
    FreeFontCache();
    EXPECT_EQ(0, GetFontCacheCount());
}

TEST_F(FontCacheTest, FlushTakesTheNewClearTypeSetting)
{
    EXPECT_EQ(DEFAULT_QUALITY, FontOf(GetCachedFont(135)).lfQuality);
    GetGlobalSettings().m_bUseClearType = 1;
    // The ClearType setting is not part of the key, so the same id still finds the font made under
    // the old setting.
    EXPECT_EQ(DEFAULT_QUALITY, FontOf(GetCachedFont(135)).lfQuality) << "cached until flushed";
    FlushFontCache();
    EXPECT_EQ(0, GetFontCacheCount());
    EXPECT_EQ(CLEARTYPE_QUALITY, FontOf(GetCachedFont(135)).lfQuality);
    EXPECT_EQ(1, GetFontCacheCount());
}

TEST_F(FontCacheTest, SetOnAWindowAndLogTheMissingFont)
{
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
    CreateDirectoryW(L"\\Temp", nullptr);
    CreateDirectoryW(kFolder, nullptr);
    // The log is searched for its text further down, so messages from an earlier run must not be
    // in it.
    DeleteFileW(kLogPath);
    CfgWriteString(L"AppLog_Folder", kFolder);
    CfgWriteDword(L"AppLog_LogErr", 1);
    InitAppLog();

    // A message-only window is enough: a STATIC control keeps the font it is given and returns it
    // for WM_GETFONT without being shown.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    struct Case {
        DWORD id;
        HWND window;
        BOOL result;
    } cases[] = {
        {0, window, FALSE}, {0x3000, window, FALSE}, {7, nullptr, FALSE}, {64, window, FALSE},
        {7, window, TRUE},  {136 + 0x1000, window, TRUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, SetCachedFont(c.id, c.window)) << c.id;
        if (c.result) {
            EXPECT_EQ((LRESULT)GetCachedFont(c.id), SendMessageW(window, WM_GETFONT, 0, 0)) << c.id;
        }
    }
    // Closed before it is read, so the file holds the complete log.
    CloseAppLog();
    std::string log = testing_support::ReadFileBytes(kLogPath);
    char expected[128];
    snprintf(expected, sizeof expected, "Error, unable to get font from cache, dwPackedFont = 0x40, hWnd = 0x%x",
             (unsigned)(UINT_PTR)window);
    EXPECT_NE(std::string::npos, log.find(expected)) << log;
    // The first and the last match being at one position means exactly one such line. Ids 0 and
    // 0x3000 and the null window also return FALSE but log nothing.
    EXPECT_EQ(log.find("unable"), log.rfind("unable")) << "only the id without a font is logged";
    DestroyWindow(window);
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
}
