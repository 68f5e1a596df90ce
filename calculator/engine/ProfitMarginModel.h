// Profit margin worksheet: the margin is the profit in percent of the price.
#pragma once

// Each solve computes its field from the other two and returns 1, or 0 when the result is not a
// finite number (a price of 0, a margin of 100); the field is then unchanged.
class ProfitMarginModel {
public:
    ProfitMarginModel();
    virtual ~ProfitMarginModel() = default;

    int Clear();  // every field 0

    int SolveMargin();
    int SolveCost();
    int SolvePrice();

    double cost;
    double price;
    double margin;  // percent of the price
};
