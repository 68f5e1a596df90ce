// Damaged volumes: truncated and garbage images, damaged boot sectors, cyclic FATs, entries pointing
// outside the volume and folders pointing back at their parents end with a log record, never a hang.
#include "StorageFixtures.h"

#include "explorer/storage/CountedAlloc.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/DiskIoctl.h"

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

// The count doubles as a brake. EnumItemFATFS answers TRUE for entries 1 to 99,999 and FALSE from
// the 100,000th on, so a walk that heeds the answer ends even on a cyclic folder, and the tests'
// much smaller expected counts then fail.
class Counter : public CFSEnumSink {
public:
    int entries = 0;
    BOOL EnumItemFATFS(FATFINDDATA*, const wchar_t*) override { return ++entries < 100000; }
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
};

class FatBadInput : public RawCardTest {
protected:
    FatBadInput() : RawCardTest(L"DSK6:", L"storage-bad") {}
    // Hides the base's Open and checks its result with EXPECT, so a test goes on after an
    // unexpected result and still checks the log and the volume.
    void Open(const wchar_t* image, bool expectOpen = true) { EXPECT_EQ(expectOpen, RawCardTest::Open(image)); }
};

TEST_F(FatBadInput, GarbageBootSectorIsRefused)
{
    Open(L"garbage.img", false);
    EXPECT_NE(std::string::npos, Log().find("Could not find a valid boot sector"));
    // A refused opening must leave no device handle in the volume.
    EXPECT_EQ(nullptr, m_volume.hDevice);
}

// A FAT32 card whose boot sector and its backup lost their signature: the whole search for a boot sector and
// the scan for another BPB still run, but in runs of many sectors a request, and the card is refused.
TEST_F(FatBadInput, ACardWithoutABootSectorIsRefusedInFewRequests)
{
    CeClearDeviceFaults();
    Open(L"noboot32.img", false);
    EXPECT_NE(std::string::npos, Log().find("Error parsing the BPB")) << "the FSINFO sector's guess was tried";
    EXPECT_EQ(nullptr, m_volume.hDevice);
    const DWORD reads = CeRequestCount(DISK_IOCTL_READ);
    // Without this lower bound a count of 0, from an opening that read nothing, would pass the
    // next check.
    EXPECT_GT(reads, 0u);
    // 65,535 and 4,096 make 69,631 sectors; staying below 400 requests needs an average of more
    // than 174 sectors a request.
    EXPECT_LT(reads, 400u) << "65,535 sectors searched and 4,096 scanned, not one a request";
    CeClearDeviceFaults();
}

SIZE_T g_largestBlock = 0;
// Answers false for each size, so no allocation is made to fail and the hook only watches. The
// maximum is not reset here: another test using it would have to set it back to 0 first.
bool RecordBlock(SIZE_T size)
{
    g_largestBlock = size > g_largestBlock ? size : g_largestBlock;
    return false;
}

// A boot sector claiming FATs of 3,900 sectors for 359 clusters: the whole-FAT cache holds and reads the three
// sectors of the clusters' entries (and the one after), not the 2 MB claimed.
TEST_F(FatBadInput, AnOversizedFatIsCachedForItsClustersOnly)
{
    CeClearDeviceFaults();
    // The hook stays in place for the opening alone, so that blocks taken by later calls do not
    // count towards the maximum.
    SetCountedAllocFailHook(RecordBlock);
    Open(L"bigfat.img");
    SetCountedAllocFailHook(nullptr);
    ASSERT_EQ(3900u, m_volume.dwSectorsPerFAT);
    ASSERT_EQ(359u, m_volume.dwTotalClusters);
    EXPECT_TRUE(m_volume.bFATCached);
    // The size is in bytes here, as the whole FAT is held: 1,536 bytes against the 3,900 * 512 =
    // 1,996,800 claimed. With slots the same field counts slots.
    EXPECT_EQ(3u * 512, m_volume.dwFATCacheSize);
    EXPECT_LE(g_largestBlock, 256u * 512) << "no block beyond the boot search's run, none sized by the claimed FAT";
    EXPECT_LT(CeRequestCount(DISK_IOCTL_READ), 20u) << "the claimed FAT is not read at the opening";
    // Starts at 1 so that the 0 expected below proves that the call stored a value.
    DWORD value = 1;
    // Cluster numbers start at 2, so 359 clusters are numbered 2 to 360.
    EXPECT_TRUE(CFATHelper::GetFATClusterValue(&m_volume, 360, &value, -1)) << "the last cluster's entry";
    EXPECT_EQ(0u, value);
    CeClearDeviceFaults();
}

// Volumes the raw device cannot carry: larger than the device, or with sectors of another size.
TEST_F(FatBadInput, VolumesThatDoNotFitTheDeviceAreRefused)
{
    const struct {
        const wchar_t* image;
        const char* warning;
    } cases[] = {
        {L"truncated.img", "Warning, the volume's 8384 sectors from sector 0 do not fit in the device's 96 sectors!"},
        {L"huge.img", "Warning, the volume's 17825792 sectors from sector 0 do not fit in the device's 64 sectors!"},
        {L"sector1024.img", "Warning, the volume's sectors of 1024 bytes differ from the device's sectors of 512 bytes!"},
    };
    for (const auto& c : cases) {
        Open(c.image, false);
        EXPECT_NE(std::string::npos, Log().find(c.warning)) << Narrow(c.image);
        // The same m_volume is used for the next image, so each refusal must leave neither a
        // handle nor the initialised mark behind.
        EXPECT_EQ(nullptr, m_volume.hDevice);
        EXPECT_EQ(0, m_volume.bInitialized);
        StopLog();
    }
}

TEST_F(FatBadInput, FailedClusterReadEndsTheWalkWithItsRecords)
{
    Open(L"fat32.img");
    // Armed after the opening, whose own reads would otherwise use up the fault. The next read is
    // then the walk's first, of the root folder, which on FAT32 is an ordinary cluster chain and
    // so goes through ReadCluster.
    CeFailNextRequest(DISK_IOCTL_READ, ERROR_READ_FAULT);
    Counter walk;
    // The walk returns TRUE although its only cluster could not be read: the failure shows in the
    // log and in the missing entries, not in the result.
    EXPECT_TRUE(CFATHelper::EnumFATFS(&m_volume, L"\\", L"*", &walk, TRUE));
    EXPECT_EQ(0, walk.entries);
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("ReadCluster failed!"));
    EXPECT_NE(std::string::npos, log.find("Could not read cluster"));
}

// FULLDIR's two full clusters point at each other: each entry is handed over once, then the walk ends.
TEST_F(FatBadInput, LoopingFolderChainIsWalkedOnceAndEnds)
{
    Open(L"dirloop.img");
    Counter walk;
    EXPECT_TRUE(CFATHelper::EnumFATFS(&m_volume, L"\\FULLDIR", L"*", &walk, TRUE));
    // Two full clusters of 16 entries give 32; going round once more would give at least 48.
    EXPECT_EQ(32, walk.entries);
    EXPECT_NE(std::string::npos, Log().find("Error, the cluster chain of the folder starting at cluster"));
}

TEST_F(FatBadInput, CyclicChainEndsWithAnErrorRecord)
{
    Open(L"cyclic.img");
    unsigned first = 0, last = 0;
    // The fixture names the first and last cluster of the loop. The checks below take the clusters
    // between them as consecutive: with 5 and 8, chain[3] has to be 8.
    sscanf(FixtureText(L"cyclic.loop").c_str(), "%u %u", &first, &last);
    DWORD start = 0;
    CDWordArray chain;
    // A loop does not make the call fail. The clusters gathered up to the stop are handed over,
    // and only the log tells that the chain was cut.
    EXPECT_TRUE(CFATHelper::GetStartFileCluster(L"\\LOOP.BIN", &start, &m_volume, FALSE, &chain));
    EXPECT_EQ(first, start);
    // A chain that visits no cluster twice cannot be longer than the volume's cluster count, so
    // this bounds how late the loop may be noticed.
    EXPECT_LE((DWORD)chain.GetSize(), m_volume.dwTotalClusters);
    EXPECT_EQ(first, chain[0]);
    EXPECT_EQ(last, chain[(int)(last - first)]);
    EXPECT_NE(std::string::npos, Log().find("loops, aborting!"));
}

TEST_F(FatBadInput, EntriesPointingOutsideTheVolumeAreNotRead)
{
    Open(L"outside.img");
    DWORD start = 0;
    CDWordArray chain;
    EXPECT_TRUE(CFATHelper::GetStartFileCluster(L"\\FAR.BIN", &start, &m_volume, FALSE, &chain));
    EXPECT_EQ(65000u, start);
    // The start cluster is put in the chain as the folder entry gives it; the walk stops there
    // because 65000 has no FAT entry to follow.
    EXPECT_EQ(1, chain.GetSize());
    Counter walk;
    EXPECT_TRUE(CFATHelper::EnumFATFS(&m_volume, L"\\", L"*", &walk, TRUE));
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("lies outside the volume's data clusters"));
    EXPECT_NE(std::string::npos, log.find("Error reading cluster 65000, aborting!"));
    FATFINDDATA search;
    // A search in a folder that cannot be read does fail by its result, unlike the enumeration
    // above, which returns TRUE.
    EXPECT_FALSE(CFATHelper::FindFirst(&search, &m_volume, L"\\AWAY\\*"));
}

TEST_F(FatBadInput, FolderPointingBackToItsParentIsNotEnteredAgain)
{
    Open(L"ancestor.img");
    Counter walk;
    EXPECT_TRUE(CFATHelper::EnumFATFS(&m_volume, L"\\", L"*", &walk, TRUE));
    // The bound only has to tell one pass from a repeated descent, which would list the same
    // entries at each level.
    EXPECT_LT(walk.entries, 50);
    EXPECT_NE(std::string::npos, Log().find("points back to an enclosing folder"));
}

// Boot sectors damaged one field at a time; each is refused with its warning.
struct Damage {
    const wchar_t* image;
    const char* what;
    size_t offset;
    std::vector<BYTE> bytes;
    const char* warning;
};

TEST(FatBootSector, DamagedFieldsAreRefusedWithTheirWarning)
{
    // Each row damages one field, so the expected warning can come from that field alone. In the
    // last row, 0x82 at offset 40 sets bit 7, which turns mirroring off and makes the low bits
    // name the active FAT: 2, where two FATs are numbered 0 and 1. The root cluster rows try 0 and
    // 1, just below the first data cluster 2, and a number far past the end.
    const Damage cases[] = {
        {L"fat16.img", "signature", 510, {0x00, 0x00}, "BS_Signature does not match"},
        {L"fat16.img", "jump", 0, {0x00}, "Invalid boot code format"},
        {L"fat16.img", "bytes per sector", 11, {100, 0}, "invalid bytes per sector value"},
        {L"fat16.img", "sectors per cluster 0", 13, {0}, "invalid sectors per cluster value"},
        {L"fat16.img", "sectors per cluster 3", 13, {3}, "invalid sectors per cluster value"},
        {L"fat16.img", "no FAT", 16, {0}, "the volume has no FAT"},
        {L"fat32.img", "FAT size 0", 36, {0, 0, 0, 0}, "BPB_FATSz32 and BPB_FATSz16 are 0"},
        {L"fat16.img", "total below the FATs", 19, {10, 0}, "do not fit in the total sectors"},
        {L"fat16.img", "root entries", 17, {1, 0}, "root folder entries number looks strange"},
        {L"fat16.img", "media", 21, {0x12}, "BPB_Media looks suspicious"},
        {L"fat16.img", "FAT too small", 22, {1, 0}, "the FAT is too small"},
        {L"fat16.img", "no reserved sectors", 14, {0, 0}, "the volume has no reserved sectors"},
        {L"fat32.img", "root cluster 0", 44, {0, 0, 0, 0}, "the root directory cluster (0) is not a data cluster"},
        {L"fat32.img", "root cluster 1", 44, {1, 0, 0, 0}, "the root directory cluster (1) is not a data cluster"},
        {L"fat32.img", "root cluster past the end", 44, {0, 0, 0, 1}, "is not a data cluster of the volume"},
        {L"fat32.img", "active FAT 2 of 2", 40, {0x82, 0}, "the active FAT (2) is not one of the volume's 2 FATs"},
    };
    // A plain TEST has no fixture whose SetUp would initialise the helper.
    CFATHelper::Initialize();
    for (const Damage& d : cases) {
        // Read again for each row, so the damage of one row does not carry over to the next.
        std::string image = testing_support::ReadFileBytes(FixturePath(d.image));
        // The copy of the first 512 bytes below would run past a shorter image.
        ASSERT_GE(image.size(), 512u);
        std::vector<BYTE> sector(image.begin(), image.begin() + 512);
        std::copy(d.bytes.begin(), d.bytes.end(), sector.begin() + d.offset);
        StartLog(L"storage-bpb");
        FATVOLUME volume;
        EXPECT_FALSE(CFATHelper::ParseBPB(&volume, sector.data())) << d.what;
        EXPECT_NE(std::string::npos, Log().find(d.warning)) << d.what;
        StopLog();
    }
    // The undamaged sectors of both images must parse, which ties the refusals above to the damage
    // and not to the images.
    for (const wchar_t* name : {L"fat16.img", L"fat32.img"}) {
        std::string image = testing_support::ReadFileBytes(FixturePath(name));
        std::vector<BYTE> good(image.begin(), image.begin() + 512);
        FATVOLUME volume;
        EXPECT_TRUE(CFATHelper::ParseBPB(&volume, good.data())) << Narrow(name);
    }
    std::string image = testing_support::ReadFileBytes(FixturePath(L"fat32.img"));
    std::vector<BYTE> second(image.begin(), image.begin() + 512);
    // Bit 7 with FAT number 1 is the highest valid choice for two FATs, the neighbour of the 0x82
    // refused above.
    second[40] = 0x81;
    FATVOLUME volume;
    EXPECT_TRUE(CFATHelper::ParseBPB(&volume, second.data())) << "the second of two FATs is active";
    EXPECT_EQ(1, volume.nActiveFAT);
}

} // namespace
