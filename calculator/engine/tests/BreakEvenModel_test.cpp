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

TEST(BreakEvenModelTest, EverySolve)
{
    typedef int (BreakEvenModel::*Solve)();
    struct Case {
        Solve solve;
        double BreakEvenModel::*field;
        double expected;
    };
    const Case kCases[] = {
        {&BreakEvenModel::SolveProfit, &BreakEvenModel::profit, 2803.5},
        {&BreakEvenModel::SolveFixedCost, &BreakEvenModel::fixedCost, 4104.0},
        {&BreakEvenModel::SolveQuantity, &BreakEvenModel::quantity, 593.0288461538462},
        {&BreakEvenModel::SolvePrice, &BreakEvenModel::price, 8.103529411764706},
        {&BreakEvenModel::SolveVariableCost, &BreakEvenModel::variableCost, 5.636470588235294},
    };
    for (const Case& c : kCases) {
        BreakEvenModel m;
        Fill(m, 2500.5, 3.75, 9.99, 1200, 850);
        EXPECT_EQ((m.*c.solve)(), 1);
        EXPECT_NEAR(m.*c.field, c.expected, 1e-9);
    }
}

TEST(BreakEvenModelTest, DivisionsByZeroAreRefused)
{
    BreakEvenModel m;
    Fill(m, 1000, 15, 15, 0, 7);
    EXPECT_EQ(m.SolveQuantity(), 0);
    EXPECT_EQ(m.quantity, 7);
    Fill(m, 1000, 5, 15, 0, 0);
    EXPECT_EQ(m.SolvePrice(), 0);
    EXPECT_EQ(m.price, 15);
    EXPECT_EQ(m.SolveVariableCost(), 0);
    EXPECT_EQ(m.variableCost, 5);
    Fill(m, 0, 5, 5, 0, 3);
    EXPECT_EQ(m.SolveQuantity(), 0);  // 0 / 0
    EXPECT_EQ(m.quantity, 3);

    EXPECT_EQ(m.Clear(), 1);
    EXPECT_EQ(m.fixedCost, 0);
    EXPECT_EQ(m.variableCost, 0);
    EXPECT_EQ(m.price, 0);
    EXPECT_EQ(m.profit, 0);
    EXPECT_EQ(m.quantity, 0);
}

}  // namespace
