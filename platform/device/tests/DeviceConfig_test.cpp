// device.cfg parsing and the test device's own configuration.
#include "platform/device/DeviceConfig.h"

#include <gtest/gtest.h>
#include <windows.h>

// Parses a configuration text held in memory against a base folder, then checks that the
// configuration of the running test device names one card whose image exists on disk.
TEST(DeviceConfig, ParsesCardsAndValuesAndSkipsBadLines)
{
    device::DeviceConfig cfg = device::ParseDeviceConfig(
        L"# comment\r\ncard=Storage Card|DSK1:|card1.img\r\ncard=SD|DSK2:|/abs/sd.img\r\ncard=broken|DSK3:\r\n"
        L"screen=480x640\r\nos_version=4.21\r\nnonsense\r\n",
        L"Z:\\data");
    // The line "card=broken|DSK3:" has no image field and yields no card, so two of three remain;
    // ASSERT stops before the indexing below.
    ASSERT_EQ(2u, cfg.cards.size());
    EXPECT_EQ(L"Storage Card", cfg.cards[0].folder);
    EXPECT_EQ(L"DSK1:", cfg.cards[0].rawDevice);
    EXPECT_EQ(L"Z:\\data\\card1.img", cfg.cards[0].imagePath);
    // A leading slash keeps the image out of the base folder, unlike card1.img above.
    EXPECT_EQ(L"Z:\\abs\\sd.img", cfg.cards[1].imagePath);
    EXPECT_EQ(L"480x640", cfg.screen);
    EXPECT_EQ(L"4.21", cfg.osVersion);
    EXPECT_TRUE(device::ParseDeviceConfig(L"", L"").cards.empty());
}

TEST(DeviceConfig, TestDeviceHasOneCardWithItsImage)
{
    const device::DeviceConfig& cfg = device::GetDeviceConfig();
    ASSERT_EQ(1u, cfg.cards.size());
    EXPECT_EQ(L"Storage Card", cfg.cards[0].folder);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(cfg.cards[0].imagePath.c_str()));
}
