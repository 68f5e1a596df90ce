// The card's room spent by the device calls: a write that makes a card file grow past a cluster boundary,
// and a name that makes its folder's directory grow, spend clusters from the card's free space.
#include "platform/card/StorageCard.h"

#include "platform/card/CardWatch.h"
#include "platform/card/FatImageBuilder.h"
#include "platform/device/DevicePaths.h"
#include "platform/fat/FatLayout.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct CardFile {
    std::wstring path;
    std::wstring key;             // EntryKey of path
    ULONGLONG replacedBytes = 0;  // of the file this one replaces when complete (CeNoteFileReplaces)
    ULONGLONG creditUsed = 0;     // clusters of it this file's writes took
};

// What the count holds for an entry this process made, grew, moved away or deleted since the count.
struct OwnEntry {
    bool named = false;      // this process made or left the name: reports of it gone again are its own
    DWORD entries = 0;       // directory entries spent on the name as this process spelt it; 0 once it left
    ULONGLONG clusters = 0;  // a file's data spent by its writes or brought by its move; a folder's directory
};

// The clusters left on a card, counted from its folder and spent by this process's writes and new names.
// Counted again when older than a moment, before a write or a name is refused (files may have gone
// meanwhile), and before a spend when the card's folder tree changed since the count beyond what the count
// holds. The watch set by the count tells, judging each report on its own thread as it comes by what the
// entry on disk takes: a file within the clusters the count holds for it (spent by this process, or 0), under
// a name the count holds entries for (one that was there, or one this process made, spelt as on disk); a
// folder this process made, whose entries are judged in turn. A name this process renames away or deletes
// holds nothing from then on. Whatever frees room (a deletion, a rename's old name) needs no count. Most
// writes spend from the count at hand without a walk of the folder. The watch's reports come late when the
// system is busy: a spend first waits until the watch has judged every change made before it, unless that was
// done a moment ago (a wait costs some hundreds of microseconds under Wine).
struct CardSpace {
    DWORD clusterBytes = 0;
    ULONGLONG freeClusters = 0;
    DWORD rootEntries = 0;
    bool labelled = false;
    ULONGLONG countedAt = 0;
    ULONGLONG settledAt = 0;                // what others changed before this tick is judged (or counted)
    std::shared_ptr<CCardWatch> watch;      // set by the count
    std::map<std::wstring, OwnEntry> own;  // by EntryKey, since the count
};

constexpr ULONGLONG kSpaceLifetimeMs = 2000;
constexpr ULONGLONG kSettledMs = 10;  // a spend this long after the last wait for the watch waits again
constexpr ULONGLONG kNewFolderClusters = 1;  // the directory of a folder with its own slots only
constexpr size_t kMaxOwnChanges = 4096;  // past this many names kept, the next spend counts again
constexpr ULONGLONG kFatMaxFileBytes = 0xFFFFFFFF;  // a FAT directory entry's 32-bit size

// Never destroyed: the card watches' threads may look at them until the process ends.
std::mutex& g_lock = *new std::mutex;
std::map<HANDLE, CardFile>& g_cardFiles = *new std::map<HANDLE, CardFile>;
std::map<std::wstring, CardSpace>& g_cardSpace = *new std::map<std::wstring, CardSpace>;  // by card folder (upper case)

std::wstring CardKey(const std::wstring& path)
{
    std::wstring key = CeCardFolderOf(path.c_str());
    CharUpperBuffW(&key[0], (DWORD)key.size());
    return key;
}

// A device path resolved as the device names it, without a trailing backslash.
std::wstring ResolvedEntry(const std::wstring& path)
{
    std::wstring resolved = CeResolveDevicePath(CeToDevicePath(path.c_str()));
    while (resolved.size() > 1 && resolved.back() == L'\\') resolved.pop_back();
    return resolved;
}

// A name or a resolved path in upper case, as the count keys them.
std::wstring UpperName(std::wstring name)
{
    if (!name.empty()) CharUpperBuffW(&name[0], (DWORD)name.size());
    return name;
}

// One spelling of an entry's device path, as the card's watch names changes: long names, upper case.
std::wstring EntryKey(const std::wstring& path)
{
    return UpperName(ResolvedEntry(path));
}

// The card folder a resolved path lies in, by its first folder alone ("\Storage Card" for "\Storage Card\a").
std::wstring CardRootOf(const std::wstring& resolved)
{
    return resolved.substr(0, resolved.find(L'\\', 1));
}

// Whether what a change the card's watch reports, but for a removal, left on disk is held by the count (the
// lock is held). key is the path's EntryKey.
bool CountHolds(const CardSpace& card, const std::wstring& path, const std::wstring& key, DWORD action)
{
    auto own = card.own.find(key);
    const OwnEntry held = own != card.own.end() ? own->second : OwnEntry();
    const bool arrived = action == FILE_ACTION_ADDED || action == FILE_ACTION_RENAMED_NEW_NAME;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Gone again: it holds nothing now; another name it took is reported on its own.
    if (!GetFileAttributesExW(CeHostPath(path).c_str(), GetFileExInfoStandard, &data)) return held.named || !arrived;
    // A name that arrives takes the entries of its spelling on disk, the report's, even an empty file's.
    if (arrived && FatEntriesOfName(path.substr(path.rfind(L'\\') + 1)) > held.entries) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A folder's entries are reported by its own watch. A new folder takes a directory cluster, and its
        // watch hands on what it holds; one that arrives by a rename brings what the count does not hold under
        // its name, and the watches of its folders name its old paths.
        return action == FILE_ACTION_MODIFIED || (action == FILE_ACTION_ADDED && held.clusters >= kNewFolderClusters);
    }
    return FatClustersFor(((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow, card.clusterBytes) <=
           held.clusters;
}

// The record of the entry at path (key its EntryKey) on its card's count, taken away: the name holds nothing
// there from now on (the lock is held). Empty for a name the count keeps no record of.
OwnEntry TakeRecord(const std::wstring& path, const std::wstring& key)
{
    if (!CeIsCardPath(path.c_str())) return OwnEntry();
    auto card = g_cardSpace.find(CardKey(path));
    if (card == g_cardSpace.end()) return OwnEntry();
    auto own = card->second.own.find(key);
    if (own == card->second.own.end()) return OwnEntry();
    const OwnEntry taken = own->second;
    own->second = OwnEntry{true, 0, 0};
    return taken;
}

// Whether the card's folder tree changed since the count beyond what the count holds (the lock is held).
bool OthersChanged(const CardSpace& card)
{
    return !card.watch || card.own.size() > kMaxOwnChanges || card.watch->OthersChanged();
}

// Counts the card's space again (the lock is let go meanwhile); FALSE when the path is on no card, or on a
// card whose size is unknown (*refusal then gets the error a write must fail with; 0 otherwise).
bool Recount(std::unique_lock<std::mutex>& hold, const std::wstring& path, DWORD* refusal = nullptr)
{
    hold.unlock();
    // Each folder is watched before it is listed: what changes during the count is reported too.
    const ULONGLONG started = GetTickCount64();
    auto watch = std::make_shared<CCardWatch>();
    CeCardRoom room;
    bool known = CeGetCardRoom(path.c_str(), &room, [&watch](const std::wstring& folder) { watch->Watch(folder); }) &&
                 room.clusterBytes;
    if (refusal) *refusal = !known && CeIsCardPath(path.c_str()) ? ERROR_CARD_SIZE_UNKNOWN : 0;
    CardSpace space;
    space.clusterBytes = room.clusterBytes;
    space.freeClusters = room.freeClusters;
    space.rootEntries = room.rootEntries;
    space.labelled = room.labelled;
    space.countedAt = GetTickCount64();
    space.settledAt = started;
    space.watch = watch;
    hold.lock();
    if (!known) return false;
    const std::wstring key = CardKey(path);
    g_cardSpace[key] = std::move(space);
    // The watch's reports are judged against the card's space while this count is the card's.
    watch->Start([key, current = watch.get()](const std::wstring& entry, DWORD action) {
        // Whatever frees room needs no count.
        if (action == FILE_ACTION_REMOVED || action == FILE_ACTION_RENAMED_OLD_NAME) return true;
        const std::wstring entryKey = EntryKey(entry);
        std::lock_guard<std::mutex> hold(g_lock);
        auto card = g_cardSpace.find(key);
        return card == g_cardSpace.end() || card->second.watch.get() != current ||
               CountHolds(card->second, entry, entryKey, action);
    });
    return true;
}

// The space of the card that holds path, counted again when older than a moment (*fresh then); null for a
// path on no card, or with *refusal set for a card whose size is unknown.
CardSpace* SpaceOf(std::unique_lock<std::mutex>& hold, const std::wstring& path, bool* fresh, DWORD* refusal)
{
    *refusal = 0;
    auto space = g_cardSpace.find(CardKey(path));
    *fresh = space == g_cardSpace.end() || GetTickCount64() - space->second.countedAt > kSpaceLifetimeMs;
    if (*fresh && !Recount(hold, path, refusal)) return nullptr;
    return &g_cardSpace[CardKey(path)];
}

// Spends up to `wanted` of the card's clusters, counted again first when the count is not fresh and they
// seem short, or others changed the card's folder since the count; the clusters spent. What others changed
// up to a moment before the call is judged first, however late the system reports it.
ULONGLONG Spend(std::unique_lock<std::mutex>& hold, const std::wstring& path, CardSpace* card, bool fresh,
                ULONGLONG wanted)
{
    const ULONGLONG now = GetTickCount64();
    if (!fresh && wanted && card->watch && now - card->settledAt > kSettledMs) {
        // The claim takes the lock: it is let go meanwhile. The card stays where it is in the map.
        const std::shared_ptr<CCardWatch> watch = card->watch;
        hold.unlock();
        watch->Settle();
        hold.lock();
        if (card->watch == watch) card->settledAt = std::max(card->settledAt, now);
    }
    if (!fresh && (wanted > card->freeClusters || OthersChanged(*card)) && Recount(hold, path))
        card = &g_cardSpace[CardKey(path)];
    ULONGLONG spent = std::min(wanted, card->freeClusters);
    card->freeClusters -= spent;
    return spent;
}

// A resolved device path as its folder and its last name.
void SplitResolved(const std::wstring& full, std::wstring* folder, std::wstring* name)
{
    size_t slash = full.rfind(L'\\');
    *folder = slash == std::wstring::npos ? std::wstring() : full.substr(0, slash);
    *name = slash == std::wstring::npos ? full : full.substr(slash + 1);
}

ULONGLONG SizeOf(DWORD high, DWORD low)
{
    return ((ULONGLONG)high << 32) | low;
}

// Clusters a file or a folder tree takes on a card of this cluster size (a folder's only when `folders`);
// 0 for a path that is not there.
ULONGLONG ClustersOfEntry(const wchar_t* path, DWORD clusterBytes, bool folders = true)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(CeHostPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return folders ? FatDirectoryClusters(CountFolderEntries(path, FatOwnSlots(false, false)), clusterBytes) +
                             CountFolderClusters(path, clusterBytes)
                       : 0;
    return FatClustersFor(SizeOf(data.nFileSizeHigh, data.nFileSizeLow), clusterBytes);
}

// The size of the file at path, or of the largest file in the folder tree at path; 0 for a path that is not
// there. A folder link is entered, unless it leads back up the walk: the card's image and its room count hold
// what it leads to.
ULONGLONG LargestFileAt(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(CeHostPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return SizeOf(data.nFileSizeHigh, data.nFileSizeLow);
    return LargestFolderFile(CeHostPath(path));
}

// FALSE with the error when there is one.
BOOL RefuseIf(DWORD error)
{
    if (!error) return TRUE;
    SetLastError(error);
    return FALSE;
}

} // namespace

DWORD CeCardWriteAllowance(HANDLE file, DWORD size, DWORD* refusal)
{
    *refusal = 0;
    std::unique_lock<std::mutex> hold(g_lock);
    auto it = g_cardFiles.find(file);
    if (it == g_cardFiles.end()) return size;
    const std::wstring path = it->second.path, key = it->second.key;
    LARGE_INTEGER zero = {}, position, length;
    if (!SetFilePointerEx(file, zero, &position, FILE_CURRENT) || !GetFileSizeEx(file, &length)) return size;
    ULONGLONG end = (ULONGLONG)position.QuadPart + size, old = (ULONGLONG)length.QuadPart;
    if (end > kFatMaxFileBytes) {
        *refusal = ERROR_FILE_TOO_LARGE;
        return 0;
    }
    if (end <= old) return size;
    bool fresh;
    CardSpace* card = SpaceOf(hold, path, &fresh, refusal);
    if (!card) return *refusal ? 0 : size;
    ULONGLONG have = FatClustersFor(old, card->clusterBytes), need = FatClustersFor(end, card->clusterBytes);
    // The clusters of a file this one replaces are taken first: they are freed as it takes that name.
    CardFile& cardFile = g_cardFiles[file];
    const ULONGLONG credit = FatClustersFor(cardFile.replacedBytes, card->clusterBytes) - cardFile.creditUsed;
    const ULONGLONG fromCredit = std::min(need - have, credit);
    cardFile.creditUsed += fromCredit;
    have += fromCredit;
    ULONGLONG spent = Spend(hold, path, card, fresh, need - have);
    ULONGLONG& held = card->own[key].clusters;
    held = std::max(held, have + spent);
    if (spent == need - have) return size;
    ULONGLONG limit = (have + spent) * card->clusterBytes;
    return limit > (ULONGLONG)position.QuadPart ? (DWORD)std::min<ULONGLONG>(size, limit - position.QuadPart) : 0;
}

BOOL CeCardRoomForName(const wchar_t* path, bool folder, const wchar_t* leaving)
{
    if (!path) return TRUE;
    const std::wstring from = leaving ? ResolvedEntry(leaving) : std::wstring();
    return CeCardRoomForResolvedName(ResolvedEntry(path), folder, leaving ? &from : nullptr);
}

BOOL CeCardRoomForResolvedName(const std::wstring& path, bool folder, const std::wstring* leaving)
{
    std::wstring parent, name;
    SplitResolved(path, &parent, &name);
    // The card's own folder lies outside its volume. The card is looked up by its folder alone.
    const std::wstring cardRoot = CardRootOf(path);
    if (parent.empty() || !CeIsCardPath(cardRoot.c_str())) return TRUE;
    // The name replaces an entry of its own name; a rename in the same folder frees the old name's entries.
    std::wstring going[2] = {UpperName(name)};
    size_t goingCount = 1;
    if (leaving) {
        std::wstring leavingFolder, leavingName;
        SplitResolved(*leaving, &leavingFolder, &leavingName);
        if (CeSameDevicePath(leavingFolder.c_str(), parent.c_str()))
            going[goingCount++] = UpperName(leavingName);
    }
    const std::wstring cardKey = CardKey(cardRoot), leavingRoot = leaving ? CardRootOf(*leaving) : std::wstring();
    std::unique_lock<std::mutex> hold(g_lock);
    bool fresh;
    DWORD refusal;
    CardSpace* card = SpaceOf(hold, cardRoot, &fresh, &refusal);
    if (!card) return RefuseIf(refusal);
    const DWORD clusterBytes = card->clusterBytes, rootEntries = card->rootEntries;
    const bool labelled = card->labelled;
    hold.unlock();
    const bool root = parent.find(L'\\', 1) == std::wstring::npos;
    DWORD gone = 0;
    const DWORD before = CountFolderEntries(parent, FatOwnSlots(root, labelled), going, goingCount, &gone);
    const DWORD after = before - gone + FatEntriesOfName(name);
    ULONGLONG need = folder ? kNewFolderClusters : 0;
    // A file that takes the name keeps its data clusters; the count holds them under the new name.
    const ULONGLONG carried = leaving ? ClustersOfEntry(leaving->c_str(), clusterBytes, false) : 0;
    // An entry that comes from outside the card brings its data; a file it replaces gives its clusters back.
    if (leaving && CardKey(leavingRoot) != cardKey) {
        if (LargestFileAt(*leaving) > kFatMaxFileBytes) return RefuseIf(ERROR_FILE_TOO_LARGE);
        need += ClustersOfEntry(leaving->c_str(), clusterBytes);
        const ULONGLONG replaced = ClustersOfEntry(path.c_str(), clusterBytes);
        need = need > replaced ? need - replaced : 0;
    }
    if (root && rootEntries) {
        // A FAT12/16 root has its fixed number of entries.
        if (after > before && after > rootEntries) {
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
    } else if (after > before) {
        need += FatDirectoryClusters(after, clusterBytes) - FatDirectoryClusters(before, clusterBytes);
    }
    hold.lock();
    card = SpaceOf(hold, cardRoot, &fresh, &refusal);
    if (!card) return RefuseIf(refusal);
    ULONGLONG spent = need ? Spend(hold, cardRoot, card, fresh, need) : 0;
    CardSpace& space = g_cardSpace[cardKey];
    if (spent == need) {
        // The watch will report the name this process is about to make, with what the name it leaves held.
        const std::wstring key = UpperName(path), from = leaving ? UpperName(*leaving) : key;
        const OwnEntry moved = from != key ? TakeRecord(leavingRoot, from) : OwnEntry();
        OwnEntry& made = space.own[key];
        made.named = true;
        made.entries = FatEntriesOfName(name);
        made.clusters = std::max({made.clusters, moved.clusters, folder ? kNewFolderClusters : carried});
        return TRUE;
    }
    space.freeClusters += spent;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

BOOL CeCardHoldsFileSize(const wchar_t* path, ULONGLONG bytes)
{
    return RefuseIf(bytes > kFatMaxFileBytes && path && CeIsCardPath(path) ? ERROR_FILE_TOO_LARGE : 0);
}

void CeNoteNameLeaving(const wchar_t* path)
{
    if (!path || !CeIsCardPath(path)) return;
    const std::wstring key = EntryKey(path);
    std::lock_guard<std::mutex> hold(g_lock);
    TakeRecord(path, key);
}

void CeNoteFolderGone(const wchar_t* path)
{
    if (!path || !CeIsCardPath(path)) return;
    const std::wstring key = EntryKey(path), within = key + L"\\";
    std::shared_ptr<CCardWatch> watch;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        auto card = g_cardSpace.find(CardKey(path));
        if (card != g_cardSpace.end()) watch = card->second.watch;
    }
    // The watch names the folders by the paths they had when their watches were set.
    if (watch)
        watch->Leave([&key, &within](const std::wstring& folder) {
            const std::wstring name = EntryKey(folder);
            return name == key || name.compare(0, within.size(), within) == 0;
        });
}

void CeNoteFileOpened(HANDLE file, const wchar_t* path, DWORD access)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_cardFiles.erase(file);
    // Only whether the path is on a card is asked here; its space is counted at the first growing write.
    if (!(access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) || !CeIsCardPath(path)) return;
    g_cardFiles[file] = CardFile{path, EntryKey(path)};
}

void CeNoteFileReplaces(HANDLE file, const wchar_t* replaced)
{
    WIN32_FILE_ATTRIBUTE_DATA facts;
    if (!replaced || !GetFileAttributesExW(CeHostPath(replaced).c_str(), GetFileExInfoStandard, &facts)) return;
    if (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return;
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = g_cardFiles.find(file);
    if (it == g_cardFiles.end()) return;
    const std::wstring card = CeCardFolderOf(it->second.path.c_str());
    if (!CeSameDevicePath(CeCardFolderOf(replaced).c_str(), card.c_str())) return;
    it->second.replacedBytes = (ULONGLONG)facts.nFileSizeHigh << 32 | facts.nFileSizeLow;
}

void CeNoteFileClosed(HANDLE file)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_cardFiles.erase(file);
}

bool CeCardCountSeesOthers(const wchar_t* path)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto card = g_cardSpace.find(CardKey(path));
    return card != g_cardSpace.end() && OthersChanged(card->second);
}
