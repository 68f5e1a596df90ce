// Every text and the wizard's template exist in the four languages, with the same placeholders; the
// pictures have the sizes and depth the wizard draws them at.
#include "resources/SetupIds.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Looks up the strings, dialog templates and bitmaps linked into the test program itself, which
// the null module handle selects. StringIn fetches a text in one language, Placeholders reduces it
// to its set of marks from %1 to %9, and the first test compares these sets across the languages.
// English must stay first in this list, because entry 0 is the reference for that comparison.
const struct {
    const char* name;
    LANGID language;
} kLanguages[] = {
    {"English", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
    {"German", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)},
    {"French", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)},
    {"Spanish", MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN)},
};

// A new string id is checked only once it is added here.
const UINT kStrings[] = {IDS_TITLE, IDS_INI_DAYSTRIP, IDS_INSTALL_FAILED, IDS_WELCOME, IDS_DESCRIPTION_FIRST,
                         IDS_DESCRIPTION_FIRST + 1, IDS_DESCRIPTION_FIRST + 2, IDS_CHOICE, IDS_FINISH, IDS_COMPLETE,
                         IDS_NAME_FIRST, IDS_NAME_FIRST + 1, IDS_NAME_FIRST + 2, IDS_INI_FERROVANE, IDS_INI_ABACOR,
                         IDS_INI_CARDWRIGHT, IDS_UNINSTALL_PREVIOUS, IDS_ENTRY_NOT_WRITTEN,
                         IDS_UNINSTALLER_NOT_COPIED, IDS_UNINSTALLER_NOT_STARTED, IDS_INI_MISSING};

// The string of one language: string tables are blocks of 16 counted strings.
std::wstring StringIn(LANGID language, UINT id)
{
    // Id 30 lies in block 30 / 16 + 1 = 2, at position 30 % 16 = 14.
    HRSRC block = FindResourceExW(nullptr, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!block) return std::wstring();
    const WORD* p = static_cast<const WORD*>(LockResource(LoadResource(nullptr, block)));
    // Each string is a length word followed by that many characters without a terminator; an
    // unused id has length 0. So a step skips *p + 1 words, and an absent text comes back empty.
    for (UINT i = 0; i < id % 16; ++i) p += *p + 1;
    return std::wstring(reinterpret_cast<const wchar_t*>(p + 1), *p);
}

// Returns a set, so a translation may reorder or repeat its placeholders.
std::set<std::wstring> Placeholders(const std::wstring& text)
{
    std::set<std::wstring> found;
    // Written as i + 1 < size, the bound also holds for an empty text, where size - 1 would wrap
    // around.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == L'%' && text[i + 1] >= L'1' && text[i + 1] <= L'9') found.insert(text.substr(i, 2));
    return found;
}

TEST(SetupResources, EveryTextInEveryLanguageWithTheSamePlaceholders)
{
    for (UINT id : kStrings) {
        std::wstring english = StringIn(kLanguages[0].language, id);
        for (const auto& l : kLanguages) {
            std::wstring text = StringIn(l.language, id);
            EXPECT_FALSE(text.empty()) << l.name << " string " << id;
            EXPECT_EQ(Placeholders(text), Placeholders(english)) << l.name << " string " << id;
        }
    }
}

TEST(SetupResources, WizardTemplateInEveryLanguage)
{
    for (const auto& l : kLanguages)
        EXPECT_TRUE(FindResourceExW(nullptr, RT_DIALOG, MAKEINTRESOURCEW(IDD_WIZARD), l.language)) << l.name;
}

TEST(SetupResources, PicturesHaveTheirSizesAtEightBits)
{
    const struct {
        UINT id;
        LONG width, height;
    } pictures[] = {{IDB_HEADER, 533, 94}, {IDB_FERROVANE, 240, 320}, {IDB_ABACOR, 240, 320}, {IDB_CARDWRIGHT, 240, 320}};
    for (const auto& p : pictures) {
        // LR_CREATEDIBSECTION keeps the bitmap's own colour depth; without it the picture would be
        // converted to the display's and the depth check would say nothing about the resource.
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(p.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_TRUE(bitmap) << p.id;
        DIBSECTION dib{};
        GetObjectW(bitmap, sizeof dib, &dib);
        EXPECT_EQ(dib.dsBm.bmWidth, p.width) << p.id;
        EXPECT_EQ(dib.dsBm.bmHeight, p.height) << p.id;
        EXPECT_EQ(dib.dsBm.bmBitsPixel, 8) << p.id;
        if (p.id == IDB_HEADER) {
            // Drawn with this colour transparent: the corners show the dialog through.
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, bitmap);
            EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 255));
            EXPECT_EQ(GetPixel(dc, 532, 93), RGB(255, 0, 255));
            // A bitmap still selected into a device context cannot be deleted, so the old one goes
            // back first.
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        DeleteObject(bitmap);
    }
}

} // namespace
