// The progress sink base: a sink that implements nothing answers 0 and ignores events.
#include "explorer/storage/FATProgressSink.h"

#include <gtest/gtest.h>

TEST(FATProgressSink, DefaultBodiesAnswerZero)
{
    CFATProgressSink sink;
    EXPECT_EQ(0, sink.SpareQuery());
    EXPECT_EQ(0, sink.OnProgress(0, 0, 512, 0, eChainCluster, 7, 1));
}
