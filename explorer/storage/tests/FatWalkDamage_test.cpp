// The raw walk on cards damaged a few bytes at a time (damage-fat-cards): each walk ends quickly with its log
// record, hands every directory entry over at most once and lists what is sound.
#include "StorageFixtures.h"

#include "explorer/storage/FATHelper.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <tuple>

using namespace storage_test;

namespace {

// The processor time this thread has used, in milliseconds: a bound on it holds whatever else the machine runs.
ULONGLONG ThreadProcessorMs()
{
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    const auto ms = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000; };
    return ms(kernel) + ms(user);
}

// Every entry handed over: its full path, whether a long name came with it, and where it lies on the card.
class PathSink : public CFSEnumSink {
public:
    std::multiset<std::string> paths;
    std::map<std::string, int> perFolder;
    std::set<std::tuple<int, DWORD, DWORD>> places;
    int repeats = 0;
    int longNames = 0;
    BOOL EnumItemFATFS(FATFINDDATA* e, const wchar_t* folder) override
    {
        std::string path = Narrow(folder);
        ++perFolder[path];
        if (path != "\\") path += "\\";
        paths.insert(path + Narrow(e->strLongName));
        repeats += !places.insert({e->bFixedRoot, e->dwMatchPosition, e->dwMatchIndex}).second;
        longNames += e->bLongNamePresent;
        return TRUE;
    }
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
};

class FatWalkDamage : public RawCardTest {
protected:
    FatWalkDamage() : RawCardTest(L"DSK7:", L"storage-walk") {}
    void Open(const wchar_t* image) { ASSERT_TRUE(RawCardTest::Open(image, true)) << Narrow(image); }
};

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string Nested(const char* root, const char* step, int levels, const char* leaf)
{
    std::string path = root;
    for (int i = 0; i < levels; ++i) path += step;
    return path + leaf;
}

struct DamagedCard {
    const wchar_t* image;
    std::vector<std::pair<std::string, int>> records;     // log record and how often
    std::vector<std::string> listed;                      // paths listed exactly once
    std::vector<std::string> absent;                      // paths never listed
    std::vector<std::pair<std::string, int>> folderSizes;  // entries handed over per folder
};

TEST_F(FatWalkDamage, EachCardEndsQuicklyWithItsRecordAndListsWhatIsSound)
{
    const std::string deepest = Nested("\\CROSS", "\\N", 25, "\\LEAF.BIN");
    const DamagedCard cards[] = {
        {L"nulname.img", {}, {"\\DIR\\S", "\\DIR\\S\\INSIDE.BIN", "\\CHAIN.BIN", deepest}, {}, {{"\\DIR\\S", 3}}},
        {L"twins.img",
         {{"Error, folder 'FIRST' points back to an enclosing folder (cluster 0), skipping!", 1}},
         {"\\TWIN\\FIRST\\KEPT.BIN", "\\DIR\\SUB\\INSIDE.BIN"},
         {},
         {{"\\TWIN", 4}, {"\\TWIN\\FIRST", 3}}},
        {L"selfparent.img",
         {{"Error, folder 'BACK' points back to an enclosing folder", 1}},
         {"\\UP\\LEVEL\\BACK", "\\DIR\\SUB\\INSIDE.BIN"},
         {"\\UP\\LEVEL\\BACK\\BACK"},
         {{"\\UP\\LEVEL", 3}}},
        {L"crossed.img", {{"was walked already, skipping!", 25}}, {deepest}, {"\\CROSS\\M\\N"}, {}},
        {L"longrun.img",
         {{"Error, a long name of more than 20 entries, using the short name!", 1},
          {"Error, a long name of more than 255 characters, using the short name!", 1}},
         {},
         {},
         {{"\\RUN", 8}, {"\\WIDE", 12}}},
        {L"deep.img",
         {{"Error, folder 'D' lies more than 128 levels deep, skipping!", 1}},
         {Nested("", "\\D", 129, "")},
         {Nested("", "\\D", 130, ""), Nested("", "\\D", 131, "\\BOTTOM.BIN")},
         {{Nested("", "\\D", 128, ""), 3}}},
    };
    for (const DamagedCard& card : cards) {
        SCOPED_TRACE(Narrow(card.image));
        Open(card.image);
        PathSink walk;
        const ULONGLONG start = ThreadProcessorMs();
        EXPECT_TRUE(CFATHelper::EnumFATFS(&m_volume, L"\\", L"*", &walk, TRUE));
        EXPECT_LT(ThreadProcessorMs() - start, 1000u) << "processor time of the walk";
        std::string log = Log();
        for (const auto& [record, times] : card.records) EXPECT_EQ(times, Count(log, record)) << record;
        EXPECT_EQ(0, walk.repeats) << "no entry is handed over twice";
        for (const std::string& path : card.listed) EXPECT_EQ(1u, walk.paths.count(path)) << path;
        for (const std::string& path : card.absent) EXPECT_EQ(0u, walk.paths.count(path)) << path;
        for (const auto& [folder, size] : card.folderSizes) EXPECT_EQ(size, walk.perFolder[folder]) << folder;
        CFATHelper::FATClose(&m_volume);
        StopLog();
    }
}

// 24 long-name entries, then 20 of 13 characters: the short entries after them are listed by their 8.3 names.
TEST_F(FatWalkDamage, RefusedLongNamesLeaveTheShortNames)
{
    Open(L"longrun.img");
    for (const wchar_t* folder : {L"\\RUN", L"\\WIDE"}) {
        PathSink walk;
        EXPECT_TRUE(CFATHelper::EnumFATFS(&m_volume, folder, L"*", &walk, FALSE));
        EXPECT_EQ(0, walk.longNames) << Narrow(folder);
        for (const std::string& path : walk.paths) {
            std::string name = path.substr(path.rfind('\\') + 1);
            bool shortFile = name.size() > 5 && name[0] == 'F' && name.compare(name.size() - 4, 4, ".BIN") == 0;
            EXPECT_TRUE(name == "." || name == ".." || shortFile) << path;
        }
    }
}

// CHAIN.BIN's last cluster points back at its second: the chain ends at the first cluster seen twice.
TEST_F(FatWalkDamage, LoopingChainEndsAtTheFirstRepeat)
{
    Open(L"loopchain.img");
    std::vector<DWORD> expected;
    std::istringstream in(FixtureText(L"loopchain.chain"));
    for (DWORD c; in >> c;) expected.push_back(c);
    ASSERT_EQ(6u, expected.size());
    DWORD first = 0;
    CDWordArray chain;
    EXPECT_TRUE(CFATHelper::GetStartFileCluster(L"\\CHAIN.BIN", &first, &m_volume, FALSE, &chain));
    EXPECT_EQ(expected, std::vector<DWORD>(chain.begin(), chain.end()));
    EXPECT_EQ(1, Count(Log(), "Error, the cluster chain starting at cluster " + std::to_string(expected[0]) + " loops, aborting!"));
}

// The first boot sector lost its signature: the backup at sector 6 is found and the volume still starts at 0,
// on a device of the volume's size and on a larger one.
TEST_F(FatWalkDamage, Fat32BackupBootSectorIsUsedAtItsOwnOffset)
{
    for (const wchar_t* image : {L"nosig32.img", L"nosig32big.img"}) {
        SCOPED_TRACE(Narrow(image));
        Open(image);
        EXPECT_EQ(0u, m_volume.dwBootSector);
        EXPECT_NE(std::string::npos, Log().find("The boot sector at sector 6 is the backup copy, the volume starts at sector 0"));
        Collector walk;
        EXPECT_TRUE(CFATHelper::EnumFATFS(&m_volume, L"\\", L"*", &walk, TRUE));
        ExpectSameRows(MdirRows(FixtureText(L"fat32.mdir")), walk.rows);
        CFATHelper::FATClose(&m_volume);
        StopLog();
    }
}

} // namespace
