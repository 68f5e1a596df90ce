// The calculator's stored settings: read at start, handed to the core and the screens, written at exit.
#pragma once

#include "RegistryStore.h"

#include <windows.h>

#include <cstdint>
#include <string>

class CalculatorCore;

// Values live in one subkey per group under the root key. A missing value, a number outside its
// stated range or a text longer than its capacity takes its default; nothing is reported.
class Settings {
public:
    static constexpr int kMenuSize = 20;
    static constexpr int kSavedMenuItems = 9;
    static constexpr int kCustomGroups = 3;
    static constexpr int kCustomButtons = 40;
    static constexpr int kTextCapacity = 256;
    static constexpr int kNameCapacity = 20;

    // Default-group bits of ApplyDefaults.
    enum DefaultBit : uint32_t {
        kSkinFile = 0x1, kRegional = 0x2, kRegionalCurrency = 0x4, kClearType = 0x10,
        kSelectedWindow = 0x40, kNumberOfWindows = 0x80, kMenuItems = 0x100, kDownloadDate = 0x200,
        kAutoDownload = 0x400, kCurrencyFrom = 0x800, kCurrencyTo = 0x1000, kCurrencyFromSelect = 0x2000,
        kUnitSection = 0x4000, kUnitFrom = 0x8000, kUnitTo = 0x10000, kUnitFromSelect = 0x20000,
        kPlaySounds = 0x40000, kScrolling = 0x80000, kMemories = 0x100000, kTipPercentage = 0x200000,
        kTipPeople = 0x400000, kTvm = 0x800000, kRegressionMode = 0x1000000, kGraphPoints = 0x2000000,
        kGraphAccuracy = 0x4000000, kSkinGraph = 0x8000000, kButtonLayout = 0x10000000
    };

    explicit Settings(const wchar_t* rootKey = L"SOFTWARE\\Zantrel\\Abacor");

    // Screen size in design pixels; decides the menu size and button layout defaults (240 x 320).
    void SetScreenSize(int width, int height);

    void Load(CalculatorCore& core);
    void Save(const CalculatorCore& core);
    void ApplyDefaults(uint32_t mask);
    void LoadCustomGroups();
    void SaveCustomGroups();
    void SetDefaultCustomGroups();

    static const wchar_t* DefaultDownloadAddress() { return L"http://www.zantrel.example/currency.ini"; }

    std::wstring skinFile;
    uint32_t regionalSettings;
    uint32_t regionalCurrency;
    uint32_t playSounds;
    uint32_t selectedWindow;
    uint32_t menu[kMenuSize];
    uint32_t numberOfWindows;
    SYSTEMTIME downloadDate;
    uint32_t autoDownload;
    uint32_t currencyTo;
    uint32_t currencyFrom;
    uint32_t currencyFromSelect;
    std::wstring downloadAddress;
    uint32_t unitTo;
    uint32_t unitFrom;
    uint32_t unitSection;
    uint32_t unitFromSelect;
    uint32_t tipPercentage;
    uint32_t tipPeople;
    uint32_t clearType;
    uint32_t tvmBegin;
    uint32_t graphPoints;
    uint32_t graphAccuracy;
    uint32_t regressionMode;
    uint32_t skinGraph;
    uint32_t buttonLayout;
    uint32_t customButtonCount[kCustomGroups];
    std::wstring customNames[kCustomGroups][kCustomButtons];
    uint32_t scrolling;

private:
    std::wstring Key(const wchar_t* group) const;
    // 1 with *value set when the stored number exists and lies in min..max.
    int ReadNumber(const wchar_t* group, const wchar_t* name, uint32_t min, uint32_t max, uint32_t* value);
    int ReadText(const std::wstring& key, const wchar_t* name, int capacity, std::wstring* text);
    void WriteNumber(const wchar_t* group, const wchar_t* name, uint32_t value);
    void WriteText(const std::wstring& key, const wchar_t* name, const std::wstring& text);
    void LoadMenu();
    void LoadDownloadDate();
    void LoadCalculator(CalculatorCore& core);
    void SaveCalculator(const CalculatorCore& core);

    std::wstring root_;
    int screenWidth_;
    int screenHeight_;
    RegistryStore registry_;
};

Settings* GetSettings();
void DestroySettings();
