// The calculator's stored settings: read at start, handed to the core and the screens, written at exit.
#include "Settings.h"

#include "CalculatorCore.h"
#include "platform/wince/DeviceInfo.h"

#include <cwchar>
#include <new>

namespace {

// Keeps the calculator's settings in the registry, with a default for whatever is missing or out
// of range. Load reads plain numbers through the kNumberFields table, and the menu, date, memories
// and custom groups through their own methods; Save writes them back under the same names.
// Calculator modes and memory texts live in the CalculatorCore, so both methods take it as an
// argument. Some defaults depend on the screen's shape, so SetScreenSize has to come before Load.
// GetSettings creates the shared object but does not load it.
const uint32_t kAny = 0xFFFFFFFFu;
const uint32_t kDefaultMenu[Settings::kSavedMenuItems] = {6, 2, 1, 7, 8, 0, 13, 12, 3};
const uint32_t kDefaultButtonCounts[Settings::kCustomGroups] = {24, 20, 40};
// One more than the longest memory text, for the terminator; Save's staging buffer has the same
// size.
const int kMemoryCapacity = int(CalculatorCore::kMemoryLength) + 1;
const int kStoredMemories = 5;

// Each group lists 40 names although the default counts are 24, 20 and 40, because the names past
// a count are saved and loaded too. A list shorter than kCustomButtons would leave null pointers,
// which SetDefaultCustomGroups cannot assign to a string.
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

// The stored numbers that are one member each: a value outside 0..max takes its group's default.
struct NumberField {
    // The subkey below the root key, as Key joins them.
    const wchar_t* group;
    const wchar_t* name;
    uint32_t max;
    // A pointer to member lets Load and Save reach the field with one loop, so a new plain number
    // needs just a table row, a member and a default.
    uint32_t Settings::*member;
    // The ApplyDefaults bit that resets this member when its stored value is refused.
    uint32_t defaults;
};

// Group and value names are the stored format: after a rename the old value is no longer found and
// the member takes its default. The limits are inclusive, so a stored Scrolling of 3 is kept while
// 4 is replaced by the default 0.
const NumberField kNumberFields[] = {
    {L"General", L"RegionalSettings", kAny, &Settings::regionalSettings, Settings::kRegional},
    {L"General", L"RegionalCurrency", kAny, &Settings::regionalCurrency, Settings::kRegionalCurrency},
    {L"General", L"ClearType", kAny, &Settings::clearType, Settings::kClearType},
    {L"General", L"PlaySounds", kAny, &Settings::playSounds, Settings::kPlaySounds},
    {L"General", L"Scrolling", 3, &Settings::scrolling, Settings::kScrolling},
    {L"Currency", L"AutoDownload", kAny, &Settings::autoDownload, Settings::kAutoDownload},
    {L"Currency", L"From", kAny, &Settings::currencyFrom, Settings::kCurrencyFrom},
    {L"Currency", L"To", kAny, &Settings::currencyTo, Settings::kCurrencyTo},
    {L"Currency", L"FromSelect", kAny, &Settings::currencyFromSelect, Settings::kCurrencyFromSelect},
    {L"Convertor", L"Section", kAny, &Settings::unitSection, Settings::kUnitSection},
    {L"Convertor", L"From", kAny, &Settings::unitFrom, Settings::kUnitFrom},
    {L"Convertor", L"To", kAny, &Settings::unitTo, Settings::kUnitTo},
    {L"Convertor", L"FromSelect", kAny, &Settings::unitFromSelect, Settings::kUnitFromSelect},
    {L"TipCalc", L"Percentage", kAny, &Settings::tipPercentage, Settings::kTipPercentage},
    {L"TipCalc", L"NumPeople", kAny, &Settings::tipPeople, Settings::kTipPeople},
    {L"Advanced", L"TVM", kAny, &Settings::tvmBegin, Settings::kTvm},
    {L"Advanced", L"RegressionMode", 5, &Settings::regressionMode, Settings::kRegressionMode},
    {L"Advanced", L"GraphPoints", kAny, &Settings::graphPoints, Settings::kGraphPoints},
    {L"Advanced", L"GraphAcuracy", 2, &Settings::graphAccuracy, Settings::kGraphAccuracy},
    {L"Advanced", L"SkinGraph", kAny, &Settings::skinGraph, Settings::kSkinGraph},
    {L"Advanced", L"ButtonLayout", 3, &Settings::buttonLayout, Settings::kButtonLayout},
};

Settings* g_settings = nullptr;

// Gives 0 only when the version is known and its major number is below 4; a failed query counts as
// 1.
uint32_t PlatformClearType()
{
    OSVERSIONINFOW info = {};
    // The version call expects the struct's size to be filled in beforehand.
    info.dwOSVersionInfoSize = sizeof info;
    return CeGetVersionEx(&info) && info.dwMajorVersion < 4 ? 0 : 1;
}

std::wstring Numbered(const wchar_t* prefix, int n)
{
    return prefix + std::to_wstring(n);
}

}  // namespace

// The zeros only give the members a defined state; the real defaults come from ApplyDefaults
// during Load. Until SetScreenSize is called the screen counts as 240 by 320, that is, upright. A
// null root key becomes an empty one.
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

// Returns 1 and stores the number only if it exists and lies in min..max, both included. Otherwise
// it returns 0 and leaves *value alone, which lets LoadCalculator put its default there first.
int Settings::ReadNumber(const wchar_t* group, const wchar_t* name, uint32_t min, uint32_t max, uint32_t* value)
{
    uint32_t read = 0;
    if (!registry_.ReadDword(Key(group).c_str(), name, &read) || read < min || read > max)
        return 0;
    *value = read;
    return 1;
}

// Reads through a buffer of `capacity` characters. On failure it returns 0 and *text keeps its old
// content, so callers have to set a fallback themselves.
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
    // Cut to leave room for the terminator within kTextCapacity, the size Load reads the skin file
    // and download address with.
    registry_.WriteString(key.c_str(), name, text.substr(0, kTextCapacity - 1).c_str());
}

// Resets just the members whose bits are set in mask and leaves the others as they are, so Load
// can call it for a single refused value. The bits are independent and can be combined.
void Settings::ApplyDefaults(uint32_t mask)
{
    // A square screen counts as wide. This decides the default number of windows: 320 by 240 gives
    // 7, 240 by 320 gives 9.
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
    // Replaces the whole menu, not one item; slots past kSavedMenuItems have no stored value and
    // become 0.
    if (mask & kMenuItems) {
        for (int i = 0; i < kMenuSize; ++i)
            menu[i] = i < kSavedMenuItems ? kDefaultMenu[i] : 0;
    }
    // One bit covers day, month and year together.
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
    if (mask & kTvm)
        tvmBegin = 0;
    if (mask & kRegressionMode)
        regressionMode = 0;
    if (mask & kGraphPoints)
        graphPoints = 0;
    if (mask & kGraphAccuracy)
        graphAccuracy = 0;
    if (mask & kSkinGraph)
        skinGraph = 0;
    // Depends on the height alone, unlike the window count: exactly 240 gives layout 3, any other
    // height 0.
    if (mask & kButtonLayout)
        buttonLayout = screenHeight_ == 240 ? 3 : 0;
}

void Settings::Load(CalculatorCore& core)
{
    // Stays in scope to the end of Load, so the helper methods called below run within it as well.
    RegistryReadBatch reads;  // some hundred values from a handful of keys
    if (!ReadText(Key(L"General"), L"IniFile", kTextCapacity, &skinFile))
        ApplyDefaults(kSkinFile);
    // Each field is judged by itself: one bad value resets its own member and the rest still load.
    for (const NumberField& field : kNumberFields) {
        if (!ReadNumber(field.group, field.name, 0, field.max, &(this->*field.member)))
            ApplyDefaults(field.defaults);
    }

    LoadMenu();
    LoadCalculator(core);

    // The value name IniFile is used under General as well, for the skin file; under Currency it
    // holds the download address.
    if (!ReadText(Key(L"Currency"), L"IniFile", kTextCapacity, &downloadAddress))
        downloadAddress = DefaultDownloadAddress();
    LoadDownloadDate();

    // Stored names count from 1 and the core's memories from 0: Memory1 goes to index 0, Memory5
    // to index 4. A memory that cannot be read is set to empty text.
    for (int i = 0; i < kStoredMemories; ++i) {
        std::wstring staging;
        if (!ReadText(Key(L"Memory"), Numbered(L"Memory", i + 1).c_str(), kMemoryCapacity, &staging))
            staging.clear();
        core.SetMemoryText(i, staging.c_str());
    }

    LoadCustomGroups();
}

void Settings::LoadMenu()
{
    if (!ReadNumber(L"Menu", L"SelectedWindow", 0, kSavedMenuItems - 1, &selectedWindow))
        ApplyDefaults(kSelectedWindow);
    if (!ReadNumber(L"Menu", L"NumberOfWindows", 1, kSavedMenuItems, &numberOfWindows))
        ApplyDefaults(kNumberOfWindows);
    // The count has to be read first, since it bounds this loop; its upper limit kSavedMenuItems
    // keeps the index within the menu. A single unreadable item puts the default menu in place of
    // those already read, so stored and default items do not mix.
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
    // The year limits are those of the Windows SYSTEMTIME struct. Every accepted value fits a
    // WORD, so the cast below loses nothing.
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

// Each value is preset to its default, and ReadNumber overwrites it only with a stored number in
// range. A stored CalcBase of 16 is used, while 40 lies outside 2..36 and leaves base 10. The core
// therefore gets a value in range on every call.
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
    WriteText(Key(L"General"), L"IniFile", skinFile);
    for (const NumberField& field : kNumberFields)
        WriteNumber(field.group, field.name, this->*field.member);

    WriteNumber(L"Menu", L"SelectedWindow", selectedWindow);
    WriteNumber(L"Menu", L"NumberOfWindows", numberOfWindows);
    // Writes all the saved slots, whatever numberOfWindows says, while LoadMenu reads only as many
    // as that count.
    for (int i = 0; i < kSavedMenuItems; ++i)
        WriteNumber(L"Menu", Numbered(L"MenuItem", i).c_str(), menu[i]);

    SaveCalculator(core);

    WriteText(Key(L"Currency"), L"IniFile", downloadAddress);
    WriteNumber(L"Currency", L"Download_Day", downloadDate.wDay);
    WriteNumber(L"Currency", L"Download_Month", downloadDate.wMonth);
    WriteNumber(L"Currency", L"Download_Year", downloadDate.wYear);

    const std::wstring memory = Key(L"Memory");
    for (int i = 0; i < kStoredMemories; ++i) {
        // Zeroed anew for each memory, so no text carries over from the one before.
        wchar_t staging[CalculatorCore::kMemoryLength + 1] = {};
        if (core.GetMemoryText(i, staging))
            WriteText(memory, Numbered(L"Memory", i + 1).c_str(), staging);
    }

    SaveCustomGroups();
}

// The value names must match those in LoadCalculator, which reads them back with range checks.
void Settings::SaveCalculator(const CalculatorCore& core)
{
    WriteNumber(L"Calculator", L"CalcBase", uint32_t(core.GetNumberBase()));
    WriteNumber(L"Calculator", L"Notation", uint32_t(core.GetNotation()));
    WriteNumber(L"Calculator", L"RepeatedEquals", uint32_t(core.GetRepeatedEquals()));
    WriteNumber(L"Calculator", L"CalcMode", uint32_t(core.GetEntryMode()));
    WriteNumber(L"Calculator", L"StackSize", uint32_t(core.GetStackSize()));
}

// All or nothing: one bad count or missing name, even in the last group, resets all the groups to
// their defaults, including those already read. The names past a group's button count are required
// too.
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
        // Writes the full kCustomButtons names rather than customButtonCount of them, because
        // LoadCustomGroups looks for every one.
        for (int b = 0; b < kCustomButtons; ++b)
            WriteText(Key(group.c_str()), std::to_wstring(b).c_str(), customNames[g][b]);
    }
}

// Overwrites counts and names of all groups together, so a partly loaded set leaves nothing
// behind.
void Settings::SetDefaultCustomGroups()
{
    for (int g = 0; g < kCustomGroups; ++g) {
        customButtonCount[g] = kDefaultButtonCounts[g];
        for (int b = 0; b < kCustomButtons; ++b)
            customNames[g][b] = kDefaultNames[g][b];
    }
}

// Created on first use, and null if memory runs out. The new object holds the constructor's values
// until someone calls Load.
Settings* GetSettings()
{
    if (!g_settings)
        g_settings = new (std::nothrow) Settings;
    return g_settings;
}

// Does not save, so Save has to come first if changes are to be kept. With the pointer cleared, a
// second call does nothing and a later GetSettings starts with a fresh object; pointers handed out
// earlier are no longer valid.
void DestroySettings()
{
    delete g_settings;
    g_settings = nullptr;
}
