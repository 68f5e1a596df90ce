// Device identity: CE version (configurable), platform type, OEM text, object store, idle time.
#include "platform/wince/DeviceInfo.h"

#include <gtest/gtest.h>

TEST(DeviceInfo, VersionIsTheDevicesAndCanBeSetForTests)
{
    OSVERSIONINFOW info = {};
    // The caller must state the structure's size before the call; the zeroed structure at the end
    // of this test is refused for lacking it.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(CeGetVersionEx(&info));
    EXPECT_EQ(5u, info.dwMajorVersion);
    EXPECT_EQ(1u, info.dwMinorVersion);
    // 3 is the platform id of Windows CE; desktop Windows reports 2.
    EXPECT_EQ(3u, info.dwPlatformId);

    CeSetReportedVersion(4, 21, 1088);
    ASSERT_TRUE(CeGetVersionEx(&info));
    EXPECT_EQ(4u, info.dwMajorVersion);
    EXPECT_EQ(21u, info.dwMinorVersion);
    EXPECT_EQ(1088u, info.dwBuildNumber);
    // The set version outlasts the call, so it has to be undone; three zeros bring the default 5
    // back.
    CeSetReportedVersion(0, 0, 0);
    ASSERT_TRUE(CeGetVersionEx(&info));
    EXPECT_EQ(5u, info.dwMajorVersion);

    OSVERSIONINFOW small = {};
    EXPECT_FALSE(CeGetVersionEx(&small));
}

TEST(DeviceInfo, PlatformTypeAndOemText)
{
    wchar_t text[256];
    ASSERT_TRUE(CeSystemParametersInfo(CE_SPI_GETPLATFORMTYPE, sizeof text, text, 0));
    EXPECT_STREQ(L"PocketPC", text);
    ASSERT_TRUE(CeSystemParametersInfo(CE_SPI_GETOEMINFO, sizeof text, text, 0));
    EXPECT_STRNE(L"", text);
    // The size is passed in bytes, not characters. Four characters hold three letters and the
    // terminator, so "PocketPC" becomes "Poc" and the call still succeeds.
    wchar_t tiny[4];
    ASSERT_TRUE(CeSystemParametersInfo(CE_SPI_GETPLATFORMTYPE, sizeof tiny, tiny, 0));
    EXPECT_STREQ(L"Poc", tiny) << "cut to the buffer with its terminator";
    // With size 0 not even the terminator fits, so this fails instead of cutting the text.
    EXPECT_FALSE(CeSystemParametersInfo(CE_SPI_GETPLATFORMTYPE, 0, tiny, 0));
}

TEST(DeviceInfo, StoreAndIdleTime)
{
    CE_STORE_INFORMATION store = {};
    ASSERT_TRUE(CeGetStoreInformation(&store));
    EXPECT_GT(store.dwStoreSize, 0u);
    EXPECT_LE(store.dwFreeSize, store.dwStoreSize);
    EXPECT_FALSE(CeGetStoreInformation(nullptr));
    DWORD first = CeGetIdleTime();
    Sleep(50);
    // Idle time may stand still on a busy machine, so equal values pass.
    EXPECT_GE(CeGetIdleTime(), first);
}
