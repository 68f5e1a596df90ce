// Calculator keys: set-up from the button file, labels and fonts, release rules, shared faces.
#include "KeyLabelFit.h"
#include "KeyLabels.h"
#include "MenuButton.h"
#include "SkinButton.h"
#include "SkinFixture.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks keys built from a small button file: what set-up reads, which font a label gets, when a
// release posts its message, and how keys share a rendered face. SetUp loads the file into
// ButtonIni, clears the face table and fills KeyFonts; this state is global, so it has to be in
// place before a key is created. The window is both parent and message target, and Drain collects
// what the keys post to it. The label table and glyph tests need no key and run without the
// fixture.
class SkinButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetStringUtil();
        folder_ = skin_fixture::Folder(L"skinbutton");
        skin_fixture::WriteText(folder_ + L"Button.ini", skin_fixture::ButtonFile());
        ASSERT_EQ(1, ButtonIni().Load((folder_ + L"Button.ini").c_str()));
        // The table is global, so an entry from an earlier test would change which key renders a
        // face of its own.
        ClearKeyFaceTable();
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        // The heights run 28, 25, 22, 19, 16, 13; the font tests compare handles, so each slot
        // needs a font of its own.
        for (int i = 0; i < 6; ++i) KeyFonts[i] = CreateFontW(28 - 3 * i, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        // The slots are cleared as well, so that no deleted handle stays in the global array.
        for (HFONT& f : KeyFonts) DeleteObject(f), f = nullptr;
    }
    // Takes messages from WM_USER to WM_USER + 10 off the queue without dispatching them and
    // appends them to the list, which the caller clears between steps.
    static void Drain(HWND window, std::vector<MSG>* out)
    {
        MSG msg;
        while (PeekMessageW(&msg, window, WM_USER, WM_USER + 10, PM_REMOVE)) out->push_back(msg);
    }

    std::wstring folder_;
    HWND window_ = nullptr;
};

} // namespace

TEST(KeyLabels, TableOfGroupsAndCodes)
{
    // The second text is the raised part of a label, such as the x in 10 to the power of x. Groups
    // and codes without a label expect two empty texts.
    struct Case {
        int group, code;
        const wchar_t* label;
        const wchar_t* second;
    } cases[] = {
        {0, 16, L".", L""},          {1, 4, L"x", L"y"},           {1, 2, L"\u00d7", L""},
        {2, 27, L"10", L"x"},        {2, 26, L"e", L"x"},          {2, 22, L" x\u00b2 ", L""},
        {4, 33, L"M+", L""},         {4, 30, L"", L""},            {5, 7, L"=", L""},
        {6, 99, L"ANS", L""},        {6, 50, L"", L""},            {8, 3, L"", L""},
        {10, 1, L"", L""},           {10, 16, L"HEX", L""},        {12, 0, L"", L""},
        {13, 7, L" %\u2206 ", L""},  {13, 12, L"", L""},           {14, 0, L"", L""},
        {-1, 0, L"", L""},           {1, 18, L"", L""},
    };
    for (const Case& c : cases) {
        // The buffers start uninitialised, so an expected empty text also proves that KeyLabel
        // terminates both when it finds no label.
        wchar_t label[20], second[4];
        KeyLabel(c.group, c.code, label, 20, second, 4);
        EXPECT_STREQ(c.label, label) << c.group << "/" << c.code;
        EXPECT_STREQ(c.second, second) << c.group << "/" << c.code;
    }
}

TEST_F(SkinButtonTest, ReadsTheButtonFileAndFailsOnMissingEntries)
{
    SkinButton key;
    // The empty rectangle makes the key take its size from the file, 30 by 20. Group and code are
    // BtnType 1 and BtnId 0 of the section.
    ASSERT_EQ(1, key.Create(RECT{0, 0, 0, 0}, L"Plus", window_, window_, WM_USER + 1, 5, 1));
    EXPECT_EQ(1, key.KeyGroup());
    EXPECT_EQ(0, key.KeyCode());
    EXPECT_EQ(30, key.GetRect().right) << "size from BtnDimensionLarge";
    // BtnStyle counts from 0 and the colour sets from 1, so style 1 reads Btn2Color1. In the same
    // way style 4 of "Bare" asks for set 5, which the file does not have.
    EXPECT_EQ(RGB(200, 0, 0), key.Color1()) << "colour set 2 for BtnStyle 1";
    EXPECT_EQ(RGB(255, 255, 0), key.TextColor());

    SkinButton missing;
    EXPECT_EQ(0, missing.Create(RECT{0, 0, 10, 10}, L"NoSuchKey", window_, window_, WM_USER + 1, 5, 1));
    SkinButton noColours;
    EXPECT_EQ(0, noColours.Create(RECT{0, 0, 10, 10}, L"Bare", window_, window_, WM_USER + 1, 5, 1))
        << "colour set 5 has no colours";
}

TEST_F(SkinButtonTest, ReleaseInsidePostsGroupAndCodeOnce)
{
    SkinButton key;
    ASSERT_EQ(1, key.Create(RECT{10, 10, 40, 30}, L"Pow", window_, window_, WM_USER + 1, 5, 1));
    std::vector<MSG> posted;
    // Empties the queue first, so that the count below covers only the release.
    Drain(window_, &posted);
    posted.clear();

    EXPECT_EQ(1, key.OnMouseDown(POINT{15, 15}));
    EXPECT_EQ(1, key.OnMouseUp(POINT{20, 20}));
    EXPECT_EQ(0, key.OnMouseUp(POINT{20, 20})) << "not pressed any more";
    Drain(window_, &posted);
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(UINT(WM_USER + 1), posted[0].message);
    // The message carries the group in wParam and the code in lParam; "Pow" is BtnType 1 and BtnId
    // 4.
    EXPECT_EQ(1u, posted[0].wParam);
    EXPECT_EQ(4, posted[0].lParam);

    posted.clear();
    // None of these sequences may post: a release outside, a release after the pointer left the
    // key, and a press that began outside. Leaving ends the press, so coming back before the
    // release does not revive it.
    key.OnMouseDown(POINT{15, 15});
    EXPECT_EQ(0, key.OnMouseUp(POINT{100, 100})) << "released outside";
    key.OnMouseDown(POINT{15, 15});
    EXPECT_EQ(1, key.OnMouseMove(POINT{100, 100})) << "moving off releases";
    EXPECT_EQ(0, key.OnMouseUp(POINT{20, 20}));
    EXPECT_EQ(0, key.OnMouseDown(POINT{5, 5})) << "outside";
    Drain(window_, &posted);
    EXPECT_TRUE(posted.empty());
}

TEST_F(SkinButtonTest, FontsBySizeClassAndLabelLength)
{
    // The expected slot is twice the size class, plus one for a label of three characters or of
    // two parts. "Exp10" in class 2 gives 2 * 2 + 1 = 5, while "MS" in class 1 gives 2 * 1 + 0 =
    // 2.
    struct Case {
        const wchar_t* name;
        int gridKind;
        HFONT font;
    } cases[] = {
        {L"Plus", 5, KeyFonts[4]},   // one character, class 2
        {L"MS", 1, KeyFonts[2]},     // two characters, class 1
        {L"Exp", 1, KeyFonts[3]},    // three characters
        {L"Pow", 0, KeyFonts[1]},    // two-part label, class 0
        {L"Exp10", 6, KeyFonts[5]},  // two-part label, class 2
        {L"Ans", 0, KeyFonts[1]},
    };
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome one, and a
    // bitmap compatible with that would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 100);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (const Case& c : cases) {
        SkinButton key;
        ASSERT_EQ(1, key.Create(RECT{0, 0, 60, 40}, c.name, window_, window_, WM_USER + 1, c.gridKind, 0));
        key.Draw(dc, RECT{0, 0, 100, 100}, 1);
        EXPECT_EQ(c.font, key.LabelFont()) << std::string(c.name, c.name + wcslen(c.name));
    }
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(SkinButtonTest, KeysOfOneKindAndSetShareOneFaceThatOutlivesItsOwner)
{
    // Lives on the heap so that it can be deleted while the key that borrows its face is still in
    // use.
    auto* first = new SkinButton();
    ASSERT_EQ(1, first->Create(RECT{0, 0, 30, 20}, L"One", window_, window_, WM_USER + 1, 5, 1));
    SkinButton second, other;
    ASSERT_EQ(1, second.Create(RECT{40, 0, 70, 20}, L"MS", window_, window_, WM_USER + 1, 5, 1));
    ASSERT_EQ(1, other.Create(RECT{0, 30, 30, 50}, L"Plus", window_, window_, WM_USER + 1, 5, 1));
    // The table is indexed by grid kind and BtnStyle. "One" and "MS" both have style 0 and share
    // an entry; "Plus" has style 1 and does not.
    EXPECT_EQ(first, KeyFaceTable[5][0]);
    EXPECT_EQ(first, second.FaceSource()) << "same grid kind and colour set";
    EXPECT_EQ(nullptr, second.Face().Dc()) << "no picture of its own";
    EXPECT_EQ(nullptr, other.FaceSource()) << "another colour set";

    // The destructor has to clear the table entry and the borrower's pointer, or both would refer
    // to a deleted key.
    delete first;  // a rebuild that drops the owner first
    EXPECT_EQ(nullptr, KeyFaceTable[5][0]);
    EXPECT_EQ(nullptr, second.FaceSource());
    EXPECT_NE(nullptr, second.Face().Dc()) << "the borrower renders its own face and keeps drawing";
}

TEST_F(SkinButtonTest, MenuKeyReportsAFailedSetUpAndStaysReachable)
{
    MenuEntryList items = {};
    MenuButton good;
    EXPECT_EQ(1, good.Create(&items, 5, 6, L"Menu", window_, window_, WM_USER + 3));
    EXPECT_EQ(14, good.KeyGroup()) << "draws a glyph, not a label";
    EXPECT_EQ(5 + 30, good.GetRect().right) << "size from BtnDimensionLarge";

    // This section has the menu entries but no BtnType, BtnId or BtnStyle. Create returns 0, yet
    // the key keeps a rectangle with an area.
    MenuButton keyless;
    EXPECT_EQ(0, keyless.Create(&items, 5, 6, L"KeylessMenu", window_, window_, WM_USER + 3));
    const RECT place = keyless.GetRect();
    EXPECT_GT(place.right - place.left, 0) << "a place that still takes taps";
    EXPECT_GT(place.bottom - place.top, 0);

    // The opposite case: the key entries are there, but the text font and item size entries are
    // not.
    MenuButton half;
    EXPECT_EQ(0, half.Create(&items, 5, 6, L"HalfMenu", window_, window_, WM_USER + 3)) << "menu keys missing";
    MenuButton none;
    EXPECT_EQ(0, none.Create(nullptr, 5, 6, L"Menu", window_, window_, WM_USER + 3));
}

TEST(KeyLabelFit, EveryKeyLabelIsDrawnWithGlyphsTheDeviceFontHas)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (int weight : {400, 700}) {  // the skins' key fonts are Tahoma, regular or bold
        HFONT font = CreateFontW(-13, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
        HGDIOBJ old = SelectObject(dc, font);
        // Counts the characters for which the font now selected in dc has no glyph; the flag makes
        // GDI mark those with 0xFFFF.
        const auto missing = [dc](const std::wstring& text) {
            std::vector<WORD> glyphs(text.size());
            GetGlyphIndicesW(dc, text.c_str(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
            return std::count(glyphs.begin(), glyphs.end(), WORD(0xFFFF));
        };
        // DrawableText swaps a character only if the font lacks it and a look-alike is known;
        // otherwise the text comes back unchanged.
        struct Case {
            const wchar_t* label;
            const wchar_t* drawn;
        } cases[] = {
            {L"r\u03b8>x", L"r\u04e9>x"},          // theta: the barred o
            {L" \u221a\u203e ", L" \u221a\u02c9 "},  // the root's overline: the modifier letter macron
            {L"\u00b3\u221a\u203e", L"\u00b3\u221a\u02c9"},
            {L"u\u25e6", L"u\u00b0"},              // the white bullet: the degree sign
            {L" %\u2206 ", L" %\u2206 "},          // glyphs the font has stay
            {L"\u00d7", L"\u00d7"},
            {L"\u4e00", L"\u4e00"},                // no look-alike: left as it is
            {L"", L""},
        };
        for (const Case& c : cases) EXPECT_EQ(std::wstring(c.drawn), DrawableText(dc, c.label)) << weight;
        // Every label of every key group.
        for (int group = 0; group < 16; ++group)
            for (int code = 0; code < 100; ++code) {
                // The loops run over more groups and codes than have labels; KeyLabel returns 0
                // for the others and they are skipped.
                wchar_t label[20] = {}, second[4] = {};
                if (!KeyLabel(group, code, label, 20, second, 4)) continue;
                EXPECT_EQ(0, missing(DrawableText(dc, label))) << weight << " " << group << "/" << code;
                EXPECT_EQ(0, missing(DrawableText(dc, second))) << weight << " " << group << "/" << code;
            }
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

TEST_F(SkinButtonTest, LabelsWiderThanTheirKeyAreDrawnSmallerInsideIt)
{
    // The narrow widths force a smaller label, while "Exp" at 60 pixels is the roomy case for
    // comparison.
    const struct Case {
        const wchar_t* name;  // "Exp": a three-letter label; "Pow": a label with its raised part; "One": a digit
        int width;
    } cases[] = {{L"Exp", 16}, {L"Ans", 18}, {L"Pow", 12}, {L"One", 8}, {L"Exp", 60}};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 60);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Blue occurs in neither colour set of the button file, so any other colour outside the key
    // was drawn by the key.
    const COLORREF canvas = RGB(0, 0, 255);
    for (const Case& c : cases) {
        // The bitmap is reused, so each case starts from a freshly filled canvas.
        RECT all = {0, 0, 100, 60};
        HBRUSH brush = CreateSolidBrush(canvas);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        const RECT place = {40, 10, 40 + c.width, 50};
        SkinButton key;
        ASSERT_EQ(1, key.Create(place, c.name, window_, window_, WM_USER + 1, 0, 0));
        key.Draw(dc, all, 1);
        int outside = 0, inside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                const POINT p = {x, y};
                const COLORREF pixel = GetPixel(dc, x, y);
                // PtInRect leaves out the right and bottom edges, as GDI does: a key 16 wide owns
                // columns 40 to 55. Inside, one pixel of the exact text colour is enough to show
                // that the label was not dropped.
                if (!PtInRect(&place, p)) outside += pixel != canvas;
                else inside += pixel == key.TextColor();
            }
        const std::string what(c.name, c.name + wcslen(c.name));
        EXPECT_EQ(0, outside) << what << " in " << c.width << " pixels: pixels drawn beside the key";
        EXPECT_GT(inside, 0) << what << " in " << c.width << " pixels: the label is drawn";
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
