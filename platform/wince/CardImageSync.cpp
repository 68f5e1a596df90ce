// The fingerprint walk runs at every open of a card's devices outside a batch; a card of a few thousand
// files takes a few milliseconds. One named mutex keeps programs from rebuilding the same image at once.
#include "platform/wince/CardImageSync.h"

#include "platform/device/DeviceConfig.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DevicePaths.h"
#include "platform/wince/FatImageBuilder.h"

#include <cstdio>
#include <set>
#include <vector>

namespace {

constexpr ULONGLONG kFnvBasis = 1469598103934665603ull;
constexpr ULONGLONG kFnvPrime = 1099511628211ull;

thread_local int t_batches = 0;
thread_local std::set<std::wstring>* t_synced = nullptr;  // upper-cased images synchronised in the batch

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

void Fingerprint(const std::wstring& folder, const std::wstring& relative, ULONGLONG& hash)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!wcscmp(data.cFileName, L".") || !wcscmp(data.cFileName, L"..")) continue;
        std::wstring name = relative + L"\\" + data.cFileName;
        std::wstring path = folder + L"\\" + data.cFileName;
        DWORD attributes = CeDeviceAttributes(path, data.dwFileAttributes);
        Mix(hash, name.data(), name.size() * sizeof(wchar_t));
        Mix(hash, &attributes, sizeof attributes);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            Fingerprint(path, name, hash);
            continue;
        }
        Mix(hash, &data.nFileSizeHigh, sizeof data.nFileSizeHigh);
        Mix(hash, &data.nFileSizeLow, sizeof data.nFileSizeLow);
        Mix(hash, &data.ftLastWriteTime, sizeof data.ftLastWriteTime);
        Mix(hash, &data.ftCreationTime, sizeof data.ftCreationTime);
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

ULONGLONG ImageWriteTime(const std::wstring& image)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(image.c_str(), GetFileExInfoStandard, &data)) return 0;
    return ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// The stamp kept beside the image: the folder's fingerprint and the image's write time after the build,
// so an image written by anything else is built again too.
std::string Stamp(ULONGLONG hash, ULONGLONG imageTime)
{
    char text[64];
    snprintf(text, sizeof text, "%016llx %016llx\n", hash, imageTime);
    return text;
}

std::string ReadStamp(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    char text[64] = {};
    DWORD got = 0;
    ReadFile(h, text, sizeof text - 1, &got, nullptr);
    CloseHandle(h);
    return std::string(text, got);
}

void WriteStamp(const std::wstring& path, const std::string& stamp)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD put = 0;
    WriteFile(h, stamp.data(), (DWORD)stamp.size(), &put, nullptr);
    CloseHandle(h);
}

// Puts the new image in place: a rename where the host allows it (open handles keep the old file), else
// its bytes written over the old image.
BOOL ReplaceImage(const std::wstring& fresh, const std::wstring& image)
{
    if (MoveFileExW(fresh.c_str(), image.c_str(), MOVEFILE_REPLACE_EXISTING)) return TRUE;
    HANDLE in = CreateFileW(fresh.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE out = CreateFileW(image.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             0, nullptr);
    BOOL ok = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE;
    std::vector<BYTE> buffer(256 * 1024);
    DWORD got = 0, put = 0;
    while (ok && ReadFile(in, buffer.data(), (DWORD)buffer.size(), &got, nullptr) && got > 0)
        ok = WriteFile(out, buffer.data(), got, &put, nullptr) && put == got;
    if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    DeleteFileW(fresh.c_str());
    return ok;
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

// The first folder of a device path as the device names it ("\Storage Card\a" gives "Storage Card"), so every
// spelling of a path into a card finds the card.
std::wstring FirstFolderOf(const wchar_t* path)
{
    const std::wstring p = CeResolveDevicePath(CeToDevicePath(path ? path : L""));
    size_t start = p.find_first_not_of(L'\\');
    if (start == std::wstring::npos) return std::wstring();
    size_t end = p.find(L'\\', start);
    return p.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

const device::CardConfig* CardOfPath(const wchar_t* path)
{
    const std::wstring first = FirstFolderOf(path);
    if (first.empty()) return nullptr;
    for (const device::CardConfig& card : device::GetDeviceConfig().cards)
        if (CeSameDevicePath(card.folder.c_str(), first.c_str())) return &card;
    return nullptr;
}

BOOL SyncCardImage(const std::wstring& image)
{
    const device::CardConfig* card = CardOfImage(image);
    if (!card) return TRUE;
    std::wstring folder = L"\\" + card->folder;
    if (!IsFolder(folder)) return TRUE;
    SyncLock lock;
    ULONGLONG hash = kFnvBasis;
    Fingerprint(folder, std::wstring(), hash);
    std::wstring stampPath = image + L".sync";
    if (ReadStamp(stampPath) == Stamp(hash, ImageWriteTime(image))) return TRUE;
    std::wstring fresh = image + L".new";
    if (!BuildFatImage(folder, image, fresh)) {
        DWORD error = GetLastError();
        DeleteFileW(fresh.c_str());
        SetLastError(error);
        return FALSE;
    }
    if (!ReplaceImage(fresh, image)) return FALSE;
    WriteStamp(stampPath, Stamp(hash, ImageWriteTime(image)));
    return TRUE;
}

} // namespace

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

BOOL CeSyncCardImage(const std::wstring& image)
{
    std::wstring key = image;
    CharUpperBuffW(&key[0], (DWORD)key.size());
    if (t_synced && t_synced->count(key)) return TRUE;
    BOOL ok = SyncCardImage(image);
    if (ok && t_synced) t_synced->insert(key);
    return ok;
}

BOOL CeGetCardRoom(const wchar_t* path, CeCardRoom* room)
{
    const device::CardConfig* card = CardOfPath(path);
    ImageVolume volume;
    if (!card || !ReadImageVolume(card->imagePath, &volume)) return FALSE;
    room->folder = L"\\" + card->folder;
    room->clusterBytes = volume.clusterBytes;
    room->rootEntries = volume.rootEntries;
    ULONGLONG used = CountFolderClusters(room->folder, volume.clusterBytes);
    // A FAT32 root directory takes clusters like any other folder.
    if (!volume.rootEntries) used += DirectoryClustersFor(CountFolderEntries(room->folder, true), volume.clusterBytes);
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
