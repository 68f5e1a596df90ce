// The FAT-sector cache (whole FAT, read on demand, slots) and the cluster cache: events, hits and misses,
// slot ageing and replacement, shrinking when memory is short, and the settings as logged.
#include "StorageFixtures.h"

#include "explorer/storage/CountedAlloc.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/DiskIoctl.h"

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

// Holds the last five arguments of OnProgress. The comparison lets a test match a whole vector of
// events, and so their number and order, in one check.
struct Event {
    DWORD a, b, code, c, d;
    bool operator==(const Event& o) const { return a == o.a && b == o.b && code == o.code && c == o.c && d == o.d; }
};

class Recorder : public CFATProgressSink {
public:
    std::vector<Event> events;
    // The first two arguments are dropped, so the tests make no claim about them.
    int OnProgress(DWORD, DWORD, DWORD a, DWORD b, DWORD code, DWORD c, DWORD d) override
    {
        events.push_back({a, b, code, c, d});
        return 0;
    }
};

class Counter : public CFSEnumSink {
public:
    int entries = 0;
    BOOL EnumItemFATFS(FATFINDDATA*, const wchar_t*) override { return ++entries > 0; }
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
};

// Set this before installing FailAbove: the hook reads it at each allocation, and the initial 0
// would fail every block of at least one byte. A block of exactly the limit still passes.
SIZE_T g_allocLimit = 0;
bool FailAbove(SIZE_T size)
{
    return size > g_allocLimit;
}

// Puts three images behind device names and checks after each test that the count of allocated
// blocks is back where it was. Tests change the shared settings first and then open m_volume,
// since the caches are built during the opening.
class FatCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseImage(L"DSK4:", nullptr, FixturePath(L"fat32.img"));
        UseImage(L"DSK2:", nullptr, FixturePath(L"fat12.img"));
        UseImage(L"DSK3:", nullptr, FixturePath(L"small12.img"));
        CDsk::Refresh();
        CFSUtil::Refresh();
        CFATHelper::Initialize();
        // Taken after the refreshes and Initialize, so that blocks they keep do not count as leaks
        // of the test.
        m_blocks = GetCountedLocalBlocks();
        m_minfo = ParseMinfo(FixtureText(L"fat32.minfo"));
    }
    void TearDown() override
    {
        // A test's Recorder is a local that is already destroyed here, so the sink must be
        // detached before FATClose or anything else can report to it.
        CFATHelper::SetProgressSink(nullptr);
        // Closing has to come before the block count below, since an open volume still owns its
        // caches.
        if (m_volume.bInitialized) CFATHelper::FATClose(&m_volume);
        EXPECT_EQ(m_blocks, GetCountedLocalBlocks()) << "every cache block is released";
        SetCountedAllocFailHook(nullptr);
        StopLog();
        ForgetImages();
        CDsk::Refresh();
        CFSUtil::Refresh();
    }
    // A reference to the shared settings, not to a volume's own: a change acts on later openings,
    // and on an open volume once InvalidateCache rebuilds its caches.
    FATCACHESETTINGS& Settings() { return CFATHelper::GetCacheSettings(); }
    // FAT values of every cluster with the cache as set, compared with single-sector reads.
    void ExpectValuesAsUncached(FATVOLUME& cached, const wchar_t* device)
    {
        FATVOLUME plain;
        FATCACHESETTINGS saved = Settings();
        // Only the comparison volume is opened without a FAT cache. The settings are put back
        // right after, and the volume under test keeps the cache it was opened with.
        Settings().m_bCacheFAT = 0;
        ASSERT_TRUE(CFATHelper::FATInit(&plain, device));
        Settings() = saved;
        // Data clusters are numbered 2 to dwTotalClusters + 1. The odd step makes the samples 2,
        // 9, 16 and so on alternate between even and odd clusters, which FAT12 packs differently
        // into its three-byte pairs.
        for (DWORD c = 2; c < plain.dwTotalClusters + 2; c += 7) {
            // The two start values differ, so if neither call stored anything the comparison would
            // fail.
            DWORD a = 1, b = 2;
            ASSERT_TRUE(CFATHelper::GetFATClusterValue(&cached, c, &a, -1));
            ASSERT_TRUE(CFATHelper::GetFATClusterValue(&plain, c, &b, -1));
            ASSERT_EQ(b, a) << c;
        }
        CFATHelper::FATClose(&plain);
    }

    FATVOLUME m_volume;
    LONG m_blocks = 0;
    std::map<std::string, std::string> m_minfo;
};

TEST_F(FatCache, WholeFatIsReadInRunsOf16WithEventsInOrder)
{
    Recorder sink;
    CFATHelper::SetProgressSink(&sink);
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK4:"));
    // The expected layout comes from the fixture's text and not from the volume under test, so a
    // wrongly parsed boot sector cannot confirm itself.
    DWORD perFat = std::stoul(m_minfo["Big fatlen"]);
    DWORD first = std::stoul(m_minfo["reserved (boot) sectors"]);
    std::vector<Event> expected = {{first, perFat, 1, 0, 0}};
    // One event for each run, carrying its first sector. With a first sector of 32 and 40 sectors
    // per FAT, the events are at 32, 48 and 64; the last still carries 16, although only 8 sectors
    // remain.
    for (DWORD s = first; s < first + perFat; s += 16) expected.push_back({s, perFat, 2, 16, 0});
    expected.push_back({perFat, perFat, 3, 16, 0});
    EXPECT_EQ(expected, sink.events);
    EXPECT_TRUE(m_volume.bFATCached);
    EXPECT_FALSE(m_volume.bFATCacheDynamic);
    // In bytes, as the whole FAT is held in one piece.
    EXPECT_EQ(perFat * 512, m_volume.dwFATCacheSize);
    DWORD value = 0;
    ASSERT_TRUE(CFATHelper::GetFATClusterValue(&m_volume, 2, &value, -1));
    // Filling the cache counts neither as hit nor as miss, so this first lookup gives the only
    // hit.
    EXPECT_EQ(1u, m_volume.dwFATCacheHits);
    EXPECT_EQ(0u, m_volume.dwFATCacheMisses);
}

TEST_F(FatCache, ReadOnDemandLoadsEachSectorOnce)
{
    Settings().m_bFATCacheIsReadOnDemand = 1;
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK4:"));
    // The opening loads no FAT sector in this mode, so the size starts at 0.
    EXPECT_EQ(0u, m_volume.dwFATCacheSize);
    DWORD value = 0;
    ASSERT_TRUE(CFATHelper::GetFATClusterValue(&m_volume, 2, &value, -1));
    ASSERT_TRUE(CFATHelper::GetFATClusterValue(&m_volume, 3, &value, -1));
    // A FAT32 entry has 4 bytes, 128 to a sector. Clusters 2 and 3 are in the FAT's sector 0 and
    // cluster 1000 in its sector 7, which makes two misses and one hit.
    ASSERT_TRUE(CFATHelper::GetFATClusterValue(&m_volume, 1000, &value, -1));
    EXPECT_EQ(2u, m_volume.dwFATCacheMisses);
    EXPECT_EQ(1u, m_volume.dwFATCacheHits) << "clusters 2 and 3 share a FAT sector";
}

TEST_F(FatCache, SlotsAgeAndTheLeastCountedFirstOfEqualsIsReplaced)
{
    Settings().m_bFATCacheIsDynamic = 1;
    Settings().m_dwFATCacheInitialSize = 8;
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK4:"));
    // With slots this field counts slots, not bytes.
    ASSERT_EQ(8u, m_volume.dwFATCacheSize);
    DWORD first = m_volume.dwFirstFATSector;
    // Fills the eight free slots in order, each with a count of 20. The repeat of sector 0 raises
    // its slot to 21. Sector 8 then finds no free slot: all counts drop by one, to 20 for slot 0
    // and 19 for the others, and slot 1, the first with 19, is replaced and starts at 20.
    for (DWORD s = 0; s < 8; ++s) ASSERT_NE(nullptr, CFATHelper::GetFATSectorFromCache(&m_volume, first + s));
    ASSERT_NE(nullptr, CFATHelper::GetFATSectorFromCache(&m_volume, first));  // sector 0 counted again: 21
    ASSERT_NE(nullptr, CFATHelper::GetFATSectorFromCache(&m_volume, first + 8));
    // The block begins with one key for each slot, followed by as many counts, so the counts start
    // at keys + 8. A key is the sector's number on the volume, not its position in the FAT.
    const DWORD* keys = m_volume.pFATCacheSlots;
    const DWORD* counts = keys + 8;
    EXPECT_EQ(first, keys[0]);
    EXPECT_EQ(20u, counts[0]);
    EXPECT_EQ(first + 8, keys[1]) << "the first of the least counted slots is replaced";
    EXPECT_EQ(20u, counts[1]);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(19u, counts[i]) << i;
    // Eight first loads and sector 8 are the nine misses; the repeat of sector 0 is the hit.
    EXPECT_EQ(9u, m_volume.dwFATCacheMisses);
    EXPECT_EQ(1u, m_volume.dwFATCacheHits);

    StartLog(L"storage-cache");
    EXPECT_EQ(nullptr, CFATHelper::GetFATSectorsFromCache(&m_volume, first, 17));
    // A run of 16 is served although there are only 8 slots, so the limit on a run is the
    // sequential-sector setting and not the slot count.
    EXPECT_NE(nullptr, CFATHelper::GetFATSectorsFromCache(&m_volume, first, 16));
    EXPECT_NE(std::string::npos, Log().find("more than 16 sequential sectors"));
    ExpectValuesAsUncached(m_volume, L"DSK4:");
}

TEST_F(FatCache, ShortMemoryHalvesTheSlotsUntilTheyFit)
{
    StartLog(L"storage-cache", true);
    // The limit is 57 sectors, or 29,184 bytes. A buffer takes 16 + n + 1 sectors for n slots: 77
    // slots need 94 sectors and fail, 38 need 55 and fit. The whole-FAT cache does not fit either,
    // which brings on the dynamic one.
    g_allocLimit = (16 + 40 + 1) * 512;
    SetCountedAllocFailHook(FailAbove);
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK4:"));
    EXPECT_TRUE(m_volume.bFATCacheDynamic);
    EXPECT_EQ(616u / 16, m_volume.dwFATCacheSize) << "616, 308, 154 and 77 slots do not fit";
    std::string log = Log();
    size_t at = log.find("will try to allocate a dynamic FAT cache");
    // Each search starts where the last attempt was found, which proves the order of the attempts.
    // Once one is missing, the position is npos and the later searches fail as well.
    for (DWORD n : {616u, 308u, 154u, 77u, 38u}) {
        at = log.find("Trying with a " + std::to_string((16 + n + 1) * 512) + " byte buffer", at);
        EXPECT_NE(std::string::npos, at) << n;
    }
    // The limit holds for the cluster cache too, which has to shrink but still keep a usable
    // number of slots.
    EXPECT_LT(m_volume.dwClusterCacheSlots, 128u);
    EXPECT_GE(m_volume.dwClusterCacheSlots, 4u);
}

TEST_F(FatCache, NoMemoryAtAllLeavesNoCacheAndValuesStillRead)
{
    StartLog(L"storage-cache");
    // Three sectors are less than the 17 that a slot buffer needs before its first slot, so no
    // slot count can succeed.
    g_allocLimit = 3 * 512;
    SetCountedAllocFailHook(FailAbove);
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK2:"));
    EXPECT_FALSE(m_volume.bFATCached);
    EXPECT_EQ(0u, m_volume.dwClusterCacheSlots);
    EXPECT_NE(std::string::npos, Log().find("Unable to allocate dynamic FAT cache, slowdown expected..."));
    // Lifted before the comparison opens its second volume; m_volume stays without caches, as they
    // were tried at its opening.
    SetCountedAllocFailHook(nullptr);
    ExpectValuesAsUncached(m_volume, L"DSK2:");
}

TEST_F(FatCache, ReleaseLogsTheHitRatio)
{
    StartLog(L"storage-cache", true);
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK2:"));
    // Known counts replace the real ones to fix the ratio: 30 hits of 40 lookups are 75%.
    m_volume.dwFATCacheHits = 30;
    m_volume.dwFATCacheMisses = 10;
    EXPECT_TRUE(CFATHelper::ReleaseFATCache(&m_volume));
    EXPECT_NE(std::string::npos, Log().find("FAT cache hits: 30, FAT cache misses: 10, FAT cache ratio: 75%"));
    // A second release changes nothing and says so by its result and a warning, so closing the
    // volume afterwards in TearDown still works.
    EXPECT_FALSE(CFATHelper::ReleaseFATCache(&m_volume));
    EXPECT_NE(std::string::npos, Log().find("Warning, the FAT is not cached!"));
}

TEST_F(FatCache, SecondWalkTakesFolderClustersFromTheClusterCache)
{
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK2:"));
    Counter first, second;
    CFATHelper::EnumFATFS(&m_volume, L"\\Many entries", L"*", &first, FALSE);
    DWORD hits = m_volume.dwClusterCacheHits;
    DWORD misses = m_volume.dwClusterCacheMisses;
    // More than two misses show that the first walk really loaded several clusters; otherwise the
    // equal miss count below would prove little.
    EXPECT_GT(misses, 2u);
    CFATHelper::EnumFATFS(&m_volume, L"\\Many entries", L"*", &second, FALSE);
    EXPECT_EQ(first.entries, second.entries);
    // No new miss means that each cluster the second walk asked for was still in a slot.
    EXPECT_EQ(misses, m_volume.dwClusterCacheMisses);
    EXPECT_GT(m_volume.dwClusterCacheHits, hits);
}

TEST_F(FatCache, CacheSettingsComeFromTheGlobalSettingsAndRebuild)
{
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK2:"));
    Settings().m_bFATCacheIsDynamic = 1;
    Settings().m_bCacheClusters = 0;
    // The volume was opened under the old settings. Invalidating drops both caches and builds them
    // again from the shared settings, here as slots for the FAT and none for clusters.
    CFATHelper::InvalidateCache(&m_volume);
    EXPECT_TRUE(m_volume.bFATCacheDynamic);
    EXPECT_EQ(0u, m_volume.dwClusterCacheSlots);
    CFATHelper::Reset();
    EXPECT_EQ(0u, Settings().m_bFATCacheIsDynamic);
    EXPECT_EQ(1u, Settings().m_bCacheClusters);
    EXPECT_EQ(16u, Settings().m_dwMaxSeqSectorsInCache);
}

TEST_F(FatCache, SettingsDumpGivesEachSettingItsOwnValue)
{
    StartLog(L"storage-fat-settings", true);
    const FATCACHESETTINGS saved = Settings();
    Settings().m_bCacheFAT = 0;
    Settings().m_bFATCacheIsReadOnDemand = 1;
    // The three numbers differ from one another, so a value printed under another setting's name
    // is noticed.
    Settings().m_dwFATCacheRefMinAge = 71;
    Settings().m_dwMaxSeqSectorsInCache = 72;
    Settings().m_bCacheClusters = 1;
    Settings().m_dwClusterCacherefMinAge = 73;
    CFATHelper::DumpSettings();
    // Put back before the checks, so their outcome cannot affect the settings.
    Settings() = saved;
    const std::string log = Log();
    for (const char* line :
         {"  m_bCacheFAT = FALSE", "  m_bFATCacheIsReadOnDemand = TRUE", "  m_dwFATCacheRefMinAge = 71",
          "  m_dwMaxSeqSectorsInCache = 72", "  m_bCacheClusters = TRUE", "  m_dwClusterCacherefMinAge = 73"})
        EXPECT_NE(std::string::npos, log.find(line)) << line;
}

TEST_F(FatCache, ChainWalkReportsEveryClusterAndItsFragmentation)
{
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK2:"));
    auto chains = ParseChains(FixtureText(L"fat12.chains"));
    const std::vector<unsigned>& frag = chains["\\FRAG.BIN"];
    ASSERT_GT(frag.size(), 2u);
    Recorder sink;
    // Attached after the opening, whose own cache events would otherwise come before those of the
    // chain.
    CFATHelper::SetProgressSink(&sink);
    DWORD first = 0;
    CDWordArray clusters;
    ASSERT_TRUE(CFATHelper::GetStartFileCluster(L"\\FRAG.BIN", &first, &m_volume, FALSE, &clusters));
    std::vector<Event> expected = {{0, 0, 45, 0, 0}};
    // One event for each cluster; its last value is 1 where the cluster does not directly follow
    // the one before. A chain 5, 6, 9 gives 0, 0, 1, and the first cluster counts as unbroken.
    for (size_t i = 0; i < frag.size(); ++i)
        expected.push_back({512, 0, 46, frag[i], i > 0 && frag[i] != frag[i - 1] + 1 ? 1u : 0u});
    expected.push_back({0, 0, 47, 0, 0});
    EXPECT_EQ(expected, sink.events);
}

// small12.img has a FAT of fewer sectors than the minimum slot count: that many slots are tried first and kept.
TEST_F(FatCache, SmallerStartThanTheMinimumIsTriedFirst)
{
    auto m = ParseMinfo(FixtureText(L"small12.minfo"));
    const DWORD perFat = std::stoul(m["sectors per fat"]);
    // The test only has meaning if the FAT has fewer sectors than the minimum slot count, so a
    // changed fixture or default stops it here.
    ASSERT_LT(perFat, Settings().m_dwFATCacheMinSize);
    Settings().m_bFATCacheIsDynamic = 1;
    Settings().m_dwClusterCacheInitialSize = 2;
    StartLog(L"storage-cache", true);
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK3:"));
    EXPECT_TRUE(m_volume.bFATCached);
    EXPECT_TRUE(m_volume.bFATCacheDynamic);
    // One slot for each FAT sector is enough to hold the whole FAT, so the count is not raised to
    // the minimum.
    EXPECT_EQ(perFat, m_volume.dwFATCacheSize);
    EXPECT_EQ(2u, m_volume.dwClusterCacheSlots);
    std::string log = Log();
    // With 3 sectors per FAT, for example, the buffer would be 20 sectors, or 10,240 bytes.
    EXPECT_NE(std::string::npos, log.find("Trying with a " + std::to_string((16 + perFat + 1) * 512) + " byte buffer"));
    EXPECT_EQ(std::string::npos, log.find("Unable to allocate dynamic FAT cache"));
    ExpectValuesAsUncached(m_volume, L"DSK3:");
}

// A free slot holds key 0; looking up cluster 0 or FAT sector 0 must not take its uninitialised bytes.
TEST_F(FatCache, KeyZeroIsNeverTakenFromAFreeSlot)
{
    Settings().m_bFATCacheIsDynamic = 1;
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK2:"));
    ASSERT_GT(m_volume.dwClusterCacheSlots, 0u);
    std::vector<BYTE> cluster(m_volume.dwSectorsPerCluster * m_volume.dwBytesPerSector);
    // Key 0 can mark a free slot because no valid key is 0: data clusters start at 2, and sector 0
    // is the boot sector, in front of the FAT. A lookup of 0 must therefore be refused before the
    // keys are compared.
    EXPECT_FALSE(CFATHelper::GetClusterFromCache(&m_volume, 0, cluster.data()));
    EXPECT_FALSE(CFATHelper::ReadCluster(&m_volume, 0, cluster.data()));
    EXPECT_EQ(0u, m_volume.dwClusterCacheHits);
    EXPECT_EQ(nullptr, CFATHelper::FindSectorInCache(&m_volume, 0));
    EXPECT_EQ(0u, m_volume.dwFATCacheHits);
}

// The entry of the cluster whose entry starts at the FAT's last byte would need a byte past the FAT: it is
// reported as outside the FAT in every cache mode, never read as 0 (free).
TEST_F(FatCache, Fat12EntryStraddlingTheEndOfTheFatIsOutsideIt)
{
    auto m = ParseMinfo(FixtureText(L"small12.minfo"));
    const DWORD fatBytes = std::stoul(m["sectors per fat"]) * 512;
    // A FAT12 entry starts at byte c + c / 2. In a FAT of one sector, cluster 341 starts at 341 +
    // 170 = 511, the last byte, and needs byte 512 as well.
    DWORD straddling = 0;
    while (straddling + straddling / 2 < fatBytes - 1) ++straddling;
    // Not every FAT size has such a cluster: with three sectors, 1023 starts at byte 1534 and 1024
    // at 1536, skipping the last byte 1535.
    ASSERT_EQ(fatBytes - 1, straddling + straddling / 2);
    const struct {
        const char* mode;
        DWORD cache, dynamic, onDemand;
    } modes[] = {
        {"no FAT cache", 0, 0, 0}, {"whole FAT", 1, 0, 0}, {"read on demand", 1, 0, 1}, {"slots", 1, 1, 0},
    };
    for (const auto& c : modes) {
        Settings().m_bCacheFAT = c.cache;
        Settings().m_bFATCacheIsDynamic = c.dynamic;
        Settings().m_bFATCacheIsReadOnDemand = c.onDemand;
        StartLog(L"storage-cache");
        ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK3:")) << c.mode;
        DWORD value = 0;
        // The cluster before it ends exactly with the FAT's last byte, so its entry must still be
        // read; this catches a bound that is one byte too strict.
        EXPECT_TRUE(CFATHelper::GetFATClusterValue(&m_volume, straddling - 1, &value, -1)) << c.mode;
        // More than 12 bits wide, so no FAT12 entry can equal it; finding it unchanged shows that
        // the refused call stored nothing.
        value = 0xABCD;
        EXPECT_FALSE(CFATHelper::GetFATClusterValue(&m_volume, straddling, &value, -1)) << c.mode;
        EXPECT_EQ(0xABCDu, value) << c.mode;
        EXPECT_NE(std::string::npos,
                  Log().find("Error, the FAT entry of cluster " + std::to_string(straddling) + " lies outside the FAT!"))
            << c.mode;
        // The kind of cache is chosen at the opening, so the volume is closed and opened again for
        // each mode.
        CFATHelper::FATClose(&m_volume);
        StopLog();
    }
}

// Opening a volume that is open already releases the first opening's caches and device handle.
TEST_F(FatCache, OpeningAnOpenVolumeAgainLeaksNothing)
{
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK2:"));
    // Counted with one opening's caches in place; the second opening must end with the same
    // number, having freed the first set.
    const LONG blocks = GetCountedLocalBlocks();
    // Kept here because the second opening overwrites the volume's handle.
    HANDLE first = m_volume.hDevice;
    ASSERT_TRUE(CFATHelper::FATInit(&m_volume, L"DSK2:"));
    EXPECT_EQ(blocks, GetCountedLocalBlocks());
    DISK_INFO info = {};
    DWORD returned = 0;
    EXPECT_TRUE(m_volume.hDevice == first ||
                !CeDeviceIoControl(first, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr))
        << "the first handle is closed (or its value reused by the new one)";
}

} // namespace
