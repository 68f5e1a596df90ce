// Profit margin model; expected values from Python float arithmetic.
#include "ProfitMarginModel.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfitMarginModelTest, SolvesEachQuantity)
{
    ProfitMarginModel m;
    m.cost = 80;
    m.price = 100;
    EXPECT_EQ(m.SolveMargin(), 1);
    EXPECT_DOUBLE_EQ(m.margin, 20);
    m.price = 0;
    EXPECT_EQ(m.SolvePrice(), 1);
    EXPECT_DOUBLE_EQ(m.price, 100);
    m.cost = 0;
    EXPECT_EQ(m.SolveCost(), 1);
    EXPECT_DOUBLE_EQ(m.cost, 80);

    m.cost = 37.5;
    m.price = 52.25;
    EXPECT_EQ(m.SolveMargin(), 1);
    EXPECT_NEAR(m.margin, 28.229665071770334, 1e-12);
    m.margin = 22.5;
    EXPECT_EQ(m.SolveCost(), 1);
    EXPECT_NEAR(m.cost, 40.49375, 1e-12);
    m.cost = 37.5;
    EXPECT_EQ(m.SolvePrice(), 1);
    EXPECT_NEAR(m.price, 48.38709677419355, 1e-12);
}

TEST(ProfitMarginModelTest, DivisionsByZeroAreRefused)
{
    ProfitMarginModel m;
    m.cost = 80;
    m.price = 50;
    m.margin = 100;
    EXPECT_EQ(m.SolvePrice(), 0);
    EXPECT_EQ(m.price, 50);
    m.price = 0;
    EXPECT_EQ(m.SolveMargin(), 0);
    EXPECT_EQ(m.margin, 100);
    m.cost = 0;
    EXPECT_EQ(m.SolveMargin(), 0);  // 0 x infinity
    EXPECT_EQ(m.Clear(), 1);
    EXPECT_EQ(m.cost, 0);
    EXPECT_EQ(m.price, 0);
    EXPECT_EQ(m.margin, 0);
}

}  // namespace
