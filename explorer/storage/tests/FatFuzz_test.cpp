// 300 cards mutated from a fixed seed: boot sectors, FATs and folders damaged at random, each opened, walked
// recursively and its files' chains followed, under a watchdog; no crash, no hang, memory flat. The log stays
// off: each record is written through to the card, which would time the log rather than the reader.
#include "StorageFixtures.h"

#include "explorer/storage/CountedAlloc.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "explorer/storage/FatDirEntry.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>

using namespace storage_test;

namespace {

// Damages copies of four fixture images and checks that the reader survives them. Describe opens
// each copy while it is still sound and records where its boot sector, first FAT and folders lie;
// Mutate aims its damage at those places and returns the overwritten bytes. Each round damages one
// copy, opens and walks it, then writes the old bytes back, so damage does not pile up between
// rounds. One generator feeds all rounds in order, so a card's damage depends on the draws made
// before it. A second thread times the rounds, told of each start and end by Start.
constexpr int kCards = 300;
constexpr unsigned kSeed = 20261214;
constexpr auto kCardLimit = std::chrono::seconds(20);

// Ends the process when one card takes longer than the limit: a hang is a failure, not a stuck test run.
class Watchdog {
public:
    Watchdog() : m_thread([this] { Watch(); }) {}
    // Setting the flag under the lock means Watch either sees it before waiting or is woken by the
    // notify. The lock must be released before the join, because Watch needs the mutex to leave
    // its wait.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // A negative card marks the time between cards. The round number rises on each call, so Watch
    // notices a change even when two calls come before it wakes.
    void Start(int card)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_card = card;
        ++m_round;
        m_wake.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            long round = m_round;
            // The wait releases the mutex, which lets Start in. True means a new round or the end,
            // and the loop begins a fresh limit; false means the full limit passed within one
            // round.
            if (m_wake.wait_for(lock, kCardLimit, [&] { return m_done || m_round != round; })) continue;
            if (m_card < 0) continue;
            fprintf(stderr, "card %d of seed %u did not end within %lld seconds\n", m_card, kSeed,
                    (long long)kCardLimit.count());
            fflush(stderr);
            // The test thread is stuck, so the process leaves without unwinding or running
            // destructors; the message is flushed by hand just before.
            _exit(3);
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    int m_card = -1;
    long m_round = 0;
    // Declared last so that the mutex, the condition and the flags exist before the thread starts
    // using them.
    std::thread m_thread;
};

// Counts entries and keeps the first files' paths for the chain walks.
class FuzzSink : public CFSEnumSink {
public:
    unsigned long entries = 0;
    std::vector<std::wstring> files;
    BOOL EnumItemFATFS(FATFINDDATA* e, const wchar_t* folder) override
    {
        ++entries;
        // Folders and labels have no file chain to follow, and the cap of 16 bounds the extra work
        // per card.
        if (!(e->dwAttributes & (kAttrDirectory | kAttrVolumeLabel)) && files.size() < 16) {
            std::wstring path = folder;
            // The root already ends in a backslash: "\" gives "\A.BIN", while "\DIR" gives
            // "\DIR\A.BIN".
            if (path.empty() || path.back() != L'\\') path += L'\\';
            files.push_back(path + (const wchar_t*)e->strLongName);
        }
        return TRUE;
    }
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
};

// Where a card's metadata lies: byte ranges of the boot sector, the start of the first FAT and every folder
// buffer the sound card's walk read.
struct Region {
    // Bytes from the start of the image, in 64 bits because a sector number times the sector size
    // can pass 4 GB.
    ULONGLONG offset;
    DWORD size;
};

class FolderPlaces : public CFSEnumSink {
public:
    // Many entries share one buffer, and the set keeps it once. The flag is part of the key
    // because the same number can be a sector in a fixed root and a cluster elsewhere.
    std::set<std::pair<int, DWORD>> buffers;  // (fixed root, sector or cluster)
    std::vector<DWORD> folderClusters;
    BOOL EnumItemFATFS(FATFINDDATA* e, const wchar_t*) override
    {
        buffers.insert({e->bFixedRoot, e->dwMatchPosition});
        if (e->dwAttributes & kAttrDirectory) folderClusters.push_back(e->dwFirstCluster);
        return TRUE;
    }
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
};

struct Card {
    std::wstring path;
    std::vector<Region> folders;
    Region boot, fat;
    std::vector<DWORD> folderClusters;
    DWORD lastCluster = 0;
    bool fat32 = false;
};

// Must run before the copy is damaged, since the regions are taken from what the reader finds.
// Fails when the volume does not open or the walk yields no entry, so entryOf in Mutate has a
// folder to pick from.
bool Describe(Card* card)
{
    UseImage(L"DSK9:", nullptr, card->path);
    CDsk::Refresh();
    CFSUtil::Refresh();
    FATVOLUME v;
    if (!CFATHelper::FATInit(&v, L"DSK9:")) return false;
    FolderPlaces places;
    CFATHelper::EnumFATFS(&v, L"\\", L"*", &places, TRUE);
    const DWORD bps = v.dwBytesPerSector, clusterBytes = v.dwSectorsPerCluster * bps;
    for (const auto& [fixedRoot, at] : places.buffers)
        card->folders.push_back(fixedRoot ? Region{(ULONGLONG)at * bps, bps}
                                          : Region{(ULONGLONG)CFATHelper::GetFirstSectorOfCluster(&v, at) * bps, clusterBytes});
    card->boot = {(ULONGLONG)v.dwBootSector * bps, bps};
    // Four sectors of the first FAT: with 512-byte sectors 2048 bytes, which is 1024 FAT16 or 512
    // FAT32 entries.
    card->fat = {(ULONGLONG)v.dwFirstFATSector * bps, 4 * bps};
    card->folderClusters = places.folderClusters;
    // Data clusters are numbered from 2, so a volume of 100 clusters ends at 101.
    card->lastCluster = v.dwTotalClusters + 1;
    card->fat32 = v.bFATType == eFat32;
    CFATHelper::FATClose(&v);
    return !card->folders.empty();
}

class ImageFile {
public:
    explicit ImageFile(const std::wstring& path)
        : m_file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr))
    {
    }
    ~ImageFile() { CloseHandle(m_file); }
    bool Valid() const { return m_file != INVALID_HANDLE_VALUE; }
    std::string Read(ULONGLONG offset, DWORD size) const
    {
        std::string bytes(size, '\0');
        DWORD done = 0;
        Seek(offset);
        ReadFile(m_file, &bytes[0], size, &done, nullptr);
        // A read that reaches past the end of the image returns just the bytes that were there.
        bytes.resize(done);
        return bytes;
    }
    void Write(ULONGLONG offset, const std::string& bytes) const
    {
        DWORD done = 0;
        Seek(offset);
        WriteFile(m_file, bytes.data(), (DWORD)bytes.size(), &done, nullptr);
    }

private:
    void Seek(ULONGLONG offset) const
    {
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)offset;
        SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN);
    }
    HANDLE m_file;
};

// Low byte first, as FAT stores numbers: Le(0x1234, 2) gives 34 12. Higher bytes that do not fit
// are dropped.
std::string Le(DWORD value, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i) s += (char)(value >> (8 * i));
    return s;
}

// Damages the card in 1 to 6 places; returns what to write back to restore it.
std::vector<std::pair<ULONGLONG, std::string>> Mutate(const ImageFile& file, const Card& card, std::mt19937& random)
{
    std::vector<std::pair<ULONGLONG, std::string>> undo;
    auto pick = [&](DWORD n) { return (DWORD)(random() % n); };
    auto put = [&](ULONGLONG offset, const std::string& bytes) {
        // The old bytes are read before the write, so each record holds what that one write
        // replaced.
        undo.push_back({offset, file.Read(offset, (DWORD)bytes.size())});
        file.Write(offset, bytes);
    };
    auto entryOf = [&]() {
        const Region& r = card.folders[pick((DWORD)card.folders.size())];
        // A random 32-byte slot, used or free: a 512-byte sector has 16, at offsets 0 to 480.
        return r.offset + 32ull * pick(r.size / 32);
    };
    auto someCluster = [&]() -> DWORD {
        // A real folder's cluster makes loops and cross-links; 0 to 2 covers the two reserved
        // numbers and the first data cluster; the third case lies 1 to 100 past the end; the
        // default is inside the volume. With a last cluster of 101, pick(100) gives 0 to 99, hence
        // 2 to 101.
        switch (pick(4)) {
        case 0: return card.folderClusters.empty() ? 0u : card.folderClusters[pick((DWORD)card.folderClusters.size())];
        case 1: return pick(3);
        case 2: return card.lastCluster + 1 + pick(100);
        default: return 2 + pick(card.lastCluster - 1);
        }
    };
    for (DWORD n = 1 + pick(6); n > 0; --n) {
        switch (pick(8)) {
        case 0: put(card.boot.offset + pick(card.boot.size), std::string(1, (char)random())); break;
        case 1: put(card.fat.offset + pick(card.fat.size), std::string(1, (char)random())); break;
        case 2: {  // a FAT entry pointing elsewhere: loops, cross-links, clusters outside the volume
            // FAT12 also takes the two-byte width, so there a write falls across its packed 12-bit
            // entries.
            DWORD width = card.fat32 ? 4 : 2;
            put(card.fat.offset + width * pick(card.fat.size / width), Le(someCluster(), width));
            break;
        }
        case 3: {  // a directory entry's first cluster
            ULONGLONG entry = entryOf();
            DWORD cluster = someCluster();
            // The number is split over two fields: 0x00012345 puts 0x2345 in the low one and 1 in
            // the high one, which is written on FAT32 alone.
            put(entry + kDirFstClusLO, Le(cluster, 2));
            if (card.fat32) put(entry + kDirFstClusHI, Le(cluster >> 16, 2));
            break;
        }
        case 4: put(entryOf() + kDirAttr, std::string(1, (char)(pick(2) ? (BYTE)kAttrDirectory : (BYTE)kAttrLongNameMask))); break;
        case 5: put(entryOf() + pick(11), std::string(1, pick(2) ? '\0' : ' ')); break;
        case 6: {  // a run of long-name-like entries
            ULONGLONG entry = entryOf();
            // Up to 40 slots in a row, twice the 20 that a 255-character name needs. The run
            // follows the disk, so it can leave the chosen folder buffer.
            for (DWORD i = 0, run = 1 + pick(40); i < run; ++i) put(entry + 32ull * i + kDirAttr, std::string(1, '\x0F'));
            break;
        }
        default: put(entryOf() + pick(32), std::string(1, (char)random())); break;
        }
    }
    return undo;
}

ULONGLONG PeakMemory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // The peak of committed memory never falls, so a later difference shows growth beyond the
    // earlier high.
    return counters.PeakPagefileUsage;
}

TEST(FatFuzz, MutatedCardsEndWithoutCrashHangOrGrowth)
{
    CFATHelper::Initialize();
    CreateDirectoryW(L"\\Temp", nullptr);
    std::vector<Card> cards;
    for (const wchar_t* name : {L"fat12.img", L"fat16.img", L"walk-base.img", L"fat32.img"}) {
        Card card;
        card.path = std::wstring(L"\\Temp\\fuzz-") + name;
        ASSERT_TRUE(CopyFileW(FixturePath(name).c_str(), card.path.c_str(), FALSE)) << Narrow(name);
        ASSERT_TRUE(Describe(&card)) << Narrow(name);
        cards.push_back(card);
    }
    std::mt19937 random(kSeed);
    Watchdog watchdog;
    const LONG blocks = GetCountedLocalBlocks();
    ULONGLONG settled = 0;
    DWORD slowest = 0;
    int opened = 0, slowestCard = 0;
    bool slowestOpened = false;
    unsigned long entries = 0;
    for (int i = 0; i < kCards; ++i) {
        const Card& card = cards[i % cards.size()];
        std::vector<std::pair<ULONGLONG, std::string>> undo;
        {
            ImageFile file(card.path);
            ASSERT_TRUE(file.Valid());
            undo = Mutate(file, card, random);
        }
        UseImage(L"DSK9:", nullptr, card.path);
        CDsk::Refresh();
        CFSUtil::Refresh();
        watchdog.Start(i);
        DWORD start = GetTickCount();
        FATVOLUME volume;
        bool open = CFATHelper::FATInit(&volume, L"DSK9:") != FALSE;
        if (open) {
            ++opened;
            FuzzSink walk;
            CFATHelper::EnumFATFS(&volume, L"\\", L"*", &walk, TRUE);
            for (const std::wstring& path : walk.files) {
                DWORD first = 0;
                CDWordArray chain;
                CFATHelper::GetStartFileCluster(path.c_str(), &first, &volume, FALSE, &chain);
            }
            entries += walk.entries;
            CFATHelper::FATClose(&volume);
        }
        // With >= a card timed at 0 ms still counts, and of equal times the latest card is kept.
        if (GetTickCount() - start >= slowest) {
            slowest = GetTickCount() - start;
            slowestCard = i;
            slowestOpened = open;
        }
        watchdog.Start(-1);
        EXPECT_EQ(blocks, GetCountedLocalBlocks()) << "card " << i;
        {
            ImageFile file(card.path);
            // Backwards, because writes may overlap: a byte changed from A to B to C was saved as
            // A, then B, and only writing B before A restores A.
            for (auto it = undo.rbegin(); it != undo.rend(); ++it) file.Write(it->first, it->second);
        }
        // By now each image has been used at least five times, so first-use allocations are in the
        // baseline.
        if (i == 20) settled = PeakMemory();
    }
    ForgetImages();
    CDsk::Refresh();
    CFSUtil::Refresh();
    for (const Card& card : cards) DeleteFileW(card.path.c_str());
    printf("%d of %d cards opened, %lu entries walked, slowest: card %d (%s) in %lu ms\n", opened, kCards, entries,
           slowestCard, slowestOpened ? "opened" : "refused", slowest);
    EXPECT_GT(opened, kCards / 2) << "most damage leaves a volume that opens";
    EXPECT_LT(PeakMemory() - settled, 32ull << 20) << "memory stays flat";
}

} // namespace
