// Profit margin model; expected values from Python float arithmetic.
#include "ProfitMarginModel.h"

#include <gtest/gtest.h>

namespace {

// The three fields before a solve, the solve, the field it gives and what that field holds after it.
struct SolveCase {
    const char* what;
    double cost, price, margin;
    int (ProfitMarginModel::*solve)();
    double ProfitMarginModel::*field;
    double expected;
    double tolerance;  // 0: within four units of the last place
};

using M = ProfitMarginModel;

void Fill(ProfitMarginModel& m, const SolveCase& c)
{
    m.cost = c.cost;
    m.price = c.price;
    m.margin = c.margin;
}

TEST(ProfitMarginModelTest, SolvesEachQuantity)
{
    const SolveCase kCases[] = {
        {"margin from cost 80 and price 100", 80, 100, 0, &M::SolveMargin, &M::margin, 20, 0},
        {"price from cost 80 and margin 20", 80, 0, 20, &M::SolvePrice, &M::price, 100, 0},
        {"cost from price 100 and margin 20", 0, 100, 20, &M::SolveCost, &M::cost, 80, 0},
        {"margin from cost 37.5 and price 52.25", 37.5, 52.25, 20, &M::SolveMargin, &M::margin, 28.229665071770334, 1e-12},
        {"cost from price 52.25 and margin 22.5", 37.5, 52.25, 22.5, &M::SolveCost, &M::cost, 40.49375, 1e-12},
        {"price from cost 37.5 and margin 22.5", 37.5, 52.25, 22.5, &M::SolvePrice, &M::price, 48.38709677419355, 1e-12},
        // A narrow margin: price - cost of the typed decimals (Python's decimal); the doubles' difference
        // gave 4.439083025919791e-06.
        {"margin from cost 41.45 and price 41.45000184", 41.45, 41.45000184, 0, &M::SolveMargin, &M::margin,
         4.439083035756024e-06, 1e-20},
    };
    for (const SolveCase& c : kCases) {
        ProfitMarginModel m;
        Fill(m, c);
        EXPECT_EQ((m.*c.solve)(), 1) << c.what;
        if (c.tolerance == 0)
            EXPECT_DOUBLE_EQ(m.*c.field, c.expected) << c.what;
        else
            EXPECT_NEAR(m.*c.field, c.expected, c.tolerance) << c.what;
    }
}

TEST(ProfitMarginModelTest, DivisionsByZeroAreRefused)
{
    // A refused solve leaves its field as it was.
    const SolveCase kCases[] = {
        {"price from a margin of 100", 80, 50, 100, &M::SolvePrice, &M::price, 50, 0},
        {"margin from a price of 0", 80, 0, 100, &M::SolveMargin, &M::margin, 100, 0},
        {"margin from cost and price 0: 0 x infinity", 0, 0, 100, &M::SolveMargin, &M::margin, 100, 0},
    };
    for (const SolveCase& c : kCases) {
        ProfitMarginModel m;
        Fill(m, c);
        EXPECT_EQ((m.*c.solve)(), 0) << c.what;
        EXPECT_EQ(m.*c.field, c.expected) << c.what;
    }
    ProfitMarginModel m;
    Fill(m, kCases[0]);
    EXPECT_EQ(m.Clear(), 1);
    EXPECT_EQ(m.cost, 0);
    EXPECT_EQ(m.price, 0);
    EXPECT_EQ(m.margin, 0);
}

}  // namespace
