// Percent change worksheet: new = old x (1 + percent / 100) ^ periods.
#include "PercentChangeModel.h"

#include "EngineMath.h"
#include "SolveResult.h"

#include <cmath>

PercentChangeModel::PercentChangeModel()
{
    Clear();
}

int PercentChangeModel::Clear()
{
    oldValue_ = newValue_ = percent_ = 0;
    periods_ = 1;
    return 1;
}

int PercentChangeModel::SetOldValue(double x)
{
    oldValue_ = x;
    return 1;
}

int PercentChangeModel::SetNewValue(double x)
{
    newValue_ = x;
    return 1;
}

int PercentChangeModel::SetPercent(double x)
{
    percent_ = x;
    return 1;
}

int PercentChangeModel::SetPeriods(int n)
{
    if (n < 1 || n > 32767)
        return 0;
    periods_ = int16_t(n);
    return 1;
}

int PercentChangeModel::SolveNewValue()
{
    return StoreIfFinite(oldValue_ * std::pow(1 + percent_ * 0.01, double(periods_)), &newValue_);
}

int PercentChangeModel::SolveOldValue()
{
    return StoreIfFinite(newValue_ / std::pow(1 + percent_ * 0.01, double(periods_)), &oldValue_);
}

// The growth ln(new / old), in the form that keeps the digits of the ratio (see LogOfRatio), and a rate
// back through expm1, so a change near zero keeps its digits and a fall to almost nothing is no -100 %.
double PercentChangeModel::Growth() const
{
    return LogOfRatio(newValue_ / oldValue_, DecimalSum(newValue_, -oldValue_) / oldValue_);
}

int PercentChangeModel::SolvePercent()
{
    return StoreIfFinite(std::expm1(Growth() / periods_) * 100, &percent_);
}

int PercentChangeModel::SolvePeriods()
{
    return StoreCount(Growth() / std::log1p(percent_ * 0.01), &periods_);
}
