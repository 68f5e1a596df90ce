// Straight-line depreciation of one year of an asset's life, with a partial first year.
#pragma once

#include <cstdint>

// The first year carries the months from the start month to December, the years 2 to life a full
// year's share each and the year after the last full one the rest; later years carry nothing.
class DepreciationModel {
public:
    DepreciationModel();
    virtual ~DepreciationModel() = default;

    int Clear();  // life 1, start month 1, start year and year 2006, amounts 0
    // Integer setters return 1, or 0 (field unchanged) outside their range.
    int SetLife(int n);        // 0..32767; a life of 0 depreciates everything in the first year
    int SetStartMonth(int n);  // 0..12, 1 = January
    int SetStartYear(int n);   // 0..9999
    int SetYear(int n);        // start year..32767
    int SetCost(double x);
    int SetSalvage(double x);

    int Compute();  // depreciation, book value and depreciable value of the year; 1
    double GetDepreciation() const { return depreciation_; }
    double GetBookValue() const { return bookValue_; }
    double GetDepreciableValue() const { return depreciableValue_; }

    int GetLife() const { return life_; }
    int GetStartMonth() const { return startMonth_; }
    int GetStartYear() const { return startYear_; }
    int GetYear() const { return year_; }
    double GetCost() const { return cost_; }
    double GetSalvage() const { return salvage_; }

private:
    // Depreciation accumulated after year number k of the life, never beyond cost - salvage.
    double Accumulated(int k) const;

    int16_t life_;
    int16_t startMonth_;
    int16_t startYear_;
    double cost_;
    double salvage_;
    int16_t year_;
    double depreciation_;
    double bookValue_;
    double depreciableValue_;
};
