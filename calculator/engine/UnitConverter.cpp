// The unit converter model: conversions by unit size or formula, and the names of categories
// and units.
#include "UnitConverter.h"

#include "Language.h"
#include "StringUtil.h"
#include "UnitTables.h"

#include <windows.h>

#include <cwchar>

namespace {

constexpr double kAbsoluteZeroCelsius = -273.15;
constexpr double kAbsoluteZeroFahrenheit = -459.67;
constexpr double kFahrenheitToCelsius = 0.5555555555555556;
constexpr int kResultDigits = 12;

// Copies at most kTextSize - 1 characters and always ends them with a zero, so a buffer of
// kTextSize characters is enough for any text. A null out is ignored.
void CopyOut(wchar_t* out, const std::wstring& text)
{
    if (!out)
        return;
    size_t n = text.size() < size_t(UnitConverter::kTextSize - 1) ? text.size() : size_t(UnitConverter::kTextSize - 1);
    wmemcpy(out, text.data(), n);
    out[n] = 0;
}

// Gives an empty string when neither the localized id nor the plain one has a text.
std::wstring LoadName(HMODULE library, unsigned id)
{
    wchar_t text[UnitConverter::kTextSize] = {};
    int length = LoadStringW(library, GetLanguage()->LocalizeStringId(id), text, UnitConverter::kTextSize);
    // A language the library has no text for shows the English one.
    if (length <= 0)
        length = LoadStringW(library, id, text, UnitConverter::kTextSize);
    return std::wstring(text, length > 0 ? size_t(length) : 0);
}

}  // namespace

UnitConverter::UnitConverter(const wchar_t* folder)
    : util_(GetStringUtil()), category_(kUnitDistance), from_(0), to_(1), result_{}
{
    LoadUnitNames(folder);
}

// Without a folder or a loadable library the names stay as they are; conversions do not depend on
// them.
void UnitConverter::LoadUnitNames(const wchar_t* folder)
{
    if (!folder)
        return;
    // This comes before the loop because LoadName maps each id through the language.
    GetLanguage()->Load();
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    path += kLibraryName;
    // The library holds texts only; nothing of it runs.
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!library)
        return;
    for (int c = 0; c < kCategoryCount; ++c) {
        for (int u = 0; u < unit_tables::kUnitCounts[c]; ++u) {
            names_[c][u].full = LoadName(library, unit_tables::FullNameId(c, u));
            names_[c][u].shortName = LoadName(library, unit_tables::ShortNameId(c, u));
        }
    }
    // The names were copied into strings of their own, so the library can go.
    FreeLibrary(library);
}

// A refused category changes nothing. An accepted one puts the units back to 0 and 1, since the
// old indexes belong to another category's list.
int UnitConverter::SelectCategory(int category)
{
    if (category < 0 || category >= kCategoryCount)
        return 0;
    // All category names are read again at each selection, not just the chosen one, so they follow
    // the language in force at that time.
    for (int c = 0; c < kCategoryCount; ++c) {
        wchar_t* name = util_->LoadResStringCopy(GetLanguage()->LocalizeStringId(unit_tables::kCategoryNameIds[c]));
        categoryNames_[c] = name ? name : L"";
        // The loaded copy is released in each pass, after its text has been assigned.
        util_->FreeString(&name);
    }
    category_ = category;
    from_ = 0;
    to_ = 1;
    return 1;
}

int UnitConverter::RestoreSelection(int category, int fromUnit, int toUnit)
{
    // The category must be set first: SelectCategory resets both units, and the setters clamp
    // against the unit count of the current category. An unknown category falls back to distance.
    SelectCategory(category >= 0 && category < kCategoryCount ? category : kUnitDistance);
    SetFromUnit(fromUnit);
    SetToUnit(toUnit);
    return 1;
}

// An index out of range leaves out untouched, whereas the unit name getters write an empty text.
void UnitConverter::GetCategoryName(int category, wchar_t* out) const
{
    if (category >= 0 && category < kCategoryCount)
        CopyOut(out, categoryNames_[category]);
}

int UnitConverter::GetUnitCount() const
{
    return category_ >= 0 && category_ < kCategoryCount ? unit_tables::kUnitCounts[category_] : 0;
}

const UnitConverter::UnitName* UnitConverter::Name(int unit) const
{
    if (unit < 0 || unit >= GetUnitCount())
        return nullptr;
    return &names_[category_][unit];
}

void UnitConverter::GetUnitName(int unit, wchar_t* out) const
{
    const UnitName* name = Name(unit);
    CopyOut(out, name ? name->full : std::wstring());
}

void UnitConverter::GetUnitShortName(int unit, wchar_t* out) const
{
    const UnitName* name = Name(unit);
    CopyOut(out, name ? name->shortName : std::wstring());
}

// The upper limit is applied first, so that a count of 0, where last is -1, still ends at 0.
int UnitConverter::ClampUnit(int unit) const
{
    int last = GetUnitCount() - 1;
    if (unit > last)
        unit = last;
    return unit < 0 ? 0 : unit;
}

int UnitConverter::SetFromUnit(int unit)
{
    from_ = ClampUnit(unit);
    return 1;
}

int UnitConverter::SetToUnit(int unit)
{
    to_ = ClampUnit(unit);
    return 1;
}

// Inputs below absolute zero are raised to it before converting: -300 Celsius becomes -273.15 and
// gives 0 kelvin. With equal units the value returns as entered, without that limit. The enum must
// match the order of the temperature units in the tables.
double UnitConverter::ConvertTemperature(double x) const
{
    enum { kCelsius, kFahrenheit, kKelvin };
    if (from_ == to_)
        return x;
    if (from_ == kCelsius) {
        x = x < kAbsoluteZeroCelsius ? kAbsoluteZeroCelsius : x;
        return to_ == kKelvin ? x + 273.15 : x * 1.8 + 32;
    }
    if (from_ == kKelvin) {
        x = x < 0 ? 0 : x;
        return to_ == kFahrenheit ? x * 1.8 - 459.67 : x - 273.15;
    }
    // Only Fahrenheit is left here, and it goes through Celsius: 212 gives 180 * 5/9 = 100, then
    // 373.15 kelvin.
    x = x < kAbsoluteZeroFahrenheit ? kAbsoluteZeroFahrenheit : x;
    double celsius = (x - 32) * kFahrenheitToCelsius;
    return to_ == kKelvin ? celsius + 273.15 : celsius;
}

double UnitConverter::ConvertValue(double x) const
{
    if (category_ == kUnitTemperature)
        return ConvertTemperature(x);
    if (category_ < 0 || category_ >= kCategoryCount)
        return 0;
    // Sizes within a category share one base, so only their ratio counts: from size 1000 to size
    // 1, 5 becomes 5000. Temperature is handled earlier because its scales also differ by an
    // offset.
    const double* size = unit_tables::kSizes[category_];
    return x * size[from_] / size[to_];
}

void UnitConverter::Convert(const wchar_t* input, wchar_t* out)
{
    double x = input ? util_->TextToDouble(input) : 0;
    wchar_t text[kTextSize] = {};
    util_->DoubleToText(text, ConvertValue(x), kResultDigits);
    CopyOut(out, text);
}

int UnitConverter::ConvertText(wchar_t* out, const wchar_t* input, int part)
{
    wchar_t text[kTextSize] = {};
    Convert(input, text);
    // result_ is updated even when out is null and the call returns 0.
    util_->Left(result_, text, int(sizeof result_ / sizeof result_[0]) - 1);
    if (!out)
        return 0;
    std::wstring result = result_;
    // The search starts at the second character, so a mantissa has at least one character before
    // the e.
    size_t e = result.find(L'e', 1);
    if (part == 0) {
        CopyOut(out, result);
    } else if (part == 1) {
        if (e != std::wstring::npos) {
            // The mantissa is cut to 11 characters, not rounded: "1.23456789012e+015" gives
            // "1.234567890". A point left at the end is removed. Results without an exponent pass
            // whole.
            result = result.substr(0, e < 11 ? e : 11);
            if (!result.empty() && result.back() == L'.')
                result.pop_back();
        }
        CopyOut(out, result);
    } else if (part == 2) {
        std::wstring exponent;
        if (e != std::wstring::npos && result.size() >= 4) {
            // The last four characters are taken as sign and digits: "1.5e+015" gives "015" and
            // "1.5e-007" gives "-007". Without an exponent the text is empty.
            exponent = result.substr(result.size() - 4);
            if (exponent[0] == L'+')
                exponent.erase(0, 1);
        }
        CopyOut(out, exponent);
    }
    return 1;
}
