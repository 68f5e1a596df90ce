// Straight-line depreciation of one year of an asset's life, with a partial first year.
#include "DepreciationModel.h"

#include "EngineMath.h"

#include <algorithm>

namespace {

const int kMaxInt16 = 32767;

}  // namespace

DepreciationModel::DepreciationModel()
{
    Clear();
}

int DepreciationModel::Clear()
{
    life_ = 1;
    startMonth_ = 1;
    startYear_ = 2006;
    cost_ = 0;
    salvage_ = 0;
    year_ = 2006;
    depreciation_ = 0;
    bookValue_ = 0;
    depreciableValue_ = 0;
    return 1;
}

int DepreciationModel::SetLife(int n)
{
    if (n < 0 || n > kMaxInt16)
        return 0;
    life_ = int16_t(n);
    return 1;
}

int DepreciationModel::SetStartMonth(int n)
{
    if (n < 0 || n > 12)
        return 0;
    startMonth_ = int16_t(n);
    return 1;
}

int DepreciationModel::SetStartYear(int n)
{
    if (n < 0 || n > 9999)
        return 0;
    startYear_ = int16_t(n);
    return 1;
}

int DepreciationModel::SetYear(int n)
{
    if (n < startYear_ || n < 0 || n > kMaxInt16)
        return 0;
    year_ = int16_t(n);
    return 1;
}

int DepreciationModel::SetCost(double x)
{
    cost_ = x;
    return 1;
}

int DepreciationModel::SetSalvage(double x)
{
    salvage_ = x;
    return 1;
}

double DepreciationModel::Accumulated(int k) const
{
    const double base = DecimalSum(cost_, -salvage_);
    if (k < 1)
        return 0;
    // The life ends at the salvage: the year that holds its last month takes what is left.
    if (12 * (k - 1) + 13 - startMonth_ >= 12 * life_)
        return base;
    const double yearly = base / life_;
    // The first year's share of its months: a whole year's share is the yearly amount itself.
    const double firstYear = yearly * (13 - startMonth_) / 12;
    const double d = DecimalSum((k - 1) * yearly, firstYear);
    // A start month of 0 gives the first year 13 months' share, which would overrun the base.
    return base >= 0 ? std::min(d, base) : std::max(d, base);
}

int DepreciationModel::Compute()
{
    const int n = year_ - startYear_ + 1;
    const double through = Accumulated(n);
    depreciation_ = DecimalSum(through, -Accumulated(n - 1));
    bookValue_ = DecimalSum(cost_, -through);
    depreciableValue_ = DecimalSum(DecimalSum(cost_, -salvage_), -through);
    return 1;
}
