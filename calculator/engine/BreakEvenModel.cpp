// Break-even worksheet: profit = price x quantity - fixed cost - variable cost x quantity.
#include "BreakEvenModel.h"

#include "EngineMath.h"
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

// Every solve takes the margin per unit, price - variable cost, as one difference of the typed amounts:
// price x quantity - variable cost x quantity cancels the digits the two products share.
double BreakEvenModel::UnitMargin() const
{
    return DecimalSum(price, -variableCost);
}

int BreakEvenModel::SolveProfit()
{
    return StoreIfFinite(DecimalSum(UnitMargin() * quantity, -fixedCost), &profit);
}

int BreakEvenModel::SolveFixedCost()
{
    return StoreIfFinite(DecimalSum(UnitMargin() * quantity, -profit), &fixedCost);
}

int BreakEvenModel::SolveQuantity()
{
    return StoreIfFinite(DecimalSum(profit, fixedCost) / UnitMargin(), &quantity);
}

int BreakEvenModel::SolvePrice()
{
    return StoreIfFinite(DecimalSum(variableCost, DecimalSum(profit, fixedCost) / quantity), &price);
}

int BreakEvenModel::SolveVariableCost()
{
    return StoreIfFinite(DecimalSum(price, -DecimalSum(profit, fixedCost) / quantity), &variableCost);
}
