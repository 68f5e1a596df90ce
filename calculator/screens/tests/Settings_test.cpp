// The calculator settings under a throw-away key of the test device: defaults, round trips and
// stored values that cannot be taken.
#include "Settings.h"

#include "CalculatorCore.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

// A key apart from the calculator's own, because the tests delete it with everything below it.
const wchar_t kRoot[] = L"SOFTWARE\\Zantrel\\AbacorSettingsTest";

// Each settings group is a subkey, so "Menu" gives the root's path followed by "\Menu".
std::wstring Key(const wchar_t* group)
{
    return std::wstring(kRoot) + L"\\" + group;
}

// Writes past the Settings class, so a test can store types, sizes and numbers that Save would not
// produce. The assertion leaves only this helper when it fails; the calling test goes on.
void StoreRaw(const wchar_t* group, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Key(group).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void StoreNumber(const wchar_t* group, const wchar_t* name, DWORD value)
{
    StoreRaw(group, name, REG_DWORD, &value, sizeof value);
}

void StoreText(const wchar_t* group, const wchar_t* name, const std::wstring& text)
{
    // The size is in bytes and includes the terminator, so a text of 255 characters takes 512
    // bytes.
    StoreRaw(group, name, REG_SZ, text.c_str(), DWORD((text.size() + 1) * 2));
}

// Both steps are checked, so a test that means to remove a value fails when the value was never
// stored, instead of passing for the wrong reason.
void Remove(const wchar_t* group, const wchar_t* name)
{
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, Key(group).c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, name), ERROR_SUCCESS);
    RegCloseKey(key);
}

DWORD RawNumber(const wchar_t* group, const wchar_t* name)
{
    // This stays in place when the value is missing or not a DWORD, and since it equals none of
    // the expected numbers the comparison then fails.
    DWORD value = 0xDEADBEEF, size = sizeof value;
    RegGetValueW(HKEY_CURRENT_USER, Key(group).c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

std::wstring RawText(const wchar_t* group, const wchar_t* name)
{
    // Zero-filled, so a missing value reads as an empty text; there is room for 299 characters and
    // the terminator.
    wchar_t text[300] = {};
    DWORD size = sizeof text;
    RegGetValueW(HKEY_CURRENT_USER, Key(group).c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size);
    return text;
}

std::wstring Memory(const CalculatorCore& core, int index)
{
    // One character more than the longest memory text, for the terminator.
    wchar_t text[CalculatorCore::kMemoryLength + 1] = {};
    core.GetMemoryText(index, text);
    return text;
}

// Gives each test an empty key. It is deleted before the test as well as after it, so values left
// by a run that broke off cannot reach the next one. The core stays null until a test calls
// Reload.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }

    // A fresh settings object and core loaded from the test key. The core shares process-wide
    // helpers with any other core, so only one exists at a time.
    void Reload()
    {
        loaded = Settings(kRoot);
        // Frees the old core first. reset(new CalculatorCore) alone would build the new one while
        // the old one still exists.
        core.reset();
        core.reset(new CalculatorCore);
        // One call fills both: the window and page settings go into loaded, the calculator's modes
        // and memories into the core.
        loaded.Load(*core);
    }

    Settings loaded{kRoot};
    std::unique_ptr<CalculatorCore> core;
};

TEST_F(SettingsTest, FreshKeyGivesTheDefaults)
{
    // SetUp has deleted the key, so Load finds nothing at all and every value has to come from the
    // defaults.
    Reload();
    EXPECT_EQ(core->GetEntryMode(), 1);
    EXPECT_EQ(core->GetNumberBase(), 10);
    EXPECT_EQ(core->GetNotation(), 0);
    EXPECT_EQ(core->GetStackSize(), 4);
    EXPECT_EQ(core->GetRepeatedEquals(), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Memory(*core, i), L"") << i;

    // Pairs of the loaded value and the one expected. A failure names only the row, counted from 0
    // across the pairs, so row 6 is numberOfWindows.
    const std::pair<uint32_t, uint32_t> kNumbers[] = {
        {loaded.regionalSettings, 0}, {loaded.regionalCurrency, 1}, {loaded.clearType, 1},
        {loaded.playSounds, 1},       {loaded.scrolling, 0},        {loaded.selectedWindow, 0},
        {loaded.numberOfWindows, 9},  {loaded.downloadDate.wDay, 11}, {loaded.downloadDate.wMonth, 7},
        {loaded.downloadDate.wYear, 2006}, {loaded.autoDownload, 1}, {loaded.currencyFrom, 0},
        {loaded.currencyTo, 1},       {loaded.currencyFromSelect, 1}, {loaded.unitSection, 0},
        {loaded.unitFrom, 0},         {loaded.unitTo, 1},           {loaded.unitFromSelect, 1},
        {loaded.tipPercentage, 15},   {loaded.tipPeople, 2},        {loaded.tvmBegin, 0},
        {loaded.regressionMode, 0},   {loaded.graphPoints, 0},      {loaded.graphAccuracy, 0},
        {loaded.skinGraph, 0},        {loaded.buttonLayout, 0},     {loaded.customButtonCount[0], 24},
        {loaded.customButtonCount[1], 20}, {loaded.customButtonCount[2], 40}};
    for (size_t i = 0; i < sizeof kNumbers / sizeof kNumbers[0]; ++i)
        EXPECT_EQ(kNumbers[i].first, kNumbers[i].second) << "row " << i;

    // Nine entries, as many as the default numberOfWindows.
    const uint32_t kMenu[] = {6, 2, 1, 7, 8, 0, 13, 12, 3};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(loaded.menu[i], kMenu[i]) << i;
    EXPECT_EQ(loaded.skinFile, L"default.ini");
    EXPECT_EQ(loaded.downloadAddress, L"http://www.zantrel.example/currency.ini");

    // Samples from all three groups, some beyond the number of buttons in use: group 0 uses 24,
    // yet buttons 24 and 39 have names too. A larger count therefore finds its names ready.
    const struct {
        int group, button;
        const wchar_t* name;
    } kNames[] = {{0, 0, L"Copy"},        {0, 23, L"Faraday"},      {0, 24, L"MassNeutron"},
                  {0, 39, L"nCr"},        {1, 0, L"A"},             {1, 19, L"ClearEquation"},
                  {1, 28, L"DRG>"},       {1, 39, L"eToTheX"},      {2, 0, L"MemoryClear"},
                  {2, 11, L"XCubed"},     {2, 19, L"Factorial"},    {2, 38, L"10ToTheX"}};
    for (const auto& n : kNames)
        EXPECT_EQ(loaded.customNames[n.group][n.button], n.name) << n.group << "/" << n.button;
}

TEST_F(SettingsTest, ScreenShapeDecidesMenuSizeAndButtonLayout)
{
    // Taller than wide gives nine windows, the other shapes seven. The layout depends on more than
    // the shape: 320x240 gets 3, while 640x480 keeps 0.
    const struct {
        int width, height;
        uint32_t windows, layout;
    } kScreens[] = {{240, 320, 9, 0}, {320, 240, 7, 3}, {240, 240, 7, 3}, {480, 640, 9, 0}, {640, 480, 7, 0}};
    for (const auto& s : kScreens) {
        Settings settings(kRoot);
        // Has to come before Load, which picks its defaults by the screen size.
        settings.SetScreenSize(s.width, s.height);
        // Lives for one round only, so no two cores exist at once; the fixture's own is never made
        // in this test.
        CalculatorCore fresh;
        settings.Load(fresh);
        EXPECT_EQ(settings.numberOfWindows, s.windows) << s.width << "x" << s.height;
        EXPECT_EQ(settings.buttonLayout, s.layout) << s.width << "x" << s.height;
    }
}

TEST_F(SettingsTest, EveryValueSurvivesARoundTrip)
{
    // Every value set below differs from its default, so one that is not saved or not loaded shows
    // up as the default in the comparison.
    Settings saved(kRoot);
    saved.skinFile = L"Blue.ini";
    saved.regionalSettings = 1;
    saved.regionalCurrency = 0;
    saved.clearType = 0;
    saved.playSounds = 0;
    saved.scrolling = 2;
    saved.selectedWindow = 4;
    saved.numberOfWindows = 8;
    // Gives 20, 19, 18 and so on, so an entry stored under the wrong number is noticed.
    for (int i = 0; i < Settings::kMenuSize; ++i)
        saved.menu[i] = uint32_t(20 - i);
    saved.downloadDate.wDay = 29;
    saved.downloadDate.wMonth = 2;
    saved.downloadDate.wYear = 2024;
    saved.autoDownload = 0;
    saved.currencyFrom = 17;
    saved.currencyTo = 42;
    saved.currencyFromSelect = 0;
    saved.downloadAddress = L"http://rates.example/currency.ini";
    saved.unitSection = 5;
    saved.unitFrom = 3;
    saved.unitTo = 9;
    saved.unitFromSelect = 0;
    saved.tipPercentage = 22;
    saved.tipPeople = 7;
    saved.tvmBegin = 1;
    saved.regressionMode = 5;
    saved.graphPoints = 1;
    saved.graphAccuracy = 2;
    saved.skinGraph = 1;
    saved.buttonLayout = 2;
    // Names are unique over all groups: group 2, button 39 is "Key239". The counts 10, 11 and 12
    // tell the groups apart in the same way.
    for (int g = 0; g < Settings::kCustomGroups; ++g) {
        saved.customButtonCount[g] = uint32_t(10 + g);
        for (int b = 0; b < Settings::kCustomButtons; ++b)
            saved.customNames[g][b] = L"Key" + std::to_wstring(g * 100 + b);
    }
    // Covers an empty memory, a long number with an exponent and a text that is no number; memory
    // is stored as text and has to come back unchanged.
    const wchar_t* const kMemories[] = {L"1", L"-2.5", L"", L"1.23456789012346e-300", L"syntax error"};
    {
        // The inner block destroys this core before Reload makes its own.
        CalculatorCore savedCore;
        savedCore.SetNumberBase(16);
        savedCore.SetNotation(3);
        savedCore.SetRepeatedEquals(0);
        savedCore.SetEntryMode(4);
        savedCore.SetStackSize(12);
        for (int i = 0; i < 5; ++i)
            savedCore.SetMemoryText(i, kMemories[i]);
        saved.Save(savedCore);
    }

    // What reached the registry, read without the settings class.
    EXPECT_EQ(RawNumber(L"Calculator", L"CalcBase"), 16u);
    EXPECT_EQ(RawNumber(L"Calculator", L"StackSize"), 12u);
    // 20 - 8 = 12. The entry lies past the eight windows in use, so Save writes more of the menu
    // than the count asks for.
    EXPECT_EQ(RawNumber(L"Menu", L"MenuItem8"), 12u);
    // Memories are counted from 0 in the core and from 1 in the registry, so index 3 is "Memory4".
    EXPECT_EQ(RawText(L"Memory", L"Memory4"), L"1.23456789012346e-300");
    EXPECT_EQ(RawText(L"Custom2", L"39"), L"Key239");
    EXPECT_EQ(RawText(L"General", L"IniFile"), L"Blue.ini");

    Reload();
    EXPECT_EQ(core->GetNumberBase(), 16);
    EXPECT_EQ(core->GetNotation(), 3);
    EXPECT_EQ(core->GetRepeatedEquals(), 0);
    EXPECT_EQ(core->GetEntryMode(), 4);
    EXPECT_EQ(core->GetStackSize(), 12);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Memory(*core, i), kMemories[i]) << i;

    // The same rows as in the defaults test, now with the saved values.
    const std::pair<uint32_t, uint32_t> kNumbers[] = {
        {loaded.regionalSettings, 1}, {loaded.regionalCurrency, 0}, {loaded.clearType, 0},
        {loaded.playSounds, 0},       {loaded.scrolling, 2},        {loaded.selectedWindow, 4},
        {loaded.numberOfWindows, 8},  {loaded.downloadDate.wDay, 29}, {loaded.downloadDate.wMonth, 2},
        {loaded.downloadDate.wYear, 2024}, {loaded.autoDownload, 0}, {loaded.currencyFrom, 17},
        {loaded.currencyTo, 42},      {loaded.currencyFromSelect, 0}, {loaded.unitSection, 5},
        {loaded.unitFrom, 3},         {loaded.unitTo, 9},           {loaded.unitFromSelect, 0},
        {loaded.tipPercentage, 22},   {loaded.tipPeople, 7},        {loaded.tvmBegin, 1},
        {loaded.regressionMode, 5},   {loaded.graphPoints, 1},      {loaded.graphAccuracy, 2},
        {loaded.skinGraph, 1},        {loaded.buttonLayout, 2},     {loaded.customButtonCount[0], 10},
        {loaded.customButtonCount[1], 11}, {loaded.customButtonCount[2], 12}};
    for (size_t i = 0; i < sizeof kNumbers / sizeof kNumbers[0]; ++i)
        EXPECT_EQ(kNumbers[i].first, kNumbers[i].second) << "row " << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(loaded.menu[i], uint32_t(20 - i)) << i;  // NumberOfWindows 8 entries are read
    EXPECT_EQ(loaded.skinFile, L"Blue.ini");
    EXPECT_EQ(loaded.downloadAddress, L"http://rates.example/currency.ini");
    for (int g = 0; g < Settings::kCustomGroups; ++g)
        for (int b = 0; b < Settings::kCustomButtons; ++b)
            EXPECT_EQ(loaded.customNames[g][b], L"Key" + std::to_wstring(g * 100 + b));
}

TEST_F(SettingsTest, MemoryKeepsItsDecimalTextAcrossBases)
{
    {
        // Ends with its block, before Reload makes the next core.
        CalculatorCore before;
        before.SetNumberBase(16);
        // The text is decimal although the base is already 16, and it is stored like that.
        before.SetMemoryText(0, L"255");
        Settings(kRoot).Save(before);
    }
    Reload();
    EXPECT_EQ(core->GetNumberBase(), 16);
    EXPECT_EQ(Memory(*core, 0), L"255");
    wchar_t shown[CalculatorCore::kTextSize] = {};
    // Reading the memory for display turns it into the current base: 255 = 15 * 16 + 15, shown as
    // FF.
    ASSERT_EQ(core->ReadMemory(0, shown), 1);
    EXPECT_STREQ(shown, L"FF");
}

TEST_F(SettingsTest, OutOfRangeValuesTakeTheirDefaults)
{
    // Numbers of the right type that are too small or too large, with both ends covered for some
    // names, such as CalcBase 1 and 37. SelectedWindow 9 is one past the nine default windows,
    // counted from 0. The year 70000 does not fit the 16 bits of wYear and would turn into 4464 if
    // it were cut. Names have to match those that Load reads: an unread name leaves the defaults
    // too, and its row would test nothing.
    const struct {
        const wchar_t* group;
        const wchar_t* name;
        DWORD stored;
    } kCases[] = {{L"Calculator", L"CalcBase", 1},      {L"Calculator", L"CalcBase", 37},
                  {L"Calculator", L"Notation", 4},      {L"Calculator", L"CalcMode", 5},
                  {L"Calculator", L"CalcMode", 0xFFFFFFFF}, {L"Calculator", L"StackSize", 2},
                  {L"Calculator", L"StackSize", 21},    {L"General", L"Scrolling", 4},
                  {L"Menu", L"SelectedWindow", 9},      {L"Menu", L"NumberOfWindows", 0},
                  {L"Menu", L"NumberOfWindows", 21},    {L"Currency", L"Download_Day", 32},
                  {L"Currency", L"Download_Month", 13}, {L"Currency", L"Download_Year", 70000},
                  {L"Advanced", L"RegressionMode", 6},  {L"Advanced", L"GraphAcuracy", 3},
                  {L"Advanced", L"ButtonLayout", 4},    {L"Custom1", L"NumberOfButtons", 41},
                  {L"Custom1", L"NumberOfButtons", 0}};
    for (const auto& c : kCases) {
        // Each round starts from an empty key, so exactly one bad value is stored at a time.
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
        StoreNumber(c.group, c.name, c.stored);
        Reload();
        const std::wstring what = std::wstring(c.name) + L"=" + std::to_wstring(c.stored);
        // Every round checks the whole set and not just the value concerned, so a bad number must
        // not disturb its neighbours either.
        EXPECT_EQ(core->GetNumberBase(), 10) << what;
        EXPECT_EQ(core->GetNotation(), 0) << what;
        EXPECT_EQ(core->GetEntryMode(), 1) << what;
        EXPECT_EQ(core->GetStackSize(), 4) << what;
        EXPECT_EQ(loaded.scrolling, 0u) << what;
        EXPECT_EQ(loaded.selectedWindow, 0u) << what;
        EXPECT_EQ(loaded.numberOfWindows, 9u) << what;
        // The last of the nine default entries; it shows that the menu was filled to its end.
        EXPECT_EQ(loaded.menu[8], 3u) << what;
        EXPECT_EQ(loaded.downloadDate.wDay, 11) << what;
        EXPECT_EQ(loaded.downloadDate.wMonth, 7) << what;
        EXPECT_EQ(loaded.downloadDate.wYear, 2006) << what;
        EXPECT_EQ(loaded.regressionMode, 0u) << what;
        EXPECT_EQ(loaded.graphAccuracy, 0u) << what;
        EXPECT_EQ(loaded.buttonLayout, 0u) << what;
        EXPECT_EQ(loaded.customButtonCount[1], 20u) << what;
    }
}

TEST_F(SettingsTest, WronglyTypedValuesCountAsMissing)
{
    // 16 is a base that the round trip accepts, so only the type can be the reason for refusing
    // it. The same goes for the stack size 12, here stored as text.
    const DWORD64 wide = 16;
    StoreRaw(L"Calculator", L"CalcBase", REG_QWORD, &wide, sizeof wide);
    StoreText(L"Calculator", L"StackSize", L"12");
    StoreText(L"TipCalc", L"Percentage", L"20");
    StoreNumber(L"Memory", L"Memory1", 7);  // two characters without a terminator are still read
    // One character too long for the skin's file name; the memory text in the next line is one
    // over its limit as well. Both count as missing and are not cut short.
    StoreText(L"General", L"IniFile", std::wstring(256, L'x'));
    StoreText(L"Memory", L"Memory2", std::wstring(CalculatorCore::kMemoryLength + 1, L'9'));
    StoreText(L"Custom0", L"NumberOfButtons", L"24");
    Reload();
    EXPECT_EQ(core->GetNumberBase(), 10);
    EXPECT_EQ(core->GetStackSize(), 4);
    EXPECT_EQ(loaded.tipPercentage, 15u);
    EXPECT_EQ(loaded.skinFile, L"default.ini");
    // Index 1 is the value "Memory2", the one that was too long.
    EXPECT_EQ(Memory(*core, 1), L"");
    EXPECT_EQ(loaded.customNames[0][0], L"Copy");

    // The longest texts that still fit, 255 characters and kMemoryLength. Together with the part
    // above they fix the limits exactly.
    StoreText(L"General", L"IniFile", std::wstring(255, L'x'));
    StoreText(L"Memory", L"Memory2", std::wstring(CalculatorCore::kMemoryLength, L'9'));
    Reload();
    EXPECT_EQ(loaded.skinFile, std::wstring(255, L'x'));
    EXPECT_EQ(Memory(*core, 1), std::wstring(CalculatorCore::kMemoryLength, L'9'));
}

TEST_F(SettingsTest, MissingPiecesResetTheirWholeGroup)
{
    Settings saved(kRoot);
    // All bits set selects every group of defaults, which gives a complete and valid starting
    // point for the changes below.
    saved.ApplyDefaults(0xFFFFFFFF);
    saved.SetDefaultCustomGroups();
    // Valid entries that differ from the default menu, so a menu that was not reset would be
    // noticed.
    for (int i = 0; i < Settings::kMenuSize; ++i)
        saved.menu[i] = 1;
    // Changed in groups 0 and 2, while the value removed later belongs to group 1.
    saved.customNames[0][0] = L"Sin";
    saved.customNames[2][5] = L"Cos";
    saved.downloadDate.wDay = 5;
    saved.downloadDate.wYear = 2010;
    {
        // Held in a block of its own, so it is gone when Reload makes its core.
        CalculatorCore fresh;
        saved.Save(fresh);
    }

    // Takes one value out of the menu, the custom buttons and the download date; everything else
    // stays as saved.
    Remove(L"Menu", L"MenuItem3");
    Remove(L"Custom1", L"17");
    Remove(L"Currency", L"Download_Month");
    Reload();
    // A single missing entry brings back the whole default menu, not just entry 3.
    const uint32_t kMenu[] = {6, 2, 1, 7, 8, 0, 13, 12, 3};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(loaded.menu[i], kMenu[i]) << i;
    // The gap in Custom1 resets the names of all three custom groups, so "Sin" and "Cos" are gone
    // as well.
    EXPECT_EQ(loaded.customNames[0][0], L"Copy");
    EXPECT_EQ(loaded.customNames[2][5], L"MemoryStore");
    EXPECT_EQ(loaded.customNames[1][17], L"Percentage");
    // Day 5 is read, the missing month resets all three, then year 2010 is read.
    EXPECT_EQ(loaded.downloadDate.wDay, 11);
    EXPECT_EQ(loaded.downloadDate.wMonth, 7);
    EXPECT_EQ(loaded.downloadDate.wYear, 2010);
}

// ApplyDefaults takes a set of bits, one for each group of values to reset. The test works on the
// object in memory alone, without Load or Save.
TEST_F(SettingsTest, ApplyDefaultsTouchesOnlyTheGivenGroups)
{
    Settings s(kRoot);
    s.selectedWindow = 5;
    s.tipPercentage = 30;
    s.tipPeople = 9;
    s.skinFile = L"Blue.ini";
    // Only this bit is given, so the tip percentage and the skin keep their changed values.
    s.ApplyDefaults(Settings::kSelectedWindow);
    EXPECT_EQ(s.selectedWindow, 0u);
    EXPECT_EQ(s.tipPercentage, 30u);
    EXPECT_EQ(s.skinFile, L"Blue.ini");
    // Bits can be joined in one call. The number of people has a bit apart from the percentage, so
    // 9 stays while 30 goes back to 15.
    s.ApplyDefaults(Settings::kTipPercentage | Settings::kSkinFile);
    EXPECT_EQ(s.tipPercentage, 15u);
    EXPECT_EQ(s.tipPeople, 9u);
    EXPECT_EQ(s.skinFile, L"default.ini");
}

}  // namespace
