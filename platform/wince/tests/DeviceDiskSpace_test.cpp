// Disk space of card folders comes from their images; other paths from the host disk.
#include "platform/wince/DeviceDiskSpace.h"

#include "platform/card/StorageCard.h"

#include <gtest/gtest.h>
#include <string>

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

// The free space shown for a path and the room a write there is checked against find the same card, however
// the path into it is spelled.
TEST(DeviceDiskSpace, EverySpellingOfACardPathIsAnsweredByThatCard)
{
    wchar_t shortName[MAX_PATH] = L"";
    ASSERT_GT(GetShortPathNameW(L"\\Storage Card", shortName, MAX_PATH), 0u);
    std::wstring shortCard = shortName;
    if (shortCard.size() > 1 && shortCard[1] == L':') shortCard = shortCard.substr(2);
    ASSERT_NE(std::wstring::npos, shortCard.find(L'~'));
    const std::wstring spellings[] = {L"\\Storage Card\\Documents", L"\\storage card", L"\\Temp\\..\\Storage Card",
                                      L"\\.\\Storage Card\\Documents", shortCard, shortCard + L"\\Documents",
                                      L"/Storage Card/Documents", L"D:/Storage Card", L"\\\\?\\D:\\Storage Card\\Documents"};
    for (const std::wstring& path : spellings) {
        DWORD clusterBytes = 0;
        ULONGLONG freeClusters = 0;
        ASSERT_TRUE(CeGetCardSpace(path.c_str(), &clusterBytes, &freeClusters)) << path;
        ULARGE_INTEGER avail, total, freeBytes;
        ASSERT_TRUE(CeGetDiskFreeSpaceEx(path.c_str(), &avail, &total, &freeBytes)) << path;
        EXPECT_EQ(freeClusters * clusterBytes, avail.QuadPart) << path;
        EXPECT_LE(total.QuadPart, 16ull << 20) << path;
    }
}
