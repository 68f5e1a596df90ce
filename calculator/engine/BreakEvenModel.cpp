// Break-even worksheet: profit = price x quantity - fixed cost - variable cost x quantity.
#include "BreakEvenModel.h"

#include "SolveResult.h"

BreakEvenModel::BreakEvenModel()
{
    Clear();
}

int BreakEvenModel::Clear()
{
    fixedCost = variableCost = price = profit = quantity = 0;
    return 1;
}

int BreakEvenModel::SolveProfit()
{
    return StoreIfFinite(price * quantity - fixedCost - variableCost * quantity, &profit);
}

int BreakEvenModel::SolveFixedCost()
{
    return StoreIfFinite(price * quantity - variableCost * quantity - profit, &fixedCost);
}

int BreakEvenModel::SolveQuantity()
{
    return StoreIfFinite((profit + fixedCost) / (price - variableCost), &quantity);
}

int BreakEvenModel::SolvePrice()
{
    return StoreIfFinite((variableCost * quantity + profit + fixedCost) / quantity, &price);
}

int BreakEvenModel::SolveVariableCost()
{
    return StoreIfFinite((price * quantity - fixedCost - profit) / quantity, &variableCost);
}
