// The unit converter: twelve categories of units, conversions between two units of the current
// category as texts, the localised category names and the unit names of the library "Vorsket.dll".
#pragma once

#include <string>

class StringUtil;

enum UnitCategory {
    kUnitDistance = 0, kUnitTemperature, kUnitSpeed, kUnitVolume, kUnitWeight, kUnitCooking,
    kUnitComputers, kUnitArea, kUnitEnergy, kUnitPower, kUnitForce, kUnitPressure
};

// Results are 1 for done and 0 for refused. Output buffers hold at least kTextSize characters.
class UnitConverter {
public:
    static constexpr int kCategoryCount = 12;
    static constexpr int kMaxUnits = 23;
    static constexpr int kTextSize = 256;
    static constexpr wchar_t kLibraryName[] = L"Vorsket.dll";

    // folder: the program folder that holds "Vorsket.dll" (with or without a final "\"); without
    // the library every unit name is empty and the conversions work all the same.
    explicit UnitConverter(const wchar_t* folder);
    virtual ~UnitConverter() = default;
    UnitConverter(const UnitConverter&) = delete;
    UnitConverter& operator=(const UnitConverter&) = delete;

    int GetCategoryCount() const { return kCategoryCount; }
    // 0 outside 0..11; otherwise reloads the category names, from unit 0, to unit 1.
    int SelectCategory(int category);
    // A stored selection: a category outside 0..11 becomes 0, units are clamped into the category.
    int RestoreSelection(int category, int fromUnit, int toUnit);
    int GetCategory() const { return category_; }
    void GetCategoryName(int category, wchar_t* out) const;
    int GetUnitCount() const;
    void GetUnitName(int unit, wchar_t* out) const;
    void GetUnitShortName(int unit, wchar_t* out) const;
    void GetFromUnitShortName(wchar_t* out) const { GetUnitShortName(from_, out); }
    void GetToUnitShortName(wchar_t* out) const { GetUnitShortName(to_, out); }
    // Unit indexes are clamped into 0..GetUnitCount()-1.
    int SetFromUnit(int unit);
    int SetToUnit(int unit);
    int GetFromUnit() const { return from_; }
    int GetToUnit() const { return to_; }

    // Text that is no number converts as 0; the result has 12 significant digits.
    void Convert(const wchar_t* input, wchar_t* out);
    // part 0: the whole result, 1: its mantissa, 2: its exponent digits (empty without one).
    int ConvertText(wchar_t* out, const wchar_t* input, int part);
    int CommitConversion(const wchar_t*) { return 1; }

    double ConvertValue(double x) const;

private:
    struct UnitName {
        std::wstring full;
        std::wstring shortName;
    };

    void LoadUnitNames(const wchar_t* folder);
    int ClampUnit(int unit) const;
    double ConvertTemperature(double x) const;
    const UnitName* Name(int unit) const;

    StringUtil* util_;
    int category_;
    int from_;
    int to_;
    std::wstring categoryNames_[kCategoryCount];
    wchar_t result_[42];
    UnitName names_[kCategoryCount][kMaxUnits];
};
