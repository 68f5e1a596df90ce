// Interest conversion worksheet: nominal and effective annual rates for C/Y compoundings a year.
// (1 + r)^c - 1 is taken through log1p and expm1, so rates near zero keep their digits.
#include "InterestConversionModel.h"

#include "SolveResult.h"

#include <cmath>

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
    return StoreIfFinite(std::expm1(c * std::log1p(nominal * 0.01 / c)) * 100, &effective);
}

int InterestConversionModel::SolveNominal()
{
    if (compoundings < 1)
        return 0;
    const double c = compoundings;
    return StoreIfFinite(std::expm1(std::log1p(effective * 0.01) / c) * c * 100, &nominal);
}
