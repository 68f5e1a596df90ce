// Profit margin worksheet: the margin is the profit in percent of the price.
#include "ProfitMarginModel.h"

#include "EngineMath.h"
#include "SolveResult.h"

ProfitMarginModel::ProfitMarginModel()
{
    Clear();
}

int ProfitMarginModel::Clear()
{
    cost = price = margin = 0;
    return 1;
}

int ProfitMarginModel::SolveMargin()
{
    return StoreIfFinite(DecimalSum(price, -cost) * (100 / price), &margin);
}

int ProfitMarginModel::SolveCost()
{
    return StoreIfFinite(DecimalSum(price, -margin * price * 0.01), &cost);
}

int ProfitMarginModel::SolvePrice()
{
    return StoreIfFinite(cost * 100 / DecimalSum(100, -margin), &price);
}
