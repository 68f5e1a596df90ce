// The fingerprint walk runs at every open of a card's devices outside a batch; a card of a few thousand
// files takes a few milliseconds. One named mutex keeps programs from rebuilding the same image at once.
#include "platform/wince/CardImageSync.h"

#include "platform/device/DeviceConfig.h"
#include "platform/wince/DevicePaths.h"
#include "platform/wince/FatImageBuilder.h"
#include "platform/wince/FatLayout.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Keeps each card's disk image in step with the folder that holds its files, and answers how much
// room the card has. A sync lists the folder, hashes the listing and compares it and the image's
// write time with a stamp file beside the image; a difference updates the image and rewrites the
// stamp. The stamp also records where each file's clusters lie, so that a later update can build
// on them. The room functions find the card by the first folder of a path and count the folder's
// contents against the image's volume. A CeCardSyncBatch makes repeated syncs on its thread cheap.
constexpr ULONGLONG kFnvBasis = 1469598103934665603ull;
constexpr ULONGLONG kFnvPrime = 1099511628211ull;

// Nesting depth of the batches on this thread.
thread_local int t_batches = 0;
// Guards g_knownVolumes, which all threads of the program share, unlike the batch state.
std::mutex g_volumesLock;
std::map<std::wstring, ImageVolume> g_knownVolumes;  // by upper-cased image: its volume when last read
// Null outside a batch, which is how CeSyncCardImage knows that nothing may be skipped.
thread_local std::set<std::wstring>* t_synced = nullptr;  // upper-cased images synchronised in the batch

// Holds the named mutex for the life of a local variable. ReleaseMutex has to run on the thread
// that waited, which a local variable ensures.
class SyncLock {
public:
    SyncLock() : m_mutex(CreateMutexW(nullptr, FALSE, L"DeviceCardImageSync")) { WaitForSingleObject(m_mutex, 30000); }
    ~SyncLock()
    {
        ReleaseMutex(m_mutex);
        CloseHandle(m_mutex);
    }

private:
    HANDLE m_mutex;
};

void Mix(ULONGLONG& hash, const void* data, size_t size)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * kFnvPrime;
}

// Mixes in the path relative to the card's root, so a rename or move changes the hash even when
// sizes and times stay. File contents are not read; a change shows through size or times. Folders
// count by path and attributes, so an empty folder matters too. The result depends on the order of
// the children.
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
    }
}

// Returns 0 for an image that cannot be queried, so a deleted image does not match the time in its
// stamp.
ULONGLONG ImageWriteTime(const std::wstring& image)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(image.c_str(), GetFileExInfoStandard, &data)) return 0;
    return ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
}

ULONGLONG Ticks(const FILETIME& time) { return ((ULONGLONG)time.dwHighDateTime << 32) | time.dwLowDateTime; }

// Reverses Ticks; the first cast keeps the low 32 bits.
FILETIME Time(ULONGLONG ticks) { return FILETIME{(DWORD)ticks, (DWORD)(ticks >> 32)}; }

// The stamp kept beside the image: the folder's fingerprint and the image's write time after the update, so
// an image written by anything else is written again too.
std::string Stamp(ULONGLONG hash, ULONGLONG imageTime)
{
    // The fixed width matters: 16 digits, a space, 16 digits and a newline, so SyncCardImage finds
    // the image time at offset 17.
    char text[64];
    snprintf(text, sizeof text, "%016llx %016llx\n", hash, imageTime);
    return text;
}

// After the stamp, one line per file of the image's placement: size, write and creation times, the runs of
// its clusters ("first+count,..."), and its path in UTF-8.
std::string PlacementText(const FatPlacement& placement)
{
    std::string text;
    char field[64];
    for (const FatPlacedFile& file : placement) {
        snprintf(field, sizeof field, "%llx %llx %llx ", file.size, Ticks(file.written), Ticks(file.created));
        text += field;
        // Each pass writes one run from i up to, not including, j. Clusters 5, 6, 7, 10 become
        // "5+3,a+1", in hexadecimal.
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
        // The path comes last because it may contain spaces; the reader takes the rest of the
        // line.
        text += " " + path + "\n";
    }
    return text;
}

// The placement after the stamp line; a placement that cannot be read is none (every file is written again).
FatPlacement ReadPlacement(const std::string& text)
{
    // Starts at the newline that ends the stamp, so a text without one gives an empty placement.
    FatPlacement placement;
    size_t at = text.find('\n');
    while (at != std::string::npos && at + 1 < text.size()) {
        size_t end = text.find('\n', at + 1);
        // A last line without its newline was cut short, and the whole placement is dropped.
        if (end == std::string::npos) return FatPlacement();
        std::string line = text.substr(at + 1, end - at - 1);
        at = end;
        unsigned long long size = 0, written = 0, created = 0;
        int used = 0;
        // %n does not count as a converted field, so 3 is a full match; used then holds where the
        // runs begin.
        if (sscanf(line.c_str(), "%llx %llx %llx %n", &size, &written, &created, &used) != 3) return FatPlacement();
        size_t space = line.find(' ', used);
        if (space == std::string::npos) return FatPlacement();
        FatPlacedFile file;
        file.size = size;
        file.written = Time(written);
        file.created = Time(created);
        for (const char* p = line.c_str() + used; p < line.c_str() + space;) {
            unsigned long first = 0, count = 0;
            int n = 0;
            // The limit stops a damaged count before the loop below would add that many clusters.
            // "5+3,a+1" expands to 5, 6, 7, 10.
            if (sscanf(p, "%lx+%lx%n", &first, &count, &n) != 2 || count > 0x10000000ul) return FatPlacement();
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

// A file that cannot be opened reads as empty, which SyncCardImage takes as no stamp and so
// updates the image.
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

// Compares whole paths without regard to case. The result points into the configuration's card
// list and is not the caller's to free.
const device::CardConfig* CardOfImage(const std::wstring& image)
{
    for (const device::CardConfig& card : device::GetDeviceConfig().cards)
        if (!_wcsicmp(card.imagePath.c_str(), image.c_str())) return &card;
    return nullptr;
}

bool IsFolder(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    // A failed query returns a value with all bits set, the directory bit included, so it has to
    // be ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Looks at the first folder alone, so a path at any depth below a card's folder finds that card;
// the device root finds none.
const device::CardConfig* CardOfPath(const wchar_t* path)
{
    const std::wstring first = CeFirstDeviceFolder(path);
    if (first.empty()) return nullptr;
    for (const device::CardConfig& card : device::GetDeviceConfig().cards)
        if (CeSameDevicePath(card.folder.c_str(), first.c_str())) return &card;
    return nullptr;
}

// TRUE also covers an image that belongs to no card and a card whose folder is absent, as there is
// nothing to copy. On failure the stamp is not rewritten, so the next call tries again.
BOOL SyncCardImage(const std::wstring& image)
{
    const device::CardConfig* card = CardOfImage(image);
    if (!card) return TRUE;
    std::wstring folder = L"\\" + card->folder;
    if (!IsFolder(folder)) return TRUE;
    // Taken before the listing and the stamp are read, so a program that waited here sees the
    // stamp the other one wrote and can return without updating.
    SyncLock lock;
    // One listing of the folder serves the fingerprint and the update.
    FatTreeEntry tree;
    if (!ListFatTree(folder, &tree)) return FALSE;
    ULONGLONG hash = kFnvBasis;
    Fingerprint(tree, std::wstring(), hash);
    const std::wstring stampPath = image + L".sync";
    const std::string last = ReadStampFile(stampPath);
    const std::string now = Stamp(hash, ImageWriteTime(image));
    // Compares the first line alone, leaving out the placement. A text without a newline compares
    // zero characters and counts as different.
    if (!last.empty() && last.compare(0, last.find('\n') + 1, now) == 0) return TRUE;
    // The placement holds only while the image is as its last update left it.
    const bool untouched = last.size() >= now.size() && last.compare(17, 16, now, 17, 16) == 0;
    FatPlacement placed;
    // When just the folder changed, the image time in the stamp still matches and the earlier
    // placement is passed on.
    if (!UpdateFatImage(folder, tree, image, untouched ? ReadPlacement(last) : FatPlacement(), &placed)) return FALSE;
    // The write time is read again because the update changes it; with the earlier time the next
    // sync would find a mismatch and update once more.
    WriteStampFile(stampPath, Stamp(hash, ImageWriteTime(image)) + PlacementText(placed));
    return TRUE;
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
        // Each successful read replaces the remembered volume, so the fallback follows an image
        // that was formatted anew.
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
    // A volume estimated from this size is not remembered, so it is worked out again until the
    // image can be read.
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

} // namespace

// The outermost batch creates the set and nested ones share it. Counter and set belong to the
// thread, so a batch has to end on the thread where it began.
CeCardSyncBatch::CeCardSyncBatch()
{
    if (t_batches++ == 0) t_synced = new std::set<std::wstring>;
}

CeCardSyncBatch::~CeCardSyncBatch()
{
    // With two nested batches the inner one lowers the depth to 1 and leaves the set; the outer
    // one reaches 0 and frees it.
    if (--t_batches > 0) return;
    delete t_synced;
    t_synced = nullptr;
}

BOOL CeSyncCardImage(const std::wstring& image)
{
    std::wstring key = image;
    CharUpperBuffW(&key[0], (DWORD)key.size());
    // Within a batch, folder changes made after an image's first successful sync are not picked up
    // by later calls.
    if (t_synced && t_synced->count(key)) return TRUE;
    BOOL ok = SyncCardImage(image);
    // A failed sync is not remembered, so the next call in the batch tries again.
    if (ok && t_synced) t_synced->insert(key);
    return ok;
}

// Syncs first, so the write time returned stands for the folder's present state. A folder that
// belongs to no card succeeds with version 0.
BOOL CeCardImageVersion(const wchar_t* cardFolder, ULONGLONG* version)
{
    *version = 0;
    for (const device::CardConfig& card : device::GetDeviceConfig().cards) {
        if (!CeSameDevicePath(card.folder.c_str(), cardFolder)) continue;
        if (!CeSyncCardImage(card.imagePath)) {
            SetLastError(ERROR_CARD_IMAGE_OUT_OF_DATE);
            return FALSE;
        }
        *version = ImageWriteTime(card.imagePath);
        return TRUE;
    }
    return TRUE;
}

// Counts from the folder's present files and not from the image's allocation, so the result does
// not need a sync first. FALSE means the path is on no card or the volume's size is unknown.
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
    // The values are unsigned: 1010 clusters used of 1000 would wrap to a huge number, so the
    // result stops at 0.
    room->freeClusters = used < volume.clusters ? volume.clusters - used : 0;
    return TRUE;
}

// The outputs are written on success alone.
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

// Gives the name as the configuration spells it, without the leading backslash that CeCardRoom's
// folder has; empty for a path on no card.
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
    // For a resolved path "\Storage Card\Music\a.mp3", start is 1 and end is 13, giving "Storage
    // Card"; without a further backslash the rest of the path is the name.
    size_t end = p.find(L'\\', start);
    return p.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}
