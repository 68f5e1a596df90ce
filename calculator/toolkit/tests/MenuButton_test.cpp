// The main menu's owner-drawn items on a 192-dpi screen: item picture, text and radio mark at the screen's scale.
#include "MenuButton.h"
#include "platform/wince/ScreenMetrics.h"
#include "SkinFixture.h"
#include "StringUtil.h"
#include "SysUtil.h"
#include "platform/testing/ScreenCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws menu items into a memory bitmap on a simulated 480 by 640 screen at 192 dpi and examines
// the pixels. The skin picture is made in design pixels, which are doubled at this resolution, so
// its 20 item rows must fill 40 screen rows. The fixture sets the metrics, loads the skin and
// creates the menu from three entries; DrawItem then measures an item, paints it and returns its
// pixels. The test tells picture, mark and text apart by colour and column alone.
constexpr COLORREF kItemFace = RGB(255, 255, 255);
constexpr COLORREF kBelowItem = RGB(0, 128, 0);
// A colour that neither the picture nor dark text has, so that places the item leaves unpainted
// can be recognised.
constexpr COLORREF kCanvas = RGB(255, 0, 255);

// A menu picture as the skins draw it, in design pixels: the item's 20 rows, then a band of another colour.
void WriteMenuPicture(const std::wstring& path)
{
    // 20 rows of item face and 28 rows of band; the band must not appear in a drawn item.
    const int width = 160, height = 48;
    std::vector<unsigned char> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = y < 20 ? kItemFace : kBelowItem;
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    testing_support::WritePng(path, width, height, rgb.data());
}

// The list points into entries_, so both are declared before menu_: members are destroyed in
// reverse order, and the menu goes first.
class MenuButtonAt192Dpi : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ScreenMetrics metrics = ScreenMetricsFor({480, 640}, 192);
        CeSetScreenMetrics(&metrics);
        GetStringUtil();
        const std::wstring folder = skin_fixture::Folder(L"menubutton");
        skin_fixture::WriteText(folder + L"Button.ini", skin_fixture::ButtonFile("menu.png"));
        WriteMenuPicture(folder + L"menu.png");
        ASSERT_EQ(1, ButtonIni().Load((folder + L"Button.ini").c_str()));
        // Set before the menu is created, because Button.ini names menu.png without a folder.
        SkinFolder() = folder;
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        for (int i = 0; i < 3; ++i) entries_[i] = MenuEntry{texts_[i], 0, kinds_[i], 1};
        for (int i = 0; i < 3; ++i) list_.entries[i] = &entries_[i];
        list_.count = 3;
        ASSERT_EQ(1, menu_.Create(&list_, 0, 0, L"Menu", window_, window_, WM_USER + 3));
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        GetSysUtil()->FreeSkinImages();
    }

    // Draws item `index` (0-based) on a canvas of its measured size; the canvas's pixels row by row.
    std::vector<COLORREF> DrawItem(int index, int* width, int* height)
    {
        MEASUREITEMSTRUCT measure = {};
        // Item ids count from 1, the fixture's indexes from 0.
        measure.itemID = UINT(index + 1);
        // Measuring comes first, since the bitmap and the item rectangle take their size from it.
        menu_.MeasureItem(&measure);
        *width = int(measure.itemWidth);
        *height = int(measure.itemHeight);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible
        // with it would lose the colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, *width, *height);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, *width, *height};
        HBRUSH canvas = CreateSolidBrush(kCanvas);
        FillRect(dc, &all, canvas);
        DeleteObject(canvas);
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_MENU;
        draw.itemID = UINT(index + 1);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hDC = dc;
        draw.rcItem = all;
        menu_.DrawItem(&draw);
        std::vector<COLORREF> pixels;
        // Row by row from the top, so pixel (x, y) is at y * width + x.
        for (int y = 0; y < *height; ++y)
            for (int x = 0; x < *width; ++x) pixels.push_back(GetPixel(dc, x, y));
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    }

    HWND window_ = nullptr;
    wchar_t texts_[3][16] = {L"Basic", L"Scientific", L""};
    const int kinds_[3] = {1, 3, 4};
    MenuEntry entries_[3] = {};
    MenuEntryList list_ = {};
    MenuButton menu_;
};

} // namespace

TEST_F(MenuButtonAt192Dpi, ItemsShowTheirPicturesRowsTextAndMarkAtTheScreensScale)
{
    // Expected values are in screen pixels: 20 design rows give a height of 40, and text 20 design
    // pixels in starts at 40. The mark's columns 14 to 25 are design columns 7 to 12.
    struct Case {
        const char* what;
        int index;
        int height;          // the item's height in pixels
        int textLeft;        // the leftmost dark pixel right of the mark
        int markLeft, markRight;  // the mark's dark columns, -1 when the item has none
    } cases[] = {
        {"command", 0, 40, 40, -1, -1},
        {"radio entry, checked", 1, 40, 40, 14, 25},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        const std::vector<COLORREF> pixels = DrawItem(c.index, &w, &h);
        EXPECT_EQ(c.height, h) << c.what;
        EXPECT_EQ(240, w) << c.what;
        // The start values mean "nothing found": without text darkLeft stays 240 and fails the
        // upper limit below, and without a mark both edges stay -1, as the command entry expects.
        int darkLeft = w, markLeft = -1, markRight = -1, belowRows = 0;
        for (int y = 0; y < h; ++y) {
            bool below = true;
            for (int x = 0; x < w; ++x) {
                const COLORREF p = pixels[size_t(y * w + x)];
                below = below && p == kBelowItem;
                // The band's green adds up to only 128 and would pass as dark, so it is excluded
                // by name.
                const bool dark = GetRValue(p) + GetGValue(p) + GetBValue(p) < 200 && p != kBelowItem;
                if (!dark) continue;
                // Column 30 parts the mark, which ends at 25, from the text, which starts at 40 or
                // later.
                if (x < 30) {
                    markLeft = markLeft < 0 || x < markLeft ? x : markLeft;
                    markRight = x > markRight ? x : markRight;
                } else if (x < darkLeft) {
                    darkLeft = x;
                }
            }
            // Counts a row only when its whole width has the band's colour.
            if (below) ++belowRows;
        }
        EXPECT_EQ(0, belowRows) << c.what << ": rows of the picture below the item's own show";
        // The last pixel, index 39 * 240 + 239 = 9599, would still have the canvas colour if the
        // picture stopped short of the corner.
        EXPECT_EQ(kItemFace, pixels[size_t((h - 1) * w + w - 1)]) << c.what << ": the item's face to its bottom";
        EXPECT_GE(darkLeft, c.textLeft) << c.what << ": the text starts 20 design pixels in";
        // Six columns of play, 40 to 45, because a glyph's ink need not start right at its origin.
        EXPECT_LT(darkLeft, c.textLeft + 6) << c.what;
        EXPECT_EQ(c.markLeft, markLeft) << c.what << ": the mark's left";
        EXPECT_EQ(c.markRight, markRight) << c.what << ": the mark's right";
    }
}
