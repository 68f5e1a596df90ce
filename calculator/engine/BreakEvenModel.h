// Break-even worksheet: profit = price x quantity - fixed cost - variable cost x quantity.
#pragma once

// Each solve computes its field from the others and returns 1, or 0 when the result is not a
// finite number (price equal to the variable cost, a quantity of 0); the field is then unchanged.
class BreakEvenModel {
public:
    BreakEvenModel();
    virtual ~BreakEvenModel() = default;

    int Clear();  // every field 0

    int SolveProfit();
    int SolveFixedCost();
    int SolveQuantity();
    int SolvePrice();
    int SolveVariableCost();

    double fixedCost;
    double variableCost;  // per unit
    double price;         // per unit
    double profit;
    double quantity;

private:
    double UnitMargin() const;
};
