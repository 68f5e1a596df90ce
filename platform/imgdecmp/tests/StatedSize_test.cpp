// The sizes GIF and JPEG headers state, found wherever the imaging component finds them, and GIFs handed over
// with their first image alone.
#include "platform/imgdecmp/StatedSize.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> Fixture(const char* name)
{
    const std::string bytes = testing_support::ReadFileBytes(
        testing_support::HostPathInWine(std::string(IMGDECMP_FIXTURES) + "/" + name));
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// The JPEG of the fixtures stating 16384 x 16384 (refused) or its 8 x 8 (taken), with bytes put before its
// frame header (at 89), or its frame header's marker replaced.
constexpr size_t kFrameHeader = 89;

std::vector<BYTE> Jpeg(bool huge, const std::vector<BYTE>& before, BYTE marker = 0xC0)
{
    std::vector<BYTE> data = Fixture(huge ? "huge-16384x16384.jpg" : "good-grey.jpg");
    data[kFrameHeader + 1] = marker;
    data.insert(data.begin() + kFrameHeader, before.begin(), before.end());
    return data;
}

// The component passes over any bytes between segments, fill bytes and FF 00, and decodes the frame it then
// finds: a frame header of any kind after any of them is measured, and a sound picture is still taken.
TEST(StatedSize, AJpegFrameIsMeasuredWhateverBytesPrecedeIt)
{
    const struct {
        const char* what;
        std::vector<BYTE> before;
    } strays[] = {
        {"nothing", {}},
        {"a zero byte", {0x00}},
        {"two bytes", {0x12, 0x34}},
        {"a letter", {'A'}},
        {"FF 00", {0xFF, 0x00}},
        {"fill bytes", {0xFF, 0xFF, 0xFF}},
        {"all of them", {0x00, 0xFF, 0x00, 'A', 0x12, 0xFF, 0xFF}},
    };
    for (const auto& c : strays) {
        const std::vector<BYTE> huge = Jpeg(true, c.before), good = Jpeg(false, c.before);
        EXPECT_FALSE(StatedSizesWithinLimits(huge.data(), huge.size())) << c.what;
        EXPECT_TRUE(StatedSizesWithinLimits(good.data(), good.size())) << c.what;
    }
    for (BYTE marker : {0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}) {
        const std::vector<BYTE> huge = Jpeg(true, {0x00}, marker);
        EXPECT_FALSE(StatedSizesWithinLimits(huge.data(), huge.size())) << "frame header FF " << std::hex << int(marker);
    }
    std::vector<BYTE> wide = Jpeg(false, {0x12});
    wide[kFrameHeader + 1 + 7] = 0x40;  // width 16384 + 8 (the height stays 8)
    wide[kFrameHeader + 1 + 8] = 0x08;
    EXPECT_FALSE(StatedSizesWithinLimits(wide.data(), wide.size())) << "a side past 16384";
    for (size_t cut = 2; cut < kFrameHeader + 9; ++cut)
        EXPECT_TRUE(StatedSizesWithinLimits(Jpeg(true, {0x00}).data(), cut)) << "cut at " << cut << ": left to the component";
}

// A user sees a 3 KB picture take 13 to 20 s and 270 MB before it is refused: a segment whose length runs past
// the end of the file is not skipped by the component, which reads on after it and decodes the frame it finds
// there. The frame stating 16384 x 16384 after such a segment is measured like any other.
TEST(StatedSize, AJpegFrameAfterASegmentRunningPastTheEndIsMeasured)
{
    const struct {
        const char* what;
        BYTE marker;
        UINT length;
        BYTE pad;
    } cases[] = {
        {"APP1 of 65535 bytes", 0xE1, 0xFFFF, 0x00},
        {"APP0 of 65535 bytes", 0xE0, 0xFFFF, 0x00},
        {"APP15 of 4096 bytes", 0xEF, 0x1000, 0x00},
        {"a comment of 8192 bytes", 0xFE, 0x2000, 0x00},
        {"APP1 of 65535 bytes over non-zero bytes", 0xE1, 0xFFFF, 0x12},
    };
    const std::vector<BYTE> huge = Fixture("huge-16384x16384.jpg");
    for (const auto& c : cases) {
        std::vector<BYTE> data = {0xFF, 0xD8, 0xFF, c.marker, BYTE(c.length >> 8), BYTE(c.length)};
        data.insert(data.end(), 3000, c.pad);
        data.insert(data.end(), huge.begin() + 2, huge.end());
        ASSERT_LT(data.size(), 2 + c.length) << c.what;
        EXPECT_FALSE(StatedSizesWithinLimits(data.data(), data.size())) << c.what;
    }
}

// The fixtures' JPEG with its one scan (from 146: the header, then its coded data) given `scans` times, each
// scan's data holding `coded`.
std::vector<BYTE> JpegOfScans(int scans, const std::vector<BYTE>& coded)
{
    const std::vector<BYTE> one = Fixture("good-grey.jpg");
    const std::vector<BYTE> header(one.begin() + 146, one.begin() + 156);
    EXPECT_EQ(0xDA, header[1]);
    std::vector<BYTE> data(one.begin(), one.begin() + 146);
    for (int i = 0; i < scans; ++i) {
        data.insert(data.end(), header.begin(), header.end());
        data.insert(data.end(), coded.begin(), coded.end());
    }
    data.insert(data.end(), {0xFF, 0xD9});
    return data;
}

// Every scan is a pass over the whole frame, and the component decodes them all: 10,000 scans of 4096 x 4096
// in 430 KB took minutes. At most 100 are taken; FF 00 and restart markers in coded data are no scans.
TEST(StatedSize, AJpegOfMoreScansThanAnyEncoderWritesIsRefused)
{
    const struct {
        const char* what;
        int scans;
        std::vector<BYTE> coded;
        bool taken;
    } cases[] = {
        {"one scan", 1, {0x3F}, true},
        {"ten scans", 10, {0x3F}, true},
        {"100 scans", 100, {0x3F}, true},
        {"101 scans", 101, {0x3F}, false},
        {"100 scans of stuffed bytes and restarts", 100, {0xFF, 0x00, 0xFF, 0xD0, 0x12, 0xFF, 0xD7}, true},
        {"10,000 scans", 10000, {0x3F}, false},
    };
    for (const auto& c : cases) {
        const std::vector<BYTE> data = JpegOfScans(c.scans, c.coded);
        EXPECT_EQ(c.taken, StatedSizesWithinLimits(data.data(), data.size())) << c.what;
    }
}

// Only a GIF's first image is shown, so only it is handed over: the component decoded every image of the file
// as it opened it (60 of 4096 x 4096 took 13 s and 1 GB).
TEST(StatedSize, AGifIsHandedOverWithItsFirstImageAlone)
{
    const std::vector<BYTE> one = Fixture("good-red.gif");
    ASSERT_EQ(one.size(), 35u);
    std::vector<BYTE> withExtension = one;
    const BYTE control[] = {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00};  // before the image: kept
    withExtension.insert(withExtension.begin() + 19, std::begin(control), std::end(control));
    std::vector<BYTE> extended = withExtension;
    extended.pop_back();
    const std::vector<BYTE> frame(one.begin() + 19, one.end() - 1);
    for (int i = 0; i < 2; ++i) extended.insert(extended.end(), frame.begin(), frame.end());
    extended.push_back(0x3B);
    const std::vector<BYTE> cutFirst(one.begin(), one.begin() + 32);
    const struct {
        const char* what;
        std::vector<BYTE> given, handed;
    } cases[] = {
        {"three images", Fixture("good-red-three-frames.gif"), one},
        {"the second image cut short", Fixture("good-red-second-frame-cut.gif"), one},
        {"an extension before three images", extended, withExtension},
        {"one image", one, one},
        {"one image without its trailer", std::vector<BYTE>(one.begin(), one.end() - 1),
         std::vector<BYTE>(one.begin(), one.end() - 1)},
        {"the first image cut short", cutFirst, cutFirst},
        {"no GIF", Fixture("good-grey.jpg"), Fixture("good-grey.jpg")},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> data = c.given;
        KeepFirstGifImage(&data);
        EXPECT_EQ(c.handed, data) << c.what;
    }
}

} // namespace
