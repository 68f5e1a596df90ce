// The raw FAT reader against the outside tools: geometry (minfo), folder walks (mdir, mattrib), cluster
// chains (mshowfat), file bytes (mcopy) and free space (mdir) of FAT12, FAT16, FAT32 and partitioned images,
// and of a FAT32 image whose first boot sector is damaged (read through its backup); short names and the label
// in the card's code page.
#include "StorageFixtures.h"

#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/testing/HostCommand.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <tuple>

using namespace storage_test;

namespace {

// Checks the raw reader against text that outside tools recorded for the same images. Each row of
// the image table names one image, its device and folder, and the FAT type and boot sector
// expected of it. The suite attaches all the images once, and each test then opens its own volume
// from the row it was given. The walk and chain comparisons are shared methods, so the cache test
// can repeat them under each setting. The code page test stands apart: it builds its card on the
// host with mtools and compares the reader with the listing made there.
struct ImageCase {
    const wchar_t* name;
    const wchar_t* device;
    const wchar_t* folder;
    BYTE fatType;
    DWORD bootSector;
};

// The name is also the stem of the fixture files, and the devices differ because all images are
// attached together. The offset image starts its volume at sector 63; the backup image must still
// report sector 0.
const ImageCase kImages[] = {
    {L"fat12", L"DSK2:", L"FAT12 Card", eFat12, 0},
    {L"fat16", L"DSK3:", L"FAT16 Card", eFat16, 0},
    {L"fat32", L"DSK4:", L"FAT32 Card", eFat32, 0},
    {L"offset", L"DSK5:", L"Offset Card", eFat16, 63},
    {L"backup", L"DSK8:", L"Backup Card", eFat32, 0},
};

// Becomes the suffix of the test names, where googletest accepts letters, digits and underscores
// and wants each name once.
std::string NameOf(const ImageCase& c)
{
    return Narrow(c.name);
}

// FAT keeps some sizes in a 16-bit field that is zero when the value stands in a 32-bit one; the
// alternative key names the latter. The map is not const because operator[] inserts missing keys;
// the empty text then makes stoul throw, which fails the test.
unsigned long MinfoNumber(std::map<std::string, std::string>& m, const char* key, const char* alternative = nullptr)
{
    unsigned long value = std::stoul(m[key]);
    return value || !alternative ? value : std::stoul(m[alternative]);
}

unsigned long MinfoTotalSectors(std::map<std::string, std::string>& m)
{
    return MinfoNumber(m, "small size", "big size");
}

// Data clusters of the volume from the layout minfo gives: what follows the reserved sectors, the FATs and
// the root folder, in whole clusters.
unsigned long MinfoClusters(std::map<std::string, std::string>& m)
{
    unsigned long sectorSize = MinfoNumber(m, "sector size");
    // Rounded up to whole sectors: 512 slots of 32 bytes fill 32 sectors of 512. FAT32 has 0 slots
    // here, which gives (0 + 511) / 512 = 0.
    unsigned long rootSectors = (MinfoNumber(m, "max available root directory slots") * 32 + sectorSize - 1) / sectorSize;
    unsigned long overhead = MinfoNumber(m, "reserved (boot) sectors") +
                             MinfoNumber(m, "fats") * MinfoNumber(m, "sectors per fat", "Big fatlen") + rootSectors;
    // The division drops a partial cluster at the end of the volume.
    return (MinfoTotalSectors(m) - overhead) / MinfoNumber(m, "cluster size");
}

class FatImages : public ::testing::TestWithParam<ImageCase> {
protected:
    static void SetUpTestSuite()
    {
        // All images are assigned before the one refresh of the device and folder lists; the
        // teardown forgets them and refreshes again.
        for (const ImageCase& c : kImages) UseImage(c.device, c.folder, FixturePath(std::wstring(c.name) + L".img"));
        CDsk::Refresh();
        CFSUtil::Refresh();
        CFATHelper::Initialize();
    }
    static void TearDownTestSuite()
    {
        ForgetImages();
        CDsk::Refresh();
        CFSUtil::Refresh();
    }
    void SetUp() override { ASSERT_TRUE(CFATHelper::FATInit(&m_volume, GetParam().device)); }
    void TearDown() override { CFATHelper::FATClose(&m_volume); }
    // For the fat16 row, L".minfo" reads fat16.minfo.
    std::string Fixture(const wchar_t* suffix) { return FixtureText(std::wstring(GetParam().name) + suffix); }
    void ExpectWalkEqualsMdir();
    void ExpectChainsEqualMshowfat();

    // The cache test closes and reopens this volume for each mode and leaves the last one open for
    // TearDown.
    FATVOLUME m_volume;
};

TEST_P(FatImages, GeometryEqualsMinfo)
{
    auto m = ParseMinfo(Fixture(L".minfo"));
    const FATVOLUME& v = m_volume;
    EXPECT_EQ(GetParam().fatType, v.bFATType);
    EXPECT_EQ(GetParam().bootSector, v.dwBootSector);
    EXPECT_EQ(std::stoul(m["sector size"]), v.dwBytesPerSector);
    EXPECT_EQ(std::stoul(m["cluster size"]), v.dwSectorsPerCluster);
    EXPECT_EQ(std::stoul(m["reserved (boot) sectors"]), v.dwReservedSectors);
    EXPECT_EQ(std::stoul(m["fats"]), v.dwNumberOfFATs);
    EXPECT_EQ(std::stoul(m["max available root directory slots"]), v.dwRootEntries);
    unsigned long small = std::stoul(m["small size"]);
    EXPECT_EQ(small ? small : std::stoul(m["big size"]), v.dwTotalSectors);
    // minfo prints the media byte and the serial number in hexadecimal, hence the base of 16.
    EXPECT_EQ(std::stoul(m["media descriptor byte"], nullptr, 16), v.dwMedia);
    unsigned long fat = std::stoul(m["sectors per fat"]);
    EXPECT_EQ(fat ? fat : std::stoul(m["Big fatlen"]), v.dwSectorsPerFAT);
    EXPECT_EQ(std::stoul(m["sectors per track"]), v.dwSectorsPerTrack);
    EXPECT_EQ(std::stoul(m["heads"]), v.dwHeads);
    EXPECT_EQ(std::stoul(m["hidden sectors"]), v.dwHiddenSectors);
    EXPECT_EQ(std::stoul(m["serial number"], nullptr, 16), v.dwVolumeSerial);
    EXPECT_EQ(m["disk label"], Narrow(v.strVolumeLabel));
    if (v.bFATType == eFat32) {
        EXPECT_EQ(std::stoul(m["rootCluster"]), v.dwRootCluster);
        EXPECT_EQ(std::stoul(m["infoSector location"]), v.dwFSInfoSector);
        EXPECT_EQ(-1, v.nActiveFAT) << "mkfs.fat mirrors the FATs";
    } else {
        // On FAT12 and FAT16 the root folder has a fixed place directly behind the last FAT.
        EXPECT_EQ(v.dwBootSector + v.dwReservedSectors + v.dwNumberOfFATs * v.dwSectorsPerFAT, v.dwFirstRootDirSector);
    }
    // The reader counts sectors from the start of the device, while minfo's reserved count is
    // relative to the volume, so the boot sector is added: 63 more on the offset image.
    unsigned long firstFat = GetParam().bootSector + MinfoNumber(m, "reserved (boot) sectors");
    unsigned long rootSectors = MinfoNumber(m, "max available root directory slots") * 32 / MinfoNumber(m, "sector size");
    EXPECT_EQ(firstFat, v.dwFirstFATSector);
    EXPECT_EQ(firstFat + MinfoNumber(m, "fats") * MinfoNumber(m, "sectors per fat", "Big fatlen") + rootSectors,
              v.dwFirstDataSector);
    EXPECT_EQ(1, v.bCleanShutdown);
    EXPECT_EQ(1, v.bNoIOError);
}

TEST_P(FatImages, WalkListsWhatMdirLists)
{
    ExpectWalkEqualsMdir();
}

TEST_P(FatImages, ClusterChainsEqualMshowfat)
{
    ExpectChainsEqualMshowfat();
}

// Whole FAT read at once or on demand, FAT sector slots, no FAT cache; each with and without the cluster cache.
TEST_P(FatImages, WalkAndChainsHoldInEveryCacheMode)
{
    const struct {
        DWORD cacheFAT, dynamic, readOnDemand, cacheClusters;
    } modes[] = {{1, 0, 0, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}};
    // A reference to settings shared by later opens, so the copy taken here is put back after the
    // last mode.
    FATCACHESETTINGS& settings = CFATHelper::GetCacheSettings();
    const FATCACHESETTINGS saved = settings;
    for (const auto& m : modes) {
        SCOPED_TRACE(testing::Message() << "FAT cache " << m.cacheFAT << ", slots " << m.dynamic << ", on demand "
                                        << m.readOnDemand << ", cluster cache " << m.cacheClusters);
        settings.m_bCacheFAT = m.cacheFAT;
        settings.m_bFATCacheIsDynamic = m.dynamic;
        settings.m_bFATCacheIsReadOnDemand = m.readOnDemand;
        settings.m_bCacheClusters = m.cacheClusters;
        // Falls back to the saved size for modes without slots, so the 8 does not carry over from
        // one mode to the next.
        settings.m_dwFATCacheInitialSize = m.dynamic ? 8 : saved.m_dwFATCacheInitialSize;
        CFATHelper::FATClose(&m_volume);
        // The volume is reopened under each mode, and the two checks below confirm that the mode
        // took effect; without them the same mode could be tested eight times unnoticed.
        ASSERT_TRUE(CFATHelper::FATInit(&m_volume, GetParam().device));
        EXPECT_EQ(m.cacheFAT, (DWORD)m_volume.bFATCached);
        EXPECT_EQ(m.cacheClusters != 0, m_volume.dwClusterCacheSlots != 0);
        ExpectWalkEqualsMdir();
        ExpectChainsEqualMshowfat();
    }
    settings = saved;
}

// A failed ASSERT in this helper returns from the helper alone; the calling test goes on.
void FatImages::ExpectWalkEqualsMdir()
{
    Collector walk;
    ASSERT_TRUE(CFATHelper::EnumFATFS(&m_volume, L"\\", L"*", &walk, TRUE));
    ExpectSameRows(MdirRows(Fixture(L".mdir")), walk.rows);

    std::map<std::string, unsigned> attributes;
    for (const auto& [path, bits] : ParseMattrib(Fixture(L".mattrib")))
        if (path != "\\") attributes[Upper(path)] = bits;
    EXPECT_EQ(attributes, walk.attributes);
}

void FatImages::ExpectChainsEqualMshowfat()
{
    auto chains = ParseChains(Fixture(L".chains"));
    // Guards against a cut-off fixture, with which the loop would pass having compared little or
    // nothing.
    ASSERT_GT(chains.size(), 50u);
    int fragmented = 0;
    for (const auto& [path, expected] : chains) {
        // Widens byte by byte, which is right for plain ASCII paths.
        std::wstring wide(path.begin(), path.end());
        DWORD first = 0;
        CDWordArray clusters;
        ASSERT_TRUE(CFATHelper::GetStartFileCluster(wide.c_str(), &first, &m_volume, FALSE, &clusters)) << path;
        std::vector<unsigned> got(clusters.begin(), clusters.end());
        // A file without clusters is still found: the call succeeds, the start cluster reads
        // 0xFFFFFFFF and the chain stays empty.
        if (expected.empty()) {
            EXPECT_EQ(0xFFFFFFFFu, first) << path;
            EXPECT_TRUE(got.empty()) << path;
            continue;
        }
        EXPECT_EQ(expected.front(), first) << path;
        EXPECT_EQ(expected, got) << path;
        // Counts the jumps in a chain: 5, 6, 9 adds one. The sum over all files must be positive,
        // or the reader could pass by assuming that clusters follow one another.
        for (size_t i = 1; i < expected.size(); ++i) fragmented += expected[i] != expected[i - 1] + 1;
    }
    EXPECT_GT(fragmented, 0) << "the fixtures hold fragmented files";
}

TEST_P(FatImages, VolumeDeviceAnswersEqualMinfoAndMtoolsFreeSpace)
{
    auto m = ParseMinfo(Fixture(L".minfo"));
    FATINFO info;
    // Goes through the volume's folder name instead of the open volume, for example \FAT16
    // Card\VOL:.
    std::wstring path = std::wstring(L"\\") + GetParam().folder + L"\\VOL:";
    ASSERT_TRUE(CFSUtil::GetFATInfo(path.c_str(), &info));
    EXPECT_EQ(std::stoull(Fixture(L".free")), info.ullFreeBytes);
    EXPECT_EQ(std::stoul(m["sector size"]), info.dwBytesPerSector);
    EXPECT_EQ(std::stoul(m["cluster size"]), info.dwSectorsPerCluster);
    EXPECT_EQ(std::stoul(m["hidden sectors"]), info.dwHiddenSectors);
    unsigned long fat = std::stoul(m["sectors per fat"]);
    EXPECT_EQ(fat ? fat : std::stoul(m["Big fatlen"]), info.dwSectorsPerFAT);
    EXPECT_EQ(MinfoClusters(m), info.dwUsableClusters);
    EXPECT_EQ(MinfoTotalSectors(m), info.dwPartitionSectors);
    EXPECT_EQ(GetParam().fatType == eFat12 ? 12u : GetParam().fatType == eFat16 ? 16u : 32u, info.dwFATType);
}

TEST_P(FatImages, LastDataClusterIsReadable)
{
    auto m = ParseMinfo(Fixture(L".minfo"));
    const std::vector<unsigned> tail = ParseChains(Fixture(L".chains"))["\\TAIL.BIN"];
    const std::string bytes = Fixture(L".tail");
    // Cluster numbers start at 2, so the last is the count plus 1. This and the refusal of the
    // next number catch a bound that is off by one either way.
    const DWORD last = (DWORD)MinfoClusters(m) + 1;
    ASSERT_FALSE(tail.empty());
    ASSERT_EQ(last, tail.back()) << "TAIL.BIN ends in the volume's last data cluster";
    EXPECT_TRUE(CFATHelper::IsValidDataCluster(&m_volume, last));
    EXPECT_FALSE(CFATHelper::IsValidDataCluster(&m_volume, last + 1));
    const size_t clusterBytes = MinfoNumber(m, "cluster size") * MinfoNumber(m, "sector size");
    const size_t lastStart = (tail.size() - 1) * clusterBytes;
    ASSERT_GT(bytes.size(), lastStart);
    std::vector<BYTE> cluster(clusterBytes);
    ASSERT_TRUE(CFATHelper::ReadCluster(&m_volume, last, cluster.data()));
    // Only the file's own bytes are compared, since the rest of the cluster is slack. With
    // 2048-byte clusters, a 5000-byte file has its last cluster start at 4096 and 904 bytes to
    // compare.
    EXPECT_EQ(bytes.substr(lastStart), std::string(cluster.begin(), cluster.begin() + (bytes.size() - lastStart)));
    EXPECT_FALSE(CFATHelper::ReadCluster(&m_volume, last + 1, cluster.data()));
}

// FULLDIR holds 30 files, "." and "..": 32 entries filling its last cluster, so only the FAT ends it.
TEST_P(FatImages, SearchOfAFullFolderEndsOnceAndStaysEnded)
{
    auto m = ParseMinfo(Fixture(L".minfo"));
    const std::vector<unsigned> chain = ParseChains(Fixture(L".chains"))["\\FULLDIR"];
    // Confirms that the chain is exactly 32 entries of 32 bytes long. No free slot is left to hold
    // the zero byte that normally ends a folder.
    ASSERT_EQ(32u * 32u, chain.size() * MinfoNumber(m, "cluster size") * MinfoNumber(m, "sector size"));
    FATFINDDATA search;
    ASSERT_TRUE(CFATHelper::FindFirst(&search, &m_volume, L"\\FULLDIR\\*"));
    // Starts at 1 because FindFirst has already delivered an entry.
    int entries = 1;
    while (CFATHelper::FindNext(&search)) ++entries;
    EXPECT_EQ(32, entries);
    // Asked twice more, so that a search which starts over after its end would be caught.
    EXPECT_FALSE(CFATHelper::FindNext(&search));
    EXPECT_FALSE(CFATHelper::FindNext(&search));
}

INSTANTIATE_TEST_SUITE_P(Images, FatImages, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<ImageCase>& info) { return NameOf(info.param); });

// An 8.3 name that mtools stored alone (as a camera does) and the volume label are kept in the card's code
// page, the device's OEM code page: each reads back as the letters mtools was given and mdir shows.
class FatCodePage : public RawCardTest {
protected:
    FatCodePage() : RawCardTest(L"DSK6:", L"storage-codepage") {}
};

TEST_F(FatCodePage, ShortNamesAndLabelReadAsMdirShowsThem)
{
    // mdir pads the name to 8 columns and puts a space before the extension: CAFÉ takes 4 blanks
    // and then the separator.
    const struct {
        const char* name;  // UTF-8
        const char* shown;  // mdir's name and extension columns
    } kNames[] = {{"CAFÉ.TXT", "CAFÉ     TXT"}, {"ÜBER.TXT", "ÜBER     TXT"}, {"AÑO.TXT", "AÑO      TXT"},
                  {"ÆON.TXT", "ÆON      TXT"}, {"PLAIN.TXT", "PLAIN    TXT"}};
    const std::string label = "ÉTÉ";
    using testing_support::ShellQuote;
    std::string work = testing_support::HostDeviceHome() + "/fat-code-page", names;
    for (const auto& n : kNames) names += " " + ShellQuote(n.name);
    std::string listing;
    // The steps are joined with &&, so a failed one skips the rest and gives a nonzero result.
    // mtools is told to use GetOEMCP's code page, so the bytes on the card suit the page the
    // reader is expected to decode with. The UTF-8 locale lets it take the accented names as
    // typed. mkfs.fat counts in KB, so the card has 16 MB.
    ASSERT_EQ(0, testing_support::RunHostCommand(
                     "rm -rf " + ShellQuote(work) + " && mkdir -p " + ShellQuote(work + "/source") + " && cd " +
                         ShellQuote(work) + " && for n in" + names + "; do echo x > \"source/$n\"; done"
                         " && echo default_codepage=" + std::to_string(GetOEMCP()) + " > mtoolsrc"
                         " && mkfs.fat -C -F 16 card.img 16384 >/dev/null"
                         " && export LC_ALL=C.UTF-8 MTOOLSRC=$PWD/mtoolsrc MTOOLS_SKIP_CHECK=1"
                         " && mcopy -i card.img source/* ::/ && mlabel -i card.img ::" + label + " && mdir -i card.img ::/",
                     &listing))
        << listing;
    ASSERT_TRUE(OpenPath(testing_support::HostPathInWine(work + "/card.img")));

    struct Walked : CFSEnumSink {
        std::map<std::string, bool> longNames;  // UTF-8 name -> whether a long name came with it
        BOOL EnumItemFATFS(FATFINDDATA* e, const wchar_t*) override
        {
            // 0x08 is the volume label bit; the label is checked separately below.
            if (!(e->dwAttributes & 0x08)) longNames[Narrow(e->strLongName, CP_UTF8)] = e->bLongNamePresent != 0;
            return TRUE;
        }
        BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
    } walk;
    ASSERT_TRUE(CFATHelper::EnumFATFS(&m_volume, L"\\", L"*", &walk, FALSE));
    EXPECT_EQ(std::size(kNames), walk.longNames.size());
    for (const auto& n : kNames) {
        SCOPED_TRACE(n.name);
        // The line break before and the space after tie the match to a whole name at the start of
        // a line.
        EXPECT_NE(std::string::npos, listing.find(std::string("\n") + n.shown + " ")) << listing;
        // Must come before the lookup below: operator[] would insert a missing name with false,
        // and that check would pass.
        ASSERT_EQ(1u, walk.longNames.count(n.name)) << listing;
        EXPECT_FALSE(walk.longNames[n.name]) << "the name is the short entry's alone";
    }
    CString read = m_volume.strVolumeLabel;
    // FAT keeps the label in a fixed field of 11 bytes, padded with blanks.
    read.TrimRight();
    EXPECT_EQ(label, Narrow(read, CP_UTF8));
    EXPECT_NE(std::string::npos, listing.find(" is " + label + " ")) << listing;
}

} // namespace
