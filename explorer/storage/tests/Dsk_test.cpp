// Raw card devices: enumeration, identity decoding, the failure paths of the device queries, byte sizes,
// volume flags and raw sector transfer.
#include "StorageFixtures.h"

#include "explorer/core/CfgAccess.h"
#include "explorer/core/Settings.h"
#include "explorer/storage/ByteSize.h"
#include "explorer/storage/Dsk.h"
#include "platform/device/DeviceConfig.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/RawDevices.h"

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

// Drives the card list of CDsk against a simulated device: a test points device names at images,
// sets an identity or arms failures, calls Refresh, and then compares the records and the log. The
// list, the bound handle and the switch for identity requests are static state shared by the
// tests, so TearDown resets the images and the switch before it refreshes the list. Armed failures
// are used up by the requests that follow, so they have to be set just before the call under test.
// Byte sizes and volume flags are plain formatting and need no fixture.
class Dsk : public ::testing::Test {
protected:
    void SetUp() override { StartLog(L"storage-dsk"); }
    void TearDown() override
    {
        StopLog();
        ForgetImages();
        // The identity failure test leaves this at 1, which would turn the identity texts of later
        // tests into N/A.
        GetGlobalSettings().m_bDisableGetStorageIDIOCTL = 0;
        CDsk::Refresh();
    }
};

TEST_F(Dsk, FindsTheConfiguredCardAndTheImagesPointedAt)
{
    CDsk::Refresh();
    ASSERT_EQ(1, CDsk::GetCardCount());
    DSKINFO* card = CDsk::GetCardDI(0);
    EXPECT_EQ(CString(L"DSK1:"), card->strDeviceName);
    std::string image = testing_support::ReadFileBytes(device::GetDeviceConfig().cards[0].imagePath);
    // The 16384 KB image gives 16777216 / 512 = 32768 sectors.
    EXPECT_EQ(image.size() / 512, card->dwTotalSectors);
    EXPECT_EQ(512u, card->dwBytesPerSector);
    EXPECT_EQ((ULONGLONG)image.size(), card->ullSizeInBytes);
    // No volume is paired yet: the index is set by PairDevicesWithVolumes, which this test does
    // not run.
    EXPECT_EQ(-1, card->nVolumeIndex);
    EXPECT_EQ(1, card->bDeviceInfoValid);
    EXPECT_EQ(CString(L"STORAGE_DEVICE_CLASS_BLOCK"), card->strDeviceClass);
    EXPECT_EQ(CString(L"FLASH, REMOVABLE MEDIA"), card->strDeviceType);
    EXPECT_EQ(CString(L"READWRITE"), card->strDeviceFlags);
    ASSERT_EQ(16384u * 1024u, image.size()) << "make-device makes a 16384 KB card image";
    EXPECT_EQ(CString(L"Size: 16.00 MB"), card->strSizeLine);
    EXPECT_EQ(nullptr, CDsk::GetCardDI(1));
    EXPECT_EQ(nullptr, CDsk::GetCardDI(-1));
    EXPECT_NE(std::string::npos, Log().find("GetCardDI::GetCardDI() Invalid card index, aborting!"));

    // SDC3: is added before DSK7: but listed after it, so the order of the list does not follow
    // the order of adding.
    UseImage(L"SDC3:", nullptr, FixturePath(L"fat12.img"));
    UseImage(L"DSK7:", nullptr, FixturePath(L"fat32.img"));
    CDsk::Refresh();
    ASSERT_EQ(3, CDsk::GetCardCount());
    EXPECT_EQ(CString(L"DSK1:"), CDsk::GetCardDI(0)->strDeviceName);
    EXPECT_EQ(CString(L"DSK7:"), CDsk::GetCardDI(1)->strDeviceName);
    EXPECT_EQ(CString(L"SDC3:"), CDsk::GetCardDI(2)->strDeviceName);

    ForgetImages();
    UseImage(L"DSK1:", nullptr, L"");
    StartLog(L"storage-dsk", true);
    EXPECT_EQ(0, CDsk::EnumerateFlashDisks());
    EXPECT_NE(std::string::npos, Log().find("0 storage cards found"));
}

TEST_F(Dsk, ManufacturerTextsDecodeByTheirRules)
{
    // Case is ignored, and a card type needs its whole product prefix: SDCF gives type 1, while
    // SDC still gives the manufacturer but type 0. The numeric texts must not match inside a
    // longer one: 310 ends in 10 and is still unknown.
    const struct {
        const wchar_t* id;
        const wchar_t* name;
        int code;
        int type;
    } cases[] = {
        {L"SanDisk SDCF1234", L"SanDisk", 27, 1}, {L"sandisk sdcf", L"SanDisk", 27, 1}, {L"SanDisk", L"SanDisk", 27, 0},
        {L"SanDisk SDC", L"SanDisk", 27, 0},      {L"30", L"SanDisk", 27, 2},         {L"10", L"I-O Data", 13, 2},
        {L"hms360404", L"Hitachi", 8, 6},         {L"TOSHIBA THNCF", L"Toshiba", 30, 1}, {L"TOSHIBA THN", L"Toshiba", 30, 0},
        {L"Kessrow", L"N/A", 0, 0},               {L"310", L"N/A", 0, 0},
    };
    for (const auto& c : cases) {
        DSKINFO record;
        record.strManufacturerID = c.id;
        CDsk::GetManufacturer(&record);
        EXPECT_EQ(CString(c.name), record.strManufacturerName) << Narrow(c.id);
        EXPECT_EQ(c.code, record.nManufacturerCode) << Narrow(c.id);
        EXPECT_EQ(c.type, record.nCardType) << Narrow(c.id);
    }
    // Types 0 and 14 have no entry of their own; the fallback differs by form, N/A for the long
    // name and Unknown for the short one.
    const struct {
        int type;
        const wchar_t* longName;
        const wchar_t* shortName;
    } types[] = {{1, L"Compact Flash", L"CF"}, {3, L"Micro secure digital card", L"MicroSD"},
                 {7, L"File store", L"File store"}, {8, L"RAM store", L"FStore"}, {13, L"Network", L"NET"},
                 {0, L"N/A", L"Unknown"}, {14, L"N/A", L"Unknown"}};
    for (const auto& t : types) {
        EXPECT_EQ(CString(t.longName), CDsk::GetCardTypeName(t.type, FALSE)) << t.type;
        EXPECT_EQ(CString(t.shortName), CDsk::GetCardTypeName(t.type, TRUE)) << t.type;
    }
}

TEST_F(Dsk, StorageIdentityIsReadSwappedBackAndDecoded)
{
    // The serial number goes in with two leading blanks and is expected without them. The
    // manufacturer text also feeds the decoding, so SDCF ends up as Compact Flash in the card type
    // line.
    CeSetRawDeviceIdentity(L"DSK1:", "SanDisk SDCF4000", "  0042SERIAL");
    CDsk::Refresh();
    DSKINFO* card = CDsk::GetCardDI(0);
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(CString(L"SanDisk SDCF4000"), card->strManufacturerID);
    EXPECT_EQ(CString(L"0042SERIAL"), card->strSerialNumber);
    EXPECT_EQ(CString(L"Card type: Compact Flash"), card->strCardTypeLine);
    EXPECT_EQ(CString(L"Manufacturer: SanDisk"), card->strManufacturerLine);
    EXPECT_EQ(CString(L"Details: N/A"), card->strDetailsLine);

    // The two texts are independent: without a manufacturer the serial number is still read.
    CeSetRawDeviceIdentity(L"DSK1:", nullptr, "ABCD");
    CDsk::Refresh();
    EXPECT_EQ(CString(L"N/A"), CDsk::GetCardDI(0)->strManufacturerID);
    EXPECT_EQ(CString(L"ABCD"), CDsk::GetCardDI(0)->strSerialNumber);
}

TEST_F(Dsk, StorageIdentityFailuresLeaveNotAvailableTexts)
{
    CeSetRawDeviceIdentity(L"DSK1:", "TOSHIBA THNCF1", "77");
    // The failure is told by the last error and not by the result of the request alone, so with
    // error 0 the answer is still decoded.
    CeFailNextRequest(IOCTL_DISK_GET_STORAGEID, 0);
    CDsk::Refresh();
    EXPECT_EQ(CString(L"TOSHIBA THNCF1"), CDsk::GetCardDI(0)->strManufacturerID) << "a failure with last error 0 counts as answered";

    // An ordinary failure blanks both texts for this refresh but does not switch the request off:
    // the stored mark is 0 afterwards.
    CeFailNextRequest(IOCTL_DISK_GET_STORAGEID, ERROR_GEN_FAILURE);
    CDsk::Refresh();
    EXPECT_EQ(CString(L"N/A"), CDsk::GetCardDI(0)->strManufacturerID);
    EXPECT_EQ(CString(L"N/A"), CDsk::GetCardDI(0)->strSerialNumber);
    EXPECT_NE(std::string::npos, Log().find("IOCTL_DISK_GET_STORAGEID failed, hDev: 0x"));
    // 7 is neither of the two values expected below, so a mark that was not read cannot pass for
    // one that was.
    DWORD stored = 7;
    CfgReadAppDword(stored, L"GetStorageIDIOCTLFailed", 7);
    EXPECT_EQ(0u, stored);

    // An answer one byte larger than the buffer is treated as a broken driver: the request is
    // switched off in the settings and the mark 1 is stored.
    CeSetStorageIdAnswerSize(kStorageIdBufferSize + 1);
    CDsk::Refresh();
    EXPECT_EQ(CString(L"N/A"), CDsk::GetCardDI(0)->strManufacturerID);
    EXPECT_EQ(1u, GetGlobalSettings().m_bDisableGetStorageIDIOCTL);
    CfgReadAppDword(stored, L"GetStorageIDIOCTLFailed", 7);
    EXPECT_EQ(1u, stored);
    EXPECT_NE(std::string::npos, Log().find("bad diver implementation of IOCTL_DISK_GET_STORAGEID"));

    // Taking the odd answer size back does not bring the identity back, because the switch is
    // looked at before the request is made.
    CeSetStorageIdAnswerSize(0);
    CDsk::Refresh();
    EXPECT_EQ(CString(L"N/A"), CDsk::GetCardDI(0)->strManufacturerID) << "the request stays switched off";
    EXPECT_NE(std::string::npos, Log().find("DisableGetStorageIDIOCTL is ON, assuming N/A..."));
    // TearDown resets the switch in memory; the stored mark has to be cleared here or it would
    // outlast the test.
    CfgWriteAppDword(L"GetStorageIDIOCTLFailed", 0);
}

TEST_F(Dsk, GeometryIsTriedFourWaysAndADeviceWithoutItIsNotListed)
{
    // Two failures for the first code and one for the second use up attempts 1 to 3, so attempt 4
    // delivers the geometry. The device info request fails as well, which clears bDeviceInfoValid
    // but keeps the card in the list.
    CeFailNextRequest(IOCTL_DISK_GETINFO, ERROR_NOT_SUPPORTED, 2);
    CeFailNextRequest(DISK_IOCTL_GETINFO, ERROR_NOT_SUPPORTED, 1);
    CeFailNextRequest(IOCTL_DISK_DEVICE_INFO, ERROR_NOT_SUPPORTED, 1);
    CDsk::Refresh();
    ASSERT_EQ(1, CDsk::GetCardCount());
    EXPECT_EQ(0, CDsk::GetCardDI(0)->bDeviceInfoValid);
    EXPECT_GT(CDsk::GetCardDI(0)->dwTotalSectors, 0u);
    std::string log = Log();
    for (const char* text : {"IOCTL_DISK_GETINFO [1] failed", "IOCTL_DISK_GETINFO [2] failed", "DISK_IOCTL_GETINFO [3] failed",
                             "IOCTL_DISK_DEVICE_INFO failed"})
        EXPECT_NE(std::string::npos, log.find(text)) << text;
    // Attempt 4 succeeded, so it must not be logged as failed.
    EXPECT_EQ(std::string::npos, log.find("DISK_IOCTL_GETINFO [4] failed"));

    // Now 2 + 2 failures cover all four attempts, and a device without geometry is dropped from
    // the list.
    CeFailNextRequest(IOCTL_DISK_GETINFO, ERROR_NOT_SUPPORTED, 2);
    CeFailNextRequest(DISK_IOCTL_GETINFO, ERROR_NOT_SUPPORTED, 2);
    CDsk::Refresh();
    EXPECT_EQ(0, CDsk::GetCardCount());
    EXPECT_NE(std::string::npos, Log().find("DISK_IOCTL_GETINFO failed, hDev: 0x"));
}

TEST_F(Dsk, BindFailuresAreLoggedByTheirCode)
{
    EXPECT_EQ(nullptr, CDsk::Bind(L"DSK9:"));
    // Bind answers null for both failures; the reason has to be taken from GetLastBindError.
    EXPECT_EQ((DWORD)ERROR_DEV_NOT_EXIST, CDsk::GetLastBindError());
    CeFailNextOpen(ERROR_ACCESS_DENIED);
    EXPECT_EQ(nullptr, CDsk::Bind(L"DSK1:"));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, CDsk::GetLastBindError());
    std::string log = Log();
    // The log is expected to hold both levels, a warning and an error, as well as both device
    // names.
    EXPECT_NE(std::string::npos, log.find("[warn @"));
    EXPECT_NE(std::string::npos, log.find("]: Bind to DSK9: failed"));
    EXPECT_NE(std::string::npos, log.find("[err! @"));
    EXPECT_NE(std::string::npos, log.find("]: Bind to DSK1: failed"));
    HANDLE h = CDsk::Bind(L"DSK1:");
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(h, CDsk::GetBoundHandle());
    // Unbind with null releases the handle that Bind kept, so the caller need not pass it.
    EXPECT_TRUE(CDsk::Unbind(nullptr));
    EXPECT_EQ(nullptr, CDsk::GetBoundHandle());
}

TEST_F(Dsk, SectorsAreReadAsTheImageHoldsThemAndPatternsWritten)
{
    // Work on a copy, since the writes below would change the fixture for other tests.
    std::wstring copy = L"\\Temp\\storage-write.img";
    CreateDirectoryW(L"\\Temp", nullptr);
    ASSERT_TRUE(CopyFileW(FixturePath(L"fat12.img").c_str(), copy.c_str(), FALSE));
    UseImage(L"DSK8:", nullptr, copy);
    std::string image = testing_support::ReadFileBytes(copy);
    HANDLE h = CDsk::Probe(L"DSK8:");
    ASSERT_NE(nullptr, h);
    std::vector<BYTE> sectors(3 * 512);
    // Three sectors from 19 are the bytes 9728 to 11263 of the image.
    ASSERT_TRUE(CDsk::ReadSectors(h, 19, 3, 512, sectors.data()));
    EXPECT_EQ(image.substr(19 * 512, 3 * 512), std::string(sectors.begin(), sectors.end()));
    DWORD total = (DWORD)(image.size() / 512);
    // The read starts at the last sector and asks for two, so its second sector lies just past the
    // end. The log names both ends of the range and status 27, ERROR_SECTOR_NOT_FOUND.
    EXPECT_FALSE(CDsk::ReadSectors(h, total - 1, 2, 512, sectors.data()));
    EXPECT_NE(std::string::npos,
              Log().find("DISK_IOCTL_READ failed reading from sectors " + std::to_string(total - 1) + " through " +
                         std::to_string(total) + ". SG_REQ.sr_status=27..."));
    // WritePattern answers at least 1 for success and 0 for failure. Without a data pointer it
    // repeats the pattern; with one it writes the data.
    EXPECT_GE(CDsk::WritePattern(h, 100, 2, 512, nullptr, 0xA5A55A5A), 1u);
    const char data[512] = "written through the raw device";
    EXPECT_GE(CDsk::WritePattern(h, 102, 1, 512, data, 0), 1u);
    // Sectors count from 0, so number total is the first one that does not exist.
    EXPECT_EQ(0u, CDsk::WritePattern(h, total, 1, 512, nullptr, 0));
    EXPECT_TRUE(CDsk::Unbind(h));
    std::string after = testing_support::ReadFileBytes(copy);
    // The pattern lies in the image low byte first: 0xA5A55A5A becomes 5A 5A A5 A5, so i % 4 below
    // 2 means 5A.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(i % 4 < 2 ? '\x5a' : '\xa5', after[100 * 512 + i]) << i;
    EXPECT_EQ(std::string(data, 512), after.substr(102 * 512, 512));
    DeleteFileW(copy.c_str());
}

TEST(ByteSize, FormatsByTheRules)
{
    // A unit changes only above its limit, not at it: 1024 stays in bytes and 0x40000000 is
    // 1024.00 MB, while one byte more is 1.00 GB. The switches in turn hold gigabytes down to MB,
    // show small sizes as KB, and drop the blank and the decimals.
    const struct {
        ULONGLONG value;
        BOOL noGB, noByteUnit, shortSuffix;
        const wchar_t* text;
    } cases[] = {
        {1536, FALSE, FALSE, FALSE, L"1.50 KB"},       {1, FALSE, FALSE, FALSE, L"1 byte"},
        {0, FALSE, FALSE, FALSE, L"0 bytes"},          {1024, FALSE, FALSE, FALSE, L"1024 bytes"},
        {512, FALSE, TRUE, FALSE, L"0.50 KB"},         {3ull << 30, FALSE, FALSE, TRUE, L"3GB"},
        {0x40000000, FALSE, FALSE, FALSE, L"1024.00 MB"}, {0x40000001, FALSE, FALSE, FALSE, L"1.00 GB"},
        {5ull << 30, TRUE, FALSE, FALSE, L"5120.00 MB"}, {0x180000, FALSE, FALSE, FALSE, L"1.50 MB"},
        {0x100000, FALSE, FALSE, TRUE, L"1024KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.text), FormatByteSize(c.value, c.noGB, c.noByteUnit, c.shortSuffix)) << c.value;
}

TEST(VolumeFlags, NamesTheSetBitsInOrder)
{
    EXPECT_EQ(CString(L""), CDsk::FormatVolumeFlags(0));
    // Names run from the lowest bit up: 0x5 is 0x1 and 0x4, in that order.
    EXPECT_EQ(CString(L"NONREM, FAKE_BPB"), CDsk::FormatVolumeFlags(0x5));
    EXPECT_EQ(CString(L"CHNGD, DMF"), CDsk::FormatVolumeFlags(0x840));
    // Two bits are set, 0x200 and 0x1000, but just one name comes out, so a bit without a name
    // adds neither text nor comma.
    EXPECT_EQ(CString(L"UNF"), CDsk::FormatVolumeFlags(0x1200));
}

} // namespace
