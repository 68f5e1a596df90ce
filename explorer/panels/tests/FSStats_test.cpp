// Folder statistics: counts, sizes on a card rounded to its clusters, attribute counters, Stop.
#include "FileOpsFixture.h"

#include "explorer/panels/FSStats.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FatVolume.h"
#include "platform/testing/HostCommand.h"

#include <regex>
#include "explorer/storage/FSUtil.h"
#include "platform/card/StorageCard.h"
#include "platform/wince/DeviceFiles.h"

using namespace fileops_test;

namespace {

// The base SetUp runs first so the work folder, the bin and the scripted boxes are in place before
// CDsk and CFSUtil start. TearDown undoes this in reverse, with the base last.
class FolderStats : public FileOpsTest {
protected:
    void SetUp() override
    {
        FileOpsTest::SetUp();
        CDsk::Initialize();
        CFSUtil::Initialize();
    }
    void TearDown() override
    {
        CFSUtil::Finalize();
        CDsk::Finalize();
        FileOpsTest::TearDown();
    }
};

// Stops the count after a given number of entries.
class StopAfter : public CFSStatsCallback {
public:
    // Keeps a reference to the CFSStats it stops, so the tests declare the stats before the
    // callback and it outlives it.
    StopAfter(CFSStats& stats, DWORD entries) : m_stats(stats), m_entries(entries) {}
    void OnStatsProgress(const FSSTATS& s) override
    {
        ++progress;
        // Files and folders count alike towards the limit, and Stop is called from inside the
        // running count.
        if (s.files + s.folders >= m_entries) m_stats.Stop();
    }
    void OnStatsDone() override { ++done; }
    int progress = 0, done = 0;

private:
    CFSStats& m_stats;
    DWORD m_entries;
};

TEST_F(FolderStats, CountsFilesFoldersAndAttributes)
{
    CreateDirectoryW(Work(L"sub").c_str(), nullptr);
    PutFile(Work(L"one.txt"), std::string(1000, 'a'));
    PutFile(Work(L"sub\\two.txt"), std::string(24, 'b'));
    // The new attributes replace the old set, so one.txt loses its archive bit and only two.txt is
    // left to count as archived.
    CeSetFileAttributes(Work(L"one.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    CFSStats stats;
    // The limit of 100 lies far above the three entries here, so this callback only counts its
    // calls.
    StopAfter callback(stats, 100);
    EXPECT_TRUE(stats.CollectStats(Work().c_str(), L"*", TRUE, nullptr, TRUE, &callback));
    const FSSTATS& s = stats.GetStats();
    EXPECT_EQ(2u, s.files);
    EXPECT_EQ(1u, s.folders);
    // 1000 bytes in one.txt and 24 in sub\two.txt, so the total also proves that the subfolder was
    // entered.
    EXPECT_EQ(1024u, s.fileBytes);
    EXPECT_EQ(1024u, s.fileBytesOnDisk) << "a folder in RAM has no clusters";
    EXPECT_EQ(1u, s.readOnlyFiles);
    EXPECT_EQ(1u, s.hiddenFiles);
    EXPECT_EQ(1u, s.archiveFiles) << "archive cleared by the attribute change on one.txt";
    // Two files and a folder make three entries; one more progress call than that is expected.
    EXPECT_EQ(4, callback.progress);
    EXPECT_EQ(1, callback.done);
    CeSetFileAttributes(Work(L"one.txt").c_str(), FILE_ATTRIBUTE_NORMAL);

    FSSTATS empty;
    CFSStats again;
    CreateDirectoryW(Work(L"empty").c_str(), nullptr);
    // The totals are read from the struct passed in, not through GetStats, and no callback is
    // given.
    again.CollectStats(Work(L"empty").c_str(), L"*", TRUE, &empty, TRUE, nullptr);
    EXPECT_EQ(0u, empty.files + empty.folders);
}

TEST_F(FolderStats, SizesOnACardAreWholeClusters)
{
    const std::wstring folder = L"\\Storage Card\\fo stats";
    // Files left by an earlier run would add to both totals.
    RemoveTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    DWORD cluster = 0;
    ULONGLONG free = 0;
    // The expected sizes are built from the card's own cluster size, so the test must end here if
    // it can't be read.
    ASSERT_TRUE(CeGetCardSpace(folder.c_str(), &cluster, &free));
    PutFile(folder + L"\\one byte", "1");
    PutFile(folder + L"\\exact", std::string(2 * cluster, 'e'));
    CFSStats stats;
    stats.CollectStats(folder.c_str(), L"*", TRUE, nullptr, TRUE, nullptr);
    EXPECT_EQ(1u + 2 * cluster, stats.GetStats().fileBytes);
    // With clusters of 4096, one byte takes a whole cluster and the exact file two: 8193 bytes of
    // data, 12288 on the card.
    EXPECT_EQ(3ull * cluster, stats.GetStats().fileBytesOnDisk);
    RemoveTree(folder);
}

// The raw reader's chain of a file copied to the card is the chain mshowfat reads from the card image.
TEST_F(FolderStats, TheChainOfACopiedFileIsWhatMshowfatReads)
{
    const std::wstring folder = L"\\Storage Card\\fo chain";
    RemoveTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    // Long enough to span several clusters: at 4096 bytes each, 50000 bytes need 13.
    PutFile(Work(L"chained.bin"), Pattern(50000, 11));
    ASSERT_EQ(0u, GetFSGUI()->CopyOneFile(Work(L"chained.bin").c_str(), folder.c_str(), FALSE));
    CFATHelper::Initialize();
    FATVOLUME volume;
    ASSERT_TRUE(CFATHelper::FATInit(&volume, L"Storage Card"));
    DWORD first = 0;
    CDWordArray chain;
    // The path starts at the root of the volume, without the card's folder name.
    ASSERT_TRUE(CFATHelper::GetStartFileCluster(L"\\fo chain\\chained.bin", &first, &volume, FALSE, &chain));
    CFATHelper::FATClose(&volume);
    std::string shown;
    ASSERT_EQ(0, Host("MTOOLS_SKIP_CHECK=1 mshowfat -i " +
                          testing_support::ShellQuote(testing_support::HostDeviceHome() + "/card1.img") +
                          " '::/fo chain/chained.bin'",
                      &shown));
    std::vector<DWORD> expected;
    // A run is printed as <first-last>, or as <n> when it is a single cluster.
    static const std::regex kRun(R"(<([0-9]+)(?:-([0-9]+))?>)");
    for (std::sregex_iterator it(shown.begin(), shown.end(), kRun), end; it != end; ++it) {
        // Without a second number the run ends where it starts: "<5-7> <9>" becomes 5, 6, 7, 9.
        DWORD from = std::stoul((*it)[1]), to = (*it)[2].matched ? std::stoul((*it)[2]) : from;
        for (DWORD c = from; c <= to; ++c) expected.push_back(c);
    }
    std::vector<DWORD> read(chain.begin(), chain.end());
    EXPECT_FALSE(expected.empty()) << shown;
    EXPECT_EQ(expected, read);
    EXPECT_EQ(expected.front(), first);
    RemoveTree(folder);
}

TEST_F(FolderStats, StopKeepsWhatWasCounted)
{
    for (int i = 0; i < 10; ++i) PutFile(Work(L"f" + std::to_wstring(i)), "x");
    CFSStats stats;
    StopAfter callback(stats, 3);
    stats.CollectStats(Work().c_str(), L"*", TRUE, nullptr, TRUE, &callback);
    // Three of the ten files: the count must end before a fourth is added.
    EXPECT_EQ(3u, stats.GetStats().files);
    // The end is reported once even when the count was stopped.
    EXPECT_EQ(1, callback.done);
    // A cluster size of 0 means no rounding, an exact multiple stays as it is, and a single byte
    // grows to a full cluster.
    EXPECT_EQ(3u, CFSStats::SizeOnDisk(3, 0));
    EXPECT_EQ(4096u, CFSStats::SizeOnDisk(4096, 2048));
    EXPECT_EQ(2048u, CFSStats::SizeOnDisk(1, 2048));
}

} // namespace
