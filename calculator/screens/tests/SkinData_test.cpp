// The shipped skins and layouts: every key a layout or a default custom group names exists in both button files,
// within the INI reader's limits; the display's base names.
#include "DisplayWindow.h"
#include "IniDocument.h"
#include "KeypadPanel.h"
#include "Settings.h"
#include "SkinButton.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads the shipped skin and layout files from the source folder through the INI reader and checks
// that the names in them resolve. DataFolder supplies the device path to which two of the tests
// append skin and layout names. One test goes from the default custom groups and the layout groups
// to the sections of each skin's Button.ini; another follows the Display section's button keys the
// same way. The test of base names needs no files.
std::wstring DataFolder()
{
    const char* source = FV_CALCULATOR_DATA;  // the source folder, as a host path
    wchar_t wide[512] = {};
    MultiByteToWideChar(CP_UTF8, 0, source, -1, wide, 512);
    std::wstring path = std::wstring(L"Z:") + wide;
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path + L"\\";
}

} // namespace

TEST(SkinData, EveryNamedKeyExistsInBothSkinsWithinTheReaderLimits)
{
    GetStringUtil();
    const std::wstring data = DataFolder();
    Settings defaults;
    defaults.ApplyDefaults(0xFFFFFFFF);
    defaults.SetDefaultCustomGroups();
    for (const wchar_t* skin : {L"default", L"Slate"}) {
        IniDocument buttons;
        ASSERT_EQ(1, buttons.Load((data + L"Skins\\" + skin + L"\\Button.ini").c_str())) << skin;
        EXPECT_LT(buttons.SectionCount(), IniDocument::kMaxSections) << "room left: the last section was read";
        // FindSection gives an index, so 0 is a hit and only a negative result means missing.
        auto exists = [&](const std::wstring& name) { return buttons.FindSection(name.c_str()) >= 0; };
        for (int g = 0; g < Settings::kCustomGroups; ++g)
            for (int k = 0; k < Settings::kCustomButtons; ++k)
                EXPECT_TRUE(exists(defaults.customNames[g][k])) << "custom " << g << " " << k;
        for (const wchar_t* layout : {L"Normal", L"Scientific", L"RPN", L"Square"}) {
            // The panel below is given only section names, so each layout must be in this shared
            // document before the panel is asked anything.
            IniDocument& ini = LayoutIni();
            ASSERT_EQ(1, ini.Load((data + L"Layouts\\" + layout + L".ini").c_str()));
            int groups = 0;
            // The result is asserted because a missing key would leave the default 0, and the loop
            // would then check Main alone.
            ASSERT_EQ(1, ini.GetInt(L"Init", L"NumberOfGroups", &groups, 0));
            KeypadPanel panel;
            // The bound is inclusive: with NumberOfGroups 3 the sections are Main, 1, 2 and 3.
            for (int g = 0; g <= groups; ++g) {
                const std::wstring section = g == 0 ? L"Main" : std::to_wstring(g);
                const int count = panel.ButtonCount(section.c_str());
                const KeypadGrid grid = GridForCount(count, g == 0);
                EXPECT_EQ(count, grid.columns * grid.rows) << "a grid size the panel knows";
                for (int i = 0; i < count; ++i) {
                    wchar_t key[16];
                    swprintf(key, 16, L"Btn%d", i + 1);
                    // Keys count from 1 and the panel's index from 0, so button 0 is Btn1.
                    EXPECT_TRUE(ini.FindKey(ini.FindSection(section.c_str()), key) >= 0) << i;
                    EXPECT_TRUE(exists(panel.ButtonName(i, section.c_str())));
                }
            }
        }
    }
}

TEST(SkinData, BaseNamesCoverEveryStoredBase)
{
    // Four bases have names of their own; the others become "Base n", even 1, which is named
    // rather than refused.
    struct Case {
        int base;
        const wchar_t* name;
    } cases[] = {{2, L"BIN"}, {8, L"OCT"}, {10, L"Decimal"}, {16, L"HEX"}, {3, L"Base 3"}, {17, L"Base 17"},
                 {36, L"Base 36"}, {1, L"Base 1"}};
    for (const Case& c : cases) EXPECT_EQ(c.name, DisplayWindow::BaseName(c.base)) << c.base;
}

TEST(SkinData, TheCurrencyScreensKeysStandInTheDisplaySection)
{
    const std::wstring data = DataFolder();
    for (const wchar_t* skin : {L"default", L"Slate"}) {
        IniDocument ini, buttons;
        ASSERT_EQ(1, ini.Load((data + L"Skins\\" + skin + L".ini").c_str())) << skin;
        ASSERT_EQ(1, buttons.Load((data + L"Skins\\" + skin + L"\\Button.ini").c_str())) << skin;
        const int display = ini.FindSection(L"Display");
        for (const wchar_t* key : {L"BtnMenu", L"BtnTo", L"BtnFrom", L"BtnUpdate"}) {
            wchar_t name[IniDocument::kMaxTextLength + 1] = {};
            EXPECT_EQ(1, ini.GetString(L"Display", key, name, L"")) << skin << " " << key;
            EXPECT_GE(buttons.FindSection(name), 0) << skin << " " << key << "=" << name;
            // Each button key needs a partner with its place: BtnMenu goes with BtnMenuLocation.
            EXPECT_GE(ini.FindKey(display, (std::wstring(key) + L"Location").c_str()), 0) << skin << " " << key;
        }
        EXPECT_LT(ini.FindSection(L"CurrencyConverter"), 0) << skin << ": no second place for the same keys";
    }
}
