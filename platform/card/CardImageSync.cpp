// The fingerprint walk runs at every open of a card's devices outside a batch; a card of a few thousand
// files takes a few milliseconds. One named mutex keeps programs from rebuilding the same image at once.
#include "platform/card/StorageCard.h"

#include "platform/device/DeviceConfig.h"
#include "platform/device/DevicePaths.h"
#include "platform/card/FatImageBuilder.h"
#include "platform/card/FatImageContents.h"
#include "platform/fat/FatLayout.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace {

constexpr ULONGLONG kFnvBasis = 1469598103934665603ull;
constexpr ULONGLONG kFnvPrime = 1099511628211ull;

thread_local int t_batches = 0;
std::mutex g_volumesLock;
std::map<std::wstring, ImageVolume> g_knownVolumes;  // by upper-cased image: its volume when last read
thread_local std::set<std::wstring>* t_synced = nullptr;  // upper-cased images synchronised in the batch
std::mutex g_locksLock;
std::map<std::wstring, HANDLE> g_locks;  // by upper-cased image: its named lock
// The card locks this thread holds, and how often: a take of one it holds asks nobody. The named lock is
// recursive too, but under Wine each wait and release is a call to its server (60-100 us), paid by every
// request of a raw walk that holds its card. A thread holding more locks than slots takes the rest by waits.
struct HeldLock {
    HANDLE mutex;
    int depth;
};
thread_local HeldLock t_heldLocks[4];
std::atomic<ULONGLONG> g_updates{0};     // images this process wrote

constexpr int kRetries = 6;
constexpr DWORD kRetryWait = 10;  // ms before the first retry, doubled for each next one
// The host's clock sets change times in ticks of up to 10 ms; a change within 30 ms of a listing may share its
// tick with a later one.
constexpr ULONGLONG kClockTick = 30 * 10000;

void Mix(ULONGLONG& hash, const void* data, size_t size)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * kFnvPrime;
}

void Fingerprint(const FatTreeEntry& folder, const std::wstring& relative, ULONGLONG& hash)
{
    for (const FatTreeEntry& entry : folder.children) {
        const std::wstring name = relative + L"\\" + entry.name;
        Mix(hash, name.data(), name.size() * sizeof(wchar_t));
        Mix(hash, &entry.attributes, sizeof entry.attributes);
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
            Fingerprint(entry, name, hash);
            continue;
        }
        Mix(hash, &entry.size, sizeof entry.size);
        Mix(hash, &entry.written, sizeof entry.written);
        Mix(hash, &entry.created, sizeof entry.created);
        Mix(hash, &entry.changed, sizeof entry.changed);
    }
}

ULONGLONG Now()
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return ((ULONGLONG)now.dwHighDateTime << 32) | now.dwLowDateTime;
}

// A file that changed since `since` may change again within the same tick of the host's clock and keep its
// change time: its change time is taken as unknown (0), so its placement is not trusted by its times alone.
// TRUE when there was such a file.
bool ForgetRecentChanges(FatTreeEntry& folder, ULONGLONG since)
{
    bool any = false;
    for (FatTreeEntry& entry : folder.children) {
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
            any = ForgetRecentChanges(entry, since) || any;
        } else if (entry.changed >= since) {
            entry.changed = 0;
            any = true;
        }
    }
    return any;
}

void ChangeTimes(const FatTreeEntry& folder, const std::wstring& relative, std::map<std::wstring, ULONGLONG>* times)
{
    for (const FatTreeEntry& entry : folder.children) {
        const std::wstring path = relative + L"\\" + entry.name;
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) ChangeTimes(entry, path, times);
        else (*times)[path] = entry.changed;
    }
}

// The change time a file has now (by its path below the folder); 0 when it is gone or cannot be read.
using ChangeTimeOf = std::function<ULONGLONG(const std::wstring& path)>;

// The files whose change time an update could not trust, checked once their tick is past: each that still has
// the bytes the image holds for it takes its change time into the placement. FALSE when one changed, or is still
// within a tick of `since`.
bool ConfirmRecentFiles(const std::wstring& image, const std::wstring& folder, const ChangeTimeOf& changeTime,
                        ULONGLONG since, FatPlacement* placement)
{
    HANDLE h = CreateFileW(image.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    FatImageGeometry g;
    const bool readable = ReadFatImageGeometry(h, &g) != FALSE;
    bool confirmed = readable;
    for (FatPlacedFile& file : *placement) {
        if (file.changed) continue;
        const ULONGLONG now = readable ? changeTime(file.path) : 0;
        if (now && now < since && FatImageHoldsBytes(h, g, folder + file.path, file))
            file.changed = now;
        else
            confirmed = false;
    }
    CloseHandle(h);
    return confirmed;
}

// Opens path for its attributes alone, whoever holds it, and hands the handle to read; false when the file cannot
// be opened or read.
template <typename Read>
bool ReadAttributesOf(const std::wstring& path, Read read)
{
    HANDLE h = CreateFileW(CeHostPath(path).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = read(h);
    CloseHandle(h);
    return ok;
}

// One state of the image file from another: its write and change times, size and file number. 0 when it cannot
// be read.
ULONGLONG ImageIdentity(const std::wstring& image)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    FILE_BASIC_INFO basic = {};
    if (!ReadAttributesOf(image, [&](HANDLE h) {
            return GetFileInformationByHandle(h, &info) &&
                   GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic);
        }))
        return 0;
    ULONGLONG hash = kFnvBasis;
    Mix(hash, &info.ftLastWriteTime, sizeof info.ftLastWriteTime);
    Mix(hash, &basic.ChangeTime, sizeof basic.ChangeTime);
    Mix(hash, &info.nFileSizeHigh, sizeof info.nFileSizeHigh);
    Mix(hash, &info.nFileSizeLow, sizeof info.nFileSizeLow);
    Mix(hash, &info.nFileIndexHigh, sizeof info.nFileIndexHigh);
    Mix(hash, &info.nFileIndexLow, sizeof info.nFileIndexLow);
    return hash;
}

// The change time the host file has now; 0 when it cannot be read.
ULONGLONG HostChangeTime(const std::wstring& path)
{
    FILE_BASIC_INFO basic = {};
    const bool ok = ReadAttributesOf(
        path, [&](HANDLE h) { return GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) != FALSE; });
    return ok ? (ULONGLONG)basic.ChangeTime.QuadPart : 0;
}

ULONGLONG Ticks(const FILETIME& time) { return ((ULONGLONG)time.dwHighDateTime << 32) | time.dwLowDateTime; }

FILETIME Time(ULONGLONG ticks) { return FILETIME{(DWORD)ticks, (DWORD)(ticks >> 32)}; }

// The stamp kept beside the image: the folder's fingerprint and the image's identity after the update, so an
// image written by anything else is written again too; "recent" when a file's change time could not be
// trusted yet.
constexpr size_t kStampKey = 33;  // the fingerprint and the identity
std::string Stamp(ULONGLONG hash, ULONGLONG imageIdentity, bool recent)
{
    char text[64];
    snprintf(text, sizeof text, "%016llx %016llx%s\n", hash, imageIdentity, recent ? " recent" : "");
    return text;
}

// After the stamp, one line per file of the image's placement: size, write, creation and change times, the
// runs of its clusters ("first+count,..."), and its path in UTF-8.
std::string PlacementText(const FatPlacement& placement)
{
    std::string text;
    char field[64];
    for (const FatPlacedFile& file : placement) {
        snprintf(field, sizeof field, "%llx %llx %llx %llx ", file.size, Ticks(file.written), Ticks(file.created),
                 file.changed);
        text += field;
        for (size_t i = 0; i < file.clusters.size();) {
            size_t j = i + 1;
            while (j < file.clusters.size() && file.clusters[j] == file.clusters[j - 1] + 1) ++j;
            snprintf(field, sizeof field, "%s%lx+%lx", i ? "," : "", (unsigned long)file.clusters[i],
                     (unsigned long)(j - i));
            text += field;
            i = j;
        }
        int bytes = WideCharToMultiByte(CP_UTF8, 0, file.path.c_str(), (int)file.path.size(), nullptr, 0, nullptr, nullptr);
        std::string path(bytes, '\0');
        WideCharToMultiByte(CP_UTF8, 0, file.path.c_str(), (int)file.path.size(), &path[0], bytes, nullptr, nullptr);
        text += " " + path + "\n";
    }
    return text;
}

// The placement after the stamp line, of a volume of this many clusters; a placement that cannot be read, or
// names more clusters than the volume has, is none (every file is written again). Each run is measured before
// it is taken.
FatPlacement ReadPlacement(const std::string& text, DWORD clusters)
{
    FatPlacement placement;
    ULONGLONG taken = 0;
    size_t at = text.find('\n');
    while (at != std::string::npos && at + 1 < text.size()) {
        size_t end = text.find('\n', at + 1);
        if (end == std::string::npos) return FatPlacement();
        std::string line = text.substr(at + 1, end - at - 1);
        at = end;
        unsigned long long size = 0, written = 0, created = 0, changed = 0;
        int used = 0;
        if (sscanf(line.c_str(), "%llx %llx %llx %llx %n", &size, &written, &created, &changed, &used) != 4)
            return FatPlacement();
        size_t space = line.find(' ', used);
        if (space == std::string::npos) return FatPlacement();
        FatPlacedFile file;
        file.size = size;
        file.written = Time(written);
        file.created = Time(created);
        file.changed = changed;
        for (const char* p = line.c_str() + used; p < line.c_str() + space;) {
            unsigned long first = 0, count = 0;
            int n = 0;
            if (sscanf(p, "%lx+%lx%n", &first, &count, &n) != 2 || first < 2 || count == 0 ||
                first - 2 >= clusters || count > clusters - (first - 2) || taken + count > clusters)
                return FatPlacement();
            taken += count;
            for (unsigned long i = 0; i < count; ++i) file.clusters.push_back((DWORD)(first + i));
            p += n;
            if (*p == ',') ++p;
        }
        std::string path = line.substr(space + 1);
        int units = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), (int)path.size(), nullptr, 0);
        file.path.assign(units, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), (int)path.size(), &file.path[0], units);
        placement.push_back(std::move(file));
    }
    return placement;
}

std::string ReadStampFile(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string text;
    std::vector<char> buffer(64 * 1024);
    DWORD got = 0;
    while (ReadFile(h, buffer.data(), (DWORD)buffer.size(), &got, nullptr) && got > 0) text.append(buffer.data(), got);
    CloseHandle(h);
    return text;
}

void WriteStampFile(const std::wstring& path, const std::string& text)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD put = 0;
    WriteFile(h, text.data(), (DWORD)text.size(), &put, nullptr);
    CloseHandle(h);
}

const device::CardConfig* CardOfImage(const std::wstring& image)
{
    for (const device::CardConfig& card : device::GetDeviceConfig().cards)
        if (!_wcsicmp(card.imagePath.c_str(), image.c_str())) return &card;
    return nullptr;
}

bool IsFolder(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const device::CardConfig* CardOfPath(const wchar_t* path)
{
    const std::wstring first = CeFirstDeviceFolder(path);
    if (first.empty()) return nullptr;
    for (const device::CardConfig& card : device::GetDeviceConfig().cards)
        if (CeSameDevicePath(card.folder.c_str(), first.c_str())) return &card;
    return nullptr;
}

// ConfirmRecentFiles with the files' change times as they are once the tick of a listing made at since + one tick
// is past (waited for here).
bool ConfirmRecentNow(const std::wstring& image, const std::wstring& folder, ULONGLONG since, FatPlacement* placement)
{
    const ULONGLONG past = since + 2 * kClockTick;
    const ULONGLONG now = Now();
    if (now < past) Sleep((DWORD)((past - now) / 10000) + 1);
    return ConfirmRecentFiles(image, folder, [&folder](const std::wstring& path) { return HostChangeTime(folder + path); },
                              Now() - kClockTick, placement);
}

BOOL SyncCardImage(const std::wstring& image)
{
    const device::CardConfig* card = CardOfImage(image);
    if (!card) return TRUE;
    std::wstring folder = L"\\" + card->folder;
    if (!IsFolder(folder)) return TRUE;
    CeCardImageLock lock(image);
    const std::wstring stampPath = image + L".sync";
    const std::string last = ReadStampFile(stampPath);
    FatPlacement held;
    bool tried = false;
    // A file another program removes or holds while the image is written fails the attempt; the folder is
    // listed and the image written again a few times, each after a longer wait, before it is refused.
    for (int attempt = 0;; ++attempt) {
        if (attempt) Sleep(kRetryWait << (attempt - 1));
        const ULONGLONG since = Now() - kClockTick;
        // One listing of the folder serves the fingerprint and the update.
        FatTreeEntry tree;
        if (ListFatTree(folder, &tree)) {
            ULONGLONG hash = kFnvBasis;
            Fingerprint(tree, std::wstring(), hash);
            if (!tried) {
                tried = true;
                const ULONGLONG identity = ImageIdentity(image);
                const std::string now = Stamp(hash, identity, false);
                if (last.compare(0, last.find('\n') + 1, now) == 0) return TRUE;
                // The placement holds only while the image is as its last update left it.
                ImageVolume volume;
                const bool untouched = last.size() > kStampKey && last.compare(17, 16, now, 17, 16) == 0;
                if (untouched && ReadImageVolume(image, &volume)) held = ReadPlacement(last, volume.clusters);
                // Files the last update wrote within a tick of their change keep their clusters when their bytes
                // are still the image's.
                std::map<std::wstring, ULONGLONG> times;
                ChangeTimes(tree, std::wstring(), &times);
                const bool confirmed =
                    untouched && ConfirmRecentFiles(
                                     image, folder,
                                     [&times](const std::wstring& path) {
                                         auto time = times.find(path);
                                         return time == times.end() ? 0 : time->second;
                                     },
                                     since, &held);
                if (confirmed && last.compare(0, kStampKey, now, 0, kStampKey) == 0) {
                    WriteStampFile(stampPath, now + PlacementText(held));
                    return TRUE;
                }
            }
            const bool recent = ForgetRecentChanges(tree, since);
            FatPlacement placed;
            if (UpdateFatImage(folder, tree, image, held, &placed)) {
                g_updates.fetch_add(1);
                // Files that changed within a tick of the listing are checked once the tick is past, the lock still
                // held, so the next open finds the card unchanged by the stamp alone (a file written just before
                // this open is the usual case).
                const bool confirmed = !recent || ConfirmRecentNow(image, folder, since, &placed);
                WriteStampFile(stampPath, Stamp(hash, ImageIdentity(image), !confirmed) + PlacementText(placed));
                return TRUE;
            }
        }
        if (attempt == kRetries) break;
    }
    const DWORD error = GetLastError();
    // The files a failed attempt did not write over are still where the record says; the next open writes the
    // image again, whatever the folder's fingerprint.
    if (tried) WriteStampFile(stampPath, Stamp(0, ImageIdentity(image), false) + PlacementText(held));
    SetLastError(error);
    return FALSE;
}

// The card's volume from its image; one that cannot be read keeps the card's size: its volume when last read,
// else one of the image file's size. FALSE (ERROR_CARD_SIZE_UNKNOWN) for an image that is gone or empty
// and was never read.
bool CardVolume(const std::wstring& image, ImageVolume* volume)
{
    std::wstring key = image;
    CharUpperBuffW(&key[0], (DWORD)key.size());
    if (ReadImageVolume(image, volume)) {
        std::lock_guard<std::mutex> hold(g_volumesLock);
        g_knownVolumes[key] = *volume;
        return true;
    }
    {
        std::lock_guard<std::mutex> hold(g_volumesLock);
        auto known = g_knownVolumes.find(key);
        if (known != g_knownVolumes.end()) {
            *volume = known->second;
            return true;
        }
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    const ULONGLONG bytes = GetFileAttributesExW(image.c_str(), GetFileExInfoStandard, &data)
                                ? ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow
                                : 0;
    if (bytes == 0) {
        SetLastError(ERROR_CARD_SIZE_UNKNOWN);
        return false;
    }
    *volume = FallbackImageVolume(bytes);
    return true;
}

HeldLock* HeldLockSlot(HANDLE mutex)
{
    for (HeldLock& held : t_heldLocks)
        if (held.mutex == mutex) return &held;
    return nullptr;
}

} // namespace

CeCardImageLock::CeCardImageLock(const std::wstring& image)
{
    if (!CardOfImage(image)) return;
    std::wstring key = image;
    CharUpperBuffW(&key[0], (DWORD)key.size());
    {
        std::lock_guard<std::mutex> hold(g_locksLock);
        HANDLE& mutex = g_locks[key];
        // Named for the image, so every process of the device shares it; kept open for the process's life.
        if (!mutex) {
            ULONGLONG hash = kFnvBasis;
            Mix(hash, key.data(), key.size() * sizeof(wchar_t));
            wchar_t name[64];
            swprintf(name, 64, L"DeviceCardImage-%016llx", hash);
            mutex = CreateMutexW(nullptr, FALSE, name);
        }
        m_mutex = mutex;
    }
    if (!m_mutex) return;
    if (HeldLock* held = HeldLockSlot(m_mutex)) {
        ++held->depth;
        return;
    }
    // An owner that ended without letting go (WAIT_ABANDONED) leaves the lock to this one: its update left a
    // stamp that no longer matches, so the image is written again.
    WaitForSingleObject(m_mutex, INFINITE);
    if (HeldLock* free = HeldLockSlot(nullptr)) *free = {m_mutex, 1};
}

CeCardImageLock::~CeCardImageLock()
{
    if (!m_mutex) return;
    if (HeldLock* held = HeldLockSlot(m_mutex)) {
        if (--held->depth > 0) return;
        held->mutex = nullptr;
    }
    ReleaseMutex(m_mutex);
}

void CeNoteCardImageWritten(const std::wstring& image)
{
    if (CardOfImage(image)) DeleteFileW((image + L".sync").c_str());
}

CeCardSyncBatch::CeCardSyncBatch()
{
    if (t_batches++ == 0) t_synced = new std::set<std::wstring>;
}

CeCardSyncBatch::~CeCardSyncBatch()
{
    if (--t_batches > 0) return;
    delete t_synced;
    t_synced = nullptr;
}

namespace {

std::wstring ImageOfCard(const wchar_t* cardFolder)
{
    for (const device::CardConfig& card : device::GetDeviceConfig().cards)
        if (CeSameDevicePath(card.folder.c_str(), cardFolder)) return card.imagePath;
    return std::wstring();
}

} // namespace

CeCardImageHold::CeCardImageHold(const wchar_t* cardFolder) : m_lock(ImageOfCard(cardFolder))
{
}

BOOL CeSyncCardImage(const std::wstring& image)
{
    std::wstring key = image;
    CharUpperBuffW(&key[0], (DWORD)key.size());
    if (t_synced && t_synced->count(key)) return TRUE;
    BOOL ok = SyncCardImage(image);
    if (ok && t_synced) t_synced->insert(key);
    return ok;
}

BOOL CeCardImageVersion(const wchar_t* cardFolder, ULONGLONG* version)
{
    *version = 0;
    for (const device::CardConfig& card : device::GetDeviceConfig().cards) {
        if (!CeSameDevicePath(card.folder.c_str(), cardFolder)) continue;
        if (!CeSyncCardImage(card.imagePath)) {
            SetLastError(ERROR_CARD_IMAGE_OUT_OF_DATE);
            return FALSE;
        }
        *version = ImageIdentity(card.imagePath) ^ g_updates.load();
        return TRUE;
    }
    return TRUE;
}

BOOL CeGetCardRoom(const wchar_t* path, CeCardRoom* room, const FatFolderVisit& visit)
{
    const device::CardConfig* card = CardOfPath(path);
    if (!card) return FALSE;
    ImageVolume volume;
    if (!CardVolume(card->imagePath, &volume)) return FALSE;
    room->folder = L"\\" + card->folder;
    room->clusterBytes = volume.clusterBytes;
    room->rootEntries = volume.rootEntries;
    room->labelled = volume.labelled;
    ULONGLONG used = CountFolderClusters(room->folder, volume.clusterBytes, visit);
    // A FAT32 root directory takes clusters like any other folder.
    if (!volume.rootEntries)
        used += FatDirectoryClusters(CountFolderEntries(room->folder, FatOwnSlots(true, volume.labelled)),
                                     volume.clusterBytes);
    room->freeClusters = used < volume.clusters ? volume.clusters - used : 0;
    return TRUE;
}

BOOL CeGetCardSpace(const wchar_t* path, DWORD* clusterBytes, ULONGLONG* freeClusters)
{
    CeCardRoom room;
    if (!CeGetCardRoom(path, &room)) return FALSE;
    *clusterBytes = room.clusterBytes;
    *freeClusters = room.freeClusters;
    return TRUE;
}

bool CeIsCardPath(const wchar_t* path)
{
    return CardOfPath(path) != nullptr;
}

std::wstring CeCardFolderOf(const wchar_t* path)
{
    const device::CardConfig* card = CardOfPath(path);
    return card ? card->folder : std::wstring();
}

std::wstring CeFirstDeviceFolder(const wchar_t* path)
{
    const std::wstring p = CeResolveDevicePath(CeToDevicePath(path ? path : L""));
    size_t start = p.find_first_not_of(L'\\');
    if (start == std::wstring::npos) return std::wstring();
    size_t end = p.find(L'\\', start);
    return p.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}
