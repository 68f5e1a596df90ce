// The raw FAT reader against the outside tools: geometry (minfo), folder walks (mdir, mattrib), cluster
// chains (mshowfat) and free space (mdir) of FAT12, FAT16, FAT32 and partitioned images.
#include "StorageFixtures.h"

#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <tuple>

using namespace storage_test;

namespace {

struct ImageCase {
    const wchar_t* name;
    const wchar_t* device;
    const wchar_t* folder;
    BYTE fatType;
    DWORD bootSector;
};

const ImageCase kImages[] = {
    {L"fat12", L"DSK2:", L"FAT12 Card", eFat12, 0},
    {L"fat16", L"DSK3:", L"FAT16 Card", eFat16, 0},
    {L"fat32", L"DSK4:", L"FAT32 Card", eFat32, 0},
    {L"offset", L"DSK5:", L"Offset Card", eFat16, 63},
};

std::string NameOf(const ImageCase& c)
{
    return Narrow(c.name);
}

using Row = std::tuple<std::string, std::string, std::string, bool, unsigned long, int, int, int, int, int>;

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
}

// Collects what the walker hands over, in the form mdir shows it.
class Collector : public CFSEnumSink {
public:
    std::vector<Row> rows;
    std::map<std::string, unsigned> attributes;
    BOOL EnumItemFATFS(FATFINDDATA* e, const wchar_t* folder) override
    {
        if (e->dwAttributes & 0x08) return TRUE;  // the label: mdir shows it as the volume name, not as an entry
        std::string raw = Narrow(e->strShortName);
        std::string name = raw.substr(0, 8), ext = raw.substr(8);
        name.erase(name.find_last_not_of(' ') + 1);
        ext.erase(ext.find_last_not_of(' ') + 1);
        std::string shortName = Upper(ext.empty() ? name : name + "." + ext);
        std::string longName = e->bLongNamePresent ? Narrow(e->strLongName) : "";
        SYSTEMTIME t = {};
        FileTimeToSystemTime(&e->ftWritten, &t);
        bool dir = (e->dwAttributes & 0x10) != 0;
        rows.emplace_back(Narrow(folder), shortName, longName, dir, dir ? 0 : e->dwSizeLow, t.wYear, t.wMonth, t.wDay,
                          t.wHour, t.wMinute);
        if (shortName != "." && shortName != "..") {
            std::string path = Narrow(folder);
            if (path != "\\") path += "\\";
            attributes[Upper(path + Narrow(e->strLongName))] = e->dwAttributes & 0x27;
        }
        return TRUE;
    }
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
};

class FatImages : public ::testing::TestWithParam<ImageCase> {
protected:
    static void SetUpTestSuite()
    {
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
    std::string Fixture(const wchar_t* suffix) { return FixtureText(std::wstring(GetParam().name) + suffix); }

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
        EXPECT_EQ(v.dwBootSector + v.dwReservedSectors + v.dwNumberOfFATs * v.dwSectorsPerFAT, v.dwFirstRootDirSector);
    }
    EXPECT_EQ(1, v.bCleanShutdown);
    EXPECT_EQ(1, v.bNoIOError);
}

TEST_P(FatImages, WalkListsWhatMdirLists)
{
    std::vector<Row> expected;
    for (const ListedEntry& e : ParseMdir(Fixture(L".mdir")))
        expected.emplace_back(e.folder, Upper(e.shortName), e.longName, e.directory, e.size, e.year, e.month, e.day,
                              e.hour, e.minute);
    Collector walk;
    ASSERT_TRUE(CFATHelper::EnumFATFS(&m_volume, L"\\", L"*", &walk, TRUE));
    std::sort(expected.begin(), expected.end());
    std::sort(walk.rows.begin(), walk.rows.end());
    ASSERT_GT(expected.size(), 60u);
    EXPECT_EQ(expected, walk.rows);

    std::map<std::string, unsigned> attributes;
    for (const auto& [path, bits] : ParseMattrib(Fixture(L".mattrib")))
        if (path != "\\") attributes[Upper(path)] = bits;
    EXPECT_EQ(attributes, walk.attributes);
}

TEST_P(FatImages, ClusterChainsEqualMshowfat)
{
    auto chains = ParseChains(Fixture(L".chains"));
    ASSERT_GT(chains.size(), 50u);
    int fragmented = 0;
    for (const auto& [path, expected] : chains) {
        std::wstring wide(path.begin(), path.end());
        DWORD first = 0;
        CDWordArray clusters;
        ASSERT_TRUE(CFATHelper::GetStartFileCluster(wide.c_str(), &first, &m_volume, FALSE, &clusters)) << path;
        std::vector<unsigned> got(clusters.begin(), clusters.end());
        if (expected.empty()) {
            EXPECT_EQ(0xFFFFFFFFu, first) << path;
            EXPECT_TRUE(got.empty()) << path;
            continue;
        }
        EXPECT_EQ(expected.front(), first) << path;
        EXPECT_EQ(expected, got) << path;
        for (size_t i = 1; i < expected.size(); ++i) fragmented += expected[i] != expected[i - 1] + 1;
    }
    EXPECT_GT(fragmented, 0) << "the fixtures hold fragmented files";
}

TEST_P(FatImages, VolumeDeviceAnswersEqualMinfoAndMtoolsFreeSpace)
{
    auto m = ParseMinfo(Fixture(L".minfo"));
    FATINFO info;
    std::wstring path = std::wstring(L"\\") + GetParam().folder + L"\\VOL:";
    ASSERT_TRUE(CFSUtil::GetFATInfo(path.c_str(), &info));
    EXPECT_EQ(std::stoull(Fixture(L".free")), info.ullFreeBytes);
    EXPECT_EQ(std::stoul(m["sector size"]), info.dwBytesPerSector);
    EXPECT_EQ(std::stoul(m["cluster size"]), info.dwSectorsPerCluster);
    EXPECT_EQ(std::stoul(m["hidden sectors"]), info.dwHiddenSectors);
    unsigned long fat = std::stoul(m["sectors per fat"]);
    EXPECT_EQ(fat ? fat : std::stoul(m["Big fatlen"]), info.dwSectorsPerFAT);
    EXPECT_EQ(m_volume.dwTotalClusters, info.dwUsableClusters);
    EXPECT_EQ(m_volume.dwTotalSectors, info.dwPartitionSectors);
    EXPECT_EQ(GetParam().fatType == eFat12 ? 12u : GetParam().fatType == eFat16 ? 16u : 32u, info.dwFATType);
}

TEST_P(FatImages, LastDataClusterIsReadable)
{
    DWORD last = m_volume.dwTotalClusters + 1;
    EXPECT_TRUE(CFATHelper::IsValidDataCluster(&m_volume, last));
    EXPECT_FALSE(CFATHelper::IsValidDataCluster(&m_volume, last + 1));
    std::vector<BYTE> cluster(m_volume.dwSectorsPerCluster * m_volume.dwBytesPerSector);
    EXPECT_TRUE(CFATHelper::ReadCluster(&m_volume, last, cluster.data()));
    EXPECT_FALSE(CFATHelper::ReadCluster(&m_volume, last + 1, cluster.data()));
}

INSTANTIATE_TEST_SUITE_P(Images, FatImages, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<ImageCase>& info) { return NameOf(info.param); });

} // namespace
