// Deleting through a pointer variable leaves it null; a null variable stays null.
#include "explorer/core/FreeAndNull.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    explicit Counted(int& deletions) : m_deletions(deletions) {}
    ~Counted() { ++m_deletions; }
    int& m_deletions;
};

} // namespace

TEST(FreeAndNull, DeletesOnceAndClearsTheVariable)
{
    int deletions = 0;
    Counted* object = new Counted(deletions);
    FreeAndNull(object);
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(nullptr, object);
    FreeAndNull(object);
    EXPECT_EQ(1, deletions);
}
