// Break-even model; expected values from Python float arithmetic.
#include "BreakEvenModel.h"

#include <gtest/gtest.h>

namespace {

void Fill(BreakEvenModel& m, double fixedCost, double variableCost, double price, double profit, double quantity)
{
    m.fixedCost = fixedCost;
    m.variableCost = variableCost;
    m.price = price;
    m.profit = profit;
    m.quantity = quantity;
}

TEST(BreakEvenModelTest, BreakEvenQuantityAndProfit)
{
    BreakEvenModel m;
    Fill(m, 1000, 5, 15, 0, 0);
    EXPECT_EQ(m.SolveQuantity(), 1);
    EXPECT_DOUBLE_EQ(m.quantity, 100);
    EXPECT_EQ(m.SolveProfit(), 1);
    EXPECT_DOUBLE_EQ(m.profit, 0);
}

using M = BreakEvenModel;
typedef int (M::*Solve)();

TEST(BreakEvenModelTest, EverySolve)
{
    struct Case {
        Solve solve;
        double M::*field;
        double expected;
        const char* what;
    };
    const Case kCases[] = {
        {&M::SolveProfit, &M::profit, 2803.5, "profit"},
        {&M::SolveFixedCost, &M::fixedCost, 4104.0, "fixed cost"},
        {&M::SolveQuantity, &M::quantity, 593.0288461538462, "quantity"},
        {&M::SolvePrice, &M::price, 8.103529411764706, "price"},
        {&M::SolveVariableCost, &M::variableCost, 5.636470588235294, "variable cost"},
    };
    for (const Case& c : kCases) {
        BreakEvenModel m;
        Fill(m, 2500.5, 3.75, 9.99, 1200, 850);
        EXPECT_EQ((m.*c.solve)(), 1) << c.what;
        EXPECT_NEAR(m.*c.field, c.expected, 1e-9) << c.what;
    }
}

// A price a hair above the variable cost: the products price x quantity and cost x quantity share their
// first nine digits, which the margin per unit keeps. Expected: Python's decimal at 60 digits.
TEST(BreakEvenModelTest, ProfitOfANarrowMarginKeepsItsDigits)
{
    const struct {
        double fixedCost, profit;
    } kCases[] = {{0, 0.38551496}, {0.3, 0.08551496}, {-1e-3, 0.38651496}};
    for (const auto& c : kCases) {
        BreakEvenModel m;
        Fill(m, c.fixedCost, 41.45, 41.45000184, 0, 209519);
        EXPECT_EQ(m.SolveProfit(), 1) << c.fixedCost;
        EXPECT_NEAR(m.profit, c.profit, 1e-15 * c.profit) << c.fixedCost;
        EXPECT_EQ(m.SolveFixedCost(), 1) << c.fixedCost;
        EXPECT_NEAR(m.fixedCost, c.fixedCost, 1e-15) << c.fixedCost;
    }
}

TEST(BreakEvenModelTest, DivisionsByZeroAreRefused)
{
    // A refused solve leaves every field as it was.
    const struct {
        double fixedCost, variableCost, price, profit, quantity;
        Solve solve;
        const char* what;
    } kCases[] = {
        {1000, 15, 15, 0, 7, &M::SolveQuantity, "quantity at a price equal to the variable cost"},
        {1000, 5, 15, 0, 0, &M::SolvePrice, "price of a quantity of 0"},
        {1000, 5, 15, 0, 0, &M::SolveVariableCost, "variable cost of a quantity of 0"},
        {0, 5, 5, 0, 3, &M::SolveQuantity, "quantity of 0 / 0"},
    };
    for (const auto& c : kCases) {
        BreakEvenModel m;
        Fill(m, c.fixedCost, c.variableCost, c.price, c.profit, c.quantity);
        EXPECT_EQ((m.*c.solve)(), 0) << c.what;
        EXPECT_EQ(m.fixedCost, c.fixedCost) << c.what;
        EXPECT_EQ(m.variableCost, c.variableCost) << c.what;
        EXPECT_EQ(m.price, c.price) << c.what;
        EXPECT_EQ(m.profit, c.profit) << c.what;
        EXPECT_EQ(m.quantity, c.quantity) << c.what;
    }

    BreakEvenModel m;
    Fill(m, 2500.5, 3.75, 9.99, 1200, 850);
    EXPECT_EQ(m.Clear(), 1);
    EXPECT_EQ(m.fixedCost, 0);
    EXPECT_EQ(m.variableCost, 0);
    EXPECT_EQ(m.price, 0);
    EXPECT_EQ(m.profit, 0);
    EXPECT_EQ(m.quantity, 0);
}

}  // namespace
