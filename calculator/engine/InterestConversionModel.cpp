// Interest conversion worksheet: nominal and effective annual rates for C/Y compoundings a year.
#include "InterestConversionModel.h"

#include "SolveResult.h"

#include <cmath>

namespace {

// Powers of e are taken with this constant.
double PowerOfE(double exponent)
{
    return std::pow(2.718281828459045, exponent);
}

}  // namespace

InterestConversionModel::InterestConversionModel()
{
    Clear();
}

int InterestConversionModel::Clear()
{
    nominal = effective = 0;
    compoundings = 12;
    return 1;
}

int InterestConversionModel::SolveEffective()
{
    if (compoundings < 1)
        return 0;
    const double c = compoundings;
    return StoreIfFinite((PowerOfE(c * std::log(nominal * 0.01 / c + 1)) - 1) * 100, &effective);
}

int InterestConversionModel::SolveNominal()
{
    if (compoundings < 1)
        return 0;
    const double c = compoundings;
    return StoreIfFinite((PowerOfE(std::log(effective * 0.01 + 1) / c) - 1) * c * 100, &nominal);
}
