// Disk space of card folders comes from their images; other paths from the host disk.
#include "platform/wince/DeviceDiskSpace.h"

#include <gtest/gtest.h>

TEST(DeviceDiskSpace, CardsAnswerFromTheirImages)
{
    ULARGE_INTEGER avail, total, freeBytes;
    ASSERT_TRUE(CeGetDiskFreeSpaceEx(L"\\Storage Card\\Documents", &avail, &total, &freeBytes));
    EXPECT_GT(total.QuadPart, 15ull << 20);
    EXPECT_LE(total.QuadPart, 16ull << 20);
    EXPECT_LT(freeBytes.QuadPart, total.QuadPart) << "the card holds the sample files";
    EXPECT_EQ(avail.QuadPart, freeBytes.QuadPart);

    ULARGE_INTEGER hostTotal;
    ASSERT_TRUE(CeGetDiskFreeSpaceEx(L"\\Temp", nullptr, &hostTotal, nullptr));
    EXPECT_NE(total.QuadPart, hostTotal.QuadPart);
    ASSERT_TRUE(CeGetDiskFreeSpaceEx(L"\\storage card", nullptr, &hostTotal, nullptr));
    EXPECT_EQ(total.QuadPart, hostTotal.QuadPart) << "card folders match without regard to case";
}
