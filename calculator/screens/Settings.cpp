// The calculator's stored settings: read at start, handed to the core and the screens, written at exit.
#include "Settings.h"

#include "CalculatorCore.h"
#include "platform/wince/DeviceInfo.h"

#include <cwchar>
#include <new>

namespace {

const uint32_t kAny = 0xFFFFFFFFu;
const uint32_t kDefaultMenu[Settings::kSavedMenuItems] = {6, 2, 1, 7, 8, 0, 13, 12, 3};
const uint32_t kDefaultButtonCounts[Settings::kCustomGroups] = {24, 20, 40};
const int kMemoryCapacity = int(CalculatorCore::kMemoryLength) + 1;
const int kStoredMemories = 5;

const wchar_t* const kDefaultNames[Settings::kCustomGroups][Settings::kCustomButtons] = {
    {L"Copy", L"Memory2Store", L"Memory3Store", L"Memory4Store", L"Memory5Store", L"SpeedOfLight", L"Paste",
     L"Memory2Recall", L"Memory3Recall", L"Memory4Recall", L"Memory5Recall", L"Pi", L"ChargeElectron",
     L"MassElectron", L"MassProton", L"MassNeutron", L"Mole", L"GravitationalConst", L"Gravity", L"Uo",
     L"PlanksConstant", L"MolarGas", L"Bolzmann", L"Faraday", L"MassNeutron", L"Mole", L"GravitationalConst",
     L"ElectronVolt", L"Alpha", L"Sigma", L"DecToDeg", L"XYToR", L"RThetaToX", L"Random", L"nPr", L"DegToDec",
     L"XYToTheta", L"RThetaToY", L"LastAnswer", L"nCr"},
    {L"A", L"B", L"C", L"BIN", L"OCT", L"D", L"E", L"F", L"DEC", L"HEX", L"MemoryClear", L"BackSpace",
     L"XSquared", L"XToTheY", L"Exp", L"MemoryStore", L"SquareRoot", L"Percentage", L"OneOverX",
     L"ClearEquation", L"Sin", L"Cos", L"Tan", L"DRG", L"Pi", L"SinInverse", L"CosInverse", L"TanInverse",
     L"DRG>", L"XToTheY", L"SinHyp", L"CosHyp", L"TanHyp", L"Log", L"ln", L"SinHypInverse", L"CosHypInverse",
     L"TanHypInverse", L"10ToTheX", L"eToTheX"},
    {L"MemoryClear", L"XSquared", L"XToTheY", L"Exp", L"BackSpace", L"MemoryStore", L"SquareRoot",
     L"OneOverX", L"Percentage", L"ClearEquation", L"XSquared", L"XCubed", L"XToTheY", L"OpenBracket",
     L"CloseBracket", L"SquareRoot", L"CubeRoot", L"Exp", L"OneOverX", L"Factorial", L"Sin", L"Cos", L"Tan",
     L"DRG", L"Pi", L"SinInverse", L"CosInverse", L"TanInverse", L"DRG>", L"XToTheY", L"SinHyp", L"CosHyp",
     L"TanHyp", L"Log", L"ln", L"SinHypInverse", L"CosHypInverse", L"TanHypInverse", L"10ToTheX",
     L"eToTheX"}};

Settings* g_settings = nullptr;

uint32_t PlatformClearType()
{
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    return CeGetVersionEx(&info) && info.dwMajorVersion < 4 ? 0 : 1;
}

std::wstring Numbered(const wchar_t* prefix, int n)
{
    return prefix + std::to_wstring(n);
}

}  // namespace

Settings::Settings(const wchar_t* rootKey)
    : regionalSettings(0), regionalCurrency(0), playSounds(0), selectedWindow(0), menu(),
      numberOfWindows(0), downloadDate(), autoDownload(0), currencyTo(0), currencyFrom(0),
      currencyFromSelect(0), unitTo(0), unitFrom(0), unitSection(0), unitFromSelect(0), tipPercentage(0),
      tipPeople(0), clearType(PlatformClearType()), tvmBegin(0), graphPoints(0), graphAccuracy(0),
      regressionMode(0), skinGraph(0), buttonLayout(0), customButtonCount(), scrolling(0),
      root_(rootKey ? rootKey : L""), screenWidth_(240), screenHeight_(320)
{
    for (uint32_t& count : customButtonCount)
        count = 24;
}

void Settings::SetScreenSize(int width, int height)
{
    screenWidth_ = width;
    screenHeight_ = height;
}

std::wstring Settings::Key(const wchar_t* group) const
{
    return root_ + L"\\" + group;
}

int Settings::ReadNumber(const wchar_t* group, const wchar_t* name, uint32_t min, uint32_t max, uint32_t* value)
{
    uint32_t read = 0;
    if (!registry_.ReadDword(Key(group).c_str(), name, &read) || read < min || read > max)
        return 0;
    *value = read;
    return 1;
}

int Settings::ReadText(const std::wstring& key, const wchar_t* name, int capacity, std::wstring* text)
{
    std::wstring buffer(size_t(capacity), L'\0');
    uint32_t size = uint32_t(capacity);
    if (!registry_.ReadString(key.c_str(), name, &buffer[0], &size))
        return 0;
    *text = buffer.c_str();
    return 1;
}

void Settings::WriteNumber(const wchar_t* group, const wchar_t* name, uint32_t value)
{
    registry_.WriteDword(Key(group).c_str(), name, value);
}

void Settings::WriteText(const std::wstring& key, const wchar_t* name, const std::wstring& text)
{
    registry_.WriteString(key.c_str(), name, text.substr(0, kTextCapacity - 1).c_str());
}

void Settings::ApplyDefaults(uint32_t mask)
{
    bool wide = screenWidth_ >= screenHeight_;
    if (mask & kSkinFile)
        skinFile = L"default.ini";
    if (mask & kRegional)
        regionalSettings = 0;
    if (mask & kRegionalCurrency)
        regionalCurrency = 1;
    if (mask & kClearType)
        clearType = 1;
    if (mask & kSelectedWindow)
        selectedWindow = 0;
    if (mask & kNumberOfWindows)
        numberOfWindows = wide ? 7 : 9;
    if (mask & kMenuItems) {
        for (int i = 0; i < kMenuSize; ++i)
            menu[i] = i < kSavedMenuItems ? kDefaultMenu[i] : 0;
    }
    if (mask & kDownloadDate) {
        downloadDate.wDay = 11;
        downloadDate.wMonth = 7;
        downloadDate.wYear = 2006;
    }
    if (mask & kAutoDownload)
        autoDownload = 1;
    if (mask & kCurrencyFrom)
        currencyFrom = 0;
    if (mask & kCurrencyTo)
        currencyTo = 1;
    if (mask & kCurrencyFromSelect)
        currencyFromSelect = 1;
    if (mask & kUnitSection)
        unitSection = 0;
    if (mask & kUnitFrom)
        unitFrom = 0;
    if (mask & kUnitTo)
        unitTo = 1;
    if (mask & kUnitFromSelect)
        unitFromSelect = 1;
    if (mask & kPlaySounds)
        playSounds = 1;
    if (mask & kScrolling)
        scrolling = 0;
    if (mask & kTipPercentage)
        tipPercentage = 15;
    if (mask & kTipPeople)
        tipPeople = 2;
}

void Settings::Load(CalculatorCore& core)
{
    const wchar_t* general = L"General";
    if (!ReadText(Key(general), L"IniFile", kTextCapacity, &skinFile))
        ApplyDefaults(kSkinFile);
    if (!ReadNumber(general, L"RegionalSettings", 0, kAny, &regionalSettings))
        ApplyDefaults(kRegional);
    if (!ReadNumber(general, L"RegionalCurrency", 0, kAny, &regionalCurrency))
        ApplyDefaults(kRegionalCurrency);
    if (!ReadNumber(general, L"ClearType", 0, kAny, &clearType))
        ApplyDefaults(kClearType);
    if (!ReadNumber(general, L"PlaySounds", 0, kAny, &playSounds))
        ApplyDefaults(kPlaySounds);
    if (!ReadNumber(general, L"Scrolling", 0, 3, &scrolling))
        ApplyDefaults(kScrolling);

    LoadMenu();
    LoadCalculator(core);

    const wchar_t* currency = L"Currency";
    if (!ReadText(Key(currency), L"IniFile", kTextCapacity, &downloadAddress))
        downloadAddress = DefaultDownloadAddress();
    LoadDownloadDate();
    if (!ReadNumber(currency, L"AutoDownload", 0, kAny, &autoDownload))
        ApplyDefaults(kAutoDownload);
    if (!ReadNumber(currency, L"From", 0, kAny, &currencyFrom))
        ApplyDefaults(kCurrencyFrom);
    if (!ReadNumber(currency, L"To", 0, kAny, &currencyTo))
        ApplyDefaults(kCurrencyTo);
    if (!ReadNumber(currency, L"FromSelect", 0, kAny, &currencyFromSelect))
        ApplyDefaults(kCurrencyFromSelect);

    const wchar_t* units = L"Convertor";
    if (!ReadNumber(units, L"Section", 0, kAny, &unitSection))
        ApplyDefaults(kUnitSection);
    if (!ReadNumber(units, L"From", 0, kAny, &unitFrom))
        ApplyDefaults(kUnitFrom);
    if (!ReadNumber(units, L"To", 0, kAny, &unitTo))
        ApplyDefaults(kUnitTo);
    if (!ReadNumber(units, L"FromSelect", 0, kAny, &unitFromSelect))
        ApplyDefaults(kUnitFromSelect);

    if (!ReadNumber(L"TipCalc", L"Percentage", 0, kAny, &tipPercentage))
        ApplyDefaults(kTipPercentage);
    if (!ReadNumber(L"TipCalc", L"NumPeople", 0, kAny, &tipPeople))
        ApplyDefaults(kTipPeople);

    for (int i = 0; i < kStoredMemories; ++i) {
        std::wstring staging;
        if (!ReadText(Key(L"Memory"), Numbered(L"Memory", i + 1).c_str(), kMemoryCapacity, &staging))
            staging.clear();
        core.SetMemoryText(i, staging.c_str());
    }

    const wchar_t* advanced = L"Advanced";
    if (!ReadNumber(advanced, L"TVM", 0, kAny, &tvmBegin))
        tvmBegin = 0;
    if (!ReadNumber(advanced, L"RegressionMode", 0, 5, &regressionMode))
        regressionMode = 0;
    if (!ReadNumber(advanced, L"GraphPoints", 0, kAny, &graphPoints))
        graphPoints = 0;
    if (!ReadNumber(advanced, L"GraphAcuracy", 0, 2, &graphAccuracy))
        graphAccuracy = 0;
    if (!ReadNumber(advanced, L"SkinGraph", 0, kAny, &skinGraph))
        skinGraph = 0;
    if (!ReadNumber(advanced, L"ButtonLayout", 0, 3, &buttonLayout))
        buttonLayout = screenHeight_ == 240 ? 3 : 0;

    LoadCustomGroups();
}

void Settings::LoadMenu()
{
    if (!ReadNumber(L"Menu", L"SelectedWindow", 0, kSavedMenuItems - 1, &selectedWindow))
        ApplyDefaults(kSelectedWindow);
    if (!ReadNumber(L"Menu", L"NumberOfWindows", 1, kSavedMenuItems, &numberOfWindows))
        ApplyDefaults(kNumberOfWindows);
    for (uint32_t i = 0; i < numberOfWindows; ++i) {
        if (!ReadNumber(L"Menu", Numbered(L"MenuItem", int(i)).c_str(), 0, kAny, &menu[i])) {
            ApplyDefaults(kMenuItems);
            break;
        }
    }
}

void Settings::LoadDownloadDate()
{
    struct Part {
        const wchar_t* name;
        uint32_t min, max;
        WORD* field;
    };
    const Part kParts[] = {{L"Download_Day", 1, 31, &downloadDate.wDay},
                           {L"Download_Month", 1, 12, &downloadDate.wMonth},
                           {L"Download_Year", 1601, 30827, &downloadDate.wYear}};
    for (const Part& part : kParts) {
        uint32_t value = 0;
        if (ReadNumber(L"Currency", part.name, part.min, part.max, &value))
            *part.field = WORD(value);
        else
            ApplyDefaults(kDownloadDate);
    }
}

void Settings::LoadCalculator(CalculatorCore& core)
{
    const wchar_t* calculator = L"Calculator";
    uint32_t value = 10;
    ReadNumber(calculator, L"CalcBase", 2, 36, &value);
    core.SetNumberBase(int(value));
    value = 0;
    ReadNumber(calculator, L"Notation", 0, 3, &value);
    core.SetNotation(int(value));
    value = 1;
    ReadNumber(calculator, L"RepeatedEquals", 0, kAny, &value);
    core.SetRepeatedEquals(int(value));
    value = kModeAlgebraic;
    ReadNumber(calculator, L"CalcMode", kModeExpression, kModeRpn, &value);
    core.SetEntryMode(int(value));
    value = 4;
    ReadNumber(calculator, L"StackSize", 3, 20, &value);
    core.SetStackSize(int(value));
}

void Settings::Save(const CalculatorCore& core)
{
    const std::wstring general = Key(L"General");
    WriteText(general, L"IniFile", skinFile);
    WriteNumber(L"General", L"RegionalSettings", regionalSettings);
    WriteNumber(L"General", L"RegionalCurrency", regionalCurrency);
    WriteNumber(L"General", L"ClearType", clearType);
    WriteNumber(L"General", L"PlaySounds", playSounds);
    WriteNumber(L"General", L"Scrolling", scrolling);

    WriteNumber(L"Menu", L"SelectedWindow", selectedWindow);
    WriteNumber(L"Menu", L"NumberOfWindows", numberOfWindows);
    for (int i = 0; i < kSavedMenuItems; ++i)
        WriteNumber(L"Menu", Numbered(L"MenuItem", i).c_str(), menu[i]);

    SaveCalculator(core);

    WriteText(Key(L"Currency"), L"IniFile", downloadAddress);
    WriteNumber(L"Currency", L"Download_Day", downloadDate.wDay);
    WriteNumber(L"Currency", L"Download_Month", downloadDate.wMonth);
    WriteNumber(L"Currency", L"Download_Year", downloadDate.wYear);
    WriteNumber(L"Currency", L"AutoDownload", autoDownload);
    WriteNumber(L"Currency", L"From", currencyFrom);
    WriteNumber(L"Currency", L"To", currencyTo);
    WriteNumber(L"Currency", L"FromSelect", currencyFromSelect);

    WriteNumber(L"Convertor", L"Section", unitSection);
    WriteNumber(L"Convertor", L"From", unitFrom);
    WriteNumber(L"Convertor", L"To", unitTo);
    WriteNumber(L"Convertor", L"FromSelect", unitFromSelect);

    WriteNumber(L"TipCalc", L"Percentage", tipPercentage);
    WriteNumber(L"TipCalc", L"NumPeople", tipPeople);

    const std::wstring memory = Key(L"Memory");
    for (int i = 0; i < kStoredMemories; ++i) {
        wchar_t staging[CalculatorCore::kMemoryLength + 1] = {};
        if (core.GetMemoryText(i, staging))
            WriteText(memory, Numbered(L"Memory", i + 1).c_str(), staging);
    }

    WriteNumber(L"Advanced", L"TVM", tvmBegin);
    WriteNumber(L"Advanced", L"RegressionMode", regressionMode);
    WriteNumber(L"Advanced", L"GraphPoints", graphPoints);
    WriteNumber(L"Advanced", L"GraphAcuracy", graphAccuracy);
    WriteNumber(L"Advanced", L"SkinGraph", skinGraph);
    WriteNumber(L"Advanced", L"ButtonLayout", buttonLayout);

    SaveCustomGroups();
}

void Settings::SaveCalculator(const CalculatorCore& core)
{
    WriteNumber(L"Calculator", L"CalcBase", uint32_t(core.GetNumberBase()));
    WriteNumber(L"Calculator", L"Notation", uint32_t(core.GetNotation()));
    WriteNumber(L"Calculator", L"RepeatedEquals", uint32_t(core.GetRepeatedEquals()));
    WriteNumber(L"Calculator", L"CalcMode", uint32_t(core.GetEntryMode()));
    WriteNumber(L"Calculator", L"StackSize", uint32_t(core.GetStackSize()));
}

void Settings::LoadCustomGroups()
{
    for (int g = 0; g < kCustomGroups; ++g) {
        const std::wstring group = Numbered(L"Custom", g);
        if (!ReadNumber(group.c_str(), L"NumberOfButtons", 1, kCustomButtons, &customButtonCount[g])) {
            SetDefaultCustomGroups();
            return;
        }
        for (int b = 0; b < kCustomButtons; ++b) {
            if (!ReadText(Key(group.c_str()), std::to_wstring(b).c_str(), kNameCapacity, &customNames[g][b])) {
                SetDefaultCustomGroups();
                return;
            }
        }
    }
}

void Settings::SaveCustomGroups()
{
    for (int g = 0; g < kCustomGroups; ++g) {
        const std::wstring group = Numbered(L"Custom", g);
        WriteNumber(group.c_str(), L"NumberOfButtons", customButtonCount[g]);
        for (int b = 0; b < kCustomButtons; ++b)
            WriteText(Key(group.c_str()), std::to_wstring(b).c_str(), customNames[g][b]);
    }
}

void Settings::SetDefaultCustomGroups()
{
    for (int g = 0; g < kCustomGroups; ++g) {
        customButtonCount[g] = kDefaultButtonCounts[g];
        for (int b = 0; b < kCustomButtons; ++b)
            customNames[g][b] = kDefaultNames[g][b];
    }
}

Settings* GetSettings()
{
    if (!g_settings)
        g_settings = new (std::nothrow) Settings;
    return g_settings;
}

void DestroySettings()
{
    delete g_settings;
    g_settings = nullptr;
}
