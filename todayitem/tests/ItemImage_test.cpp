// The item's pictures: sound files load, and files beyond the item's or the decoder library's limits give no
// picture, at once.
#include "ItemImage.h"

#include "platform/imgdecmp/tests/OversizedPictures.h"
#include "platform/testing/CallCost.h"
#include "platform/testing/HostCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring Fixture(const char* name)
{
    return testing_support::HostPathInWine(std::string(oversized_pictures::kFolder) + "/" + name);
}

} // namespace

// A digit strip of 1 x 16,777,216 stalled the Today screen for more than 20 s (its glyphs were drawn at the
// strip's full height); one of 1 x 16384, which the decoder library takes, is still no picture of the item.
TEST(ItemImage, PicturesBeyondTheItemsLimitsGiveNoPictureAtOnce)
{
    HDC screen = GetDC(nullptr);
    ItemImage sound;
    ASSERT_EQ(1, sound.Load(screen, Fixture("good-24bit.bmp").c_str(), 1000, 500));
    EXPECT_EQ(3, sound.Width());
    ItemImage gif;
    ASSERT_EQ(1, gif.Load(screen, Fixture("good-red.gif").c_str(), 1000, 500));  // the component loaded

    std::vector<const char*> names(std::begin(oversized_pictures::kBmpFiles), std::end(oversized_pictures::kBmpFiles));
    names.insert(names.end(), std::begin(oversized_pictures::kOtherFiles), std::end(oversized_pictures::kOtherFiles));
    names.push_back("huge-1x16384-rle8.bmp");
    for (const char* name : names) {
        ItemImage image;
        int loaded = -1;
        const testing_support::CallCost cost =
            testing_support::MeasureCall([&] { loaded = image.Load(screen, Fixture(name).c_str(), 1000, 500); });
        EXPECT_EQ(0, loaded) << name;
        EXPECT_EQ(nullptr, image.Dc()) << name;
        EXPECT_EQ(0, image.Height()) << name;
        EXPECT_LT(cost.milliseconds, oversized_pictures::kMostMilliseconds) << name;
        EXPECT_LT(cost.extraBytes, oversized_pictures::kMostExtraBytes) << name;
    }
    ReleaseDC(nullptr, screen);
}
