// Percent change worksheet: new = old x (1 + percent / 100) ^ periods.
#pragma once

#include <cstdint>

// Each solve computes its field from the others and returns 1, or 0 when the result is not a
// finite number (an old value of 0, a percent of -100, a ratio that is not positive) or, for the
// periods, not a count of 1..32767; the field is then unchanged.
class PercentChangeModel {
public:
    PercentChangeModel();
    virtual ~PercentChangeModel() = default;

    int Clear();  // values and percent 0, one period

    int SetOldValue(double x);
    int SetNewValue(double x);
    int SetPercent(double x);
    int SetPeriods(int n);  // 1..32767, else 0 and unchanged

    double GetOldValue() const { return oldValue_; }
    double GetNewValue() const { return newValue_; }
    double GetPercent() const { return percent_; }
    int GetPeriods() const { return periods_; }

    int SolveNewValue();
    int SolveOldValue();
    int SolvePercent();
    // Whole periods: the quotient is truncated after rounding noise is removed.
    int SolvePeriods();

private:
    double Growth() const;  // ln(new / old)
    double oldValue_;
    double newValue_;
    double percent_;  // per period
    int16_t periods_;
};
