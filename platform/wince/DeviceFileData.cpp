// A write that makes a card file grow past a cluster boundary spends clusters from the card's free space.
#include "platform/wince/DeviceFileData.h"

#include "platform/wince/CardImageSync.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>

namespace {

struct CardFile {
    std::wstring path;
};

// The clusters left on a card, counted from its folder and spent by this process's writes; counted again
// when older than a moment, and before a write is refused (files may have gone meanwhile).
struct CardSpace {
    DWORD clusterBytes = 0;
    ULONGLONG freeClusters = 0;
    ULONGLONG countedAt = 0;
};

constexpr ULONGLONG kSpaceLifetimeMs = 2000;

struct Fault {
    bool armed = false;
    ULONGLONG left = 0;
    DWORD error = 0;
};

std::mutex g_lock;
std::map<HANDLE, CardFile> g_cardFiles;
std::map<std::wstring, CardSpace> g_cardSpace;  // by card folder (upper case)
Fault g_writeFault, g_readFault;
Fault g_writeAction;
std::function<void()> g_action;

// How many of size bytes may pass an armed fault; TRUE when the fault fires in this call.
bool TakeFault(Fault& fault, DWORD size, DWORD* allowed)
{
    *allowed = size;
    if (!fault.armed || fault.left >= size) {
        if (fault.armed) fault.left -= size;
        return false;
    }
    *allowed = (DWORD)fault.left;
    fault.armed = false;
    return true;
}

ULONGLONG ClustersFor(ULONGLONG bytes, DWORD clusterBytes) { return (bytes + clusterBytes - 1) / clusterBytes; }

std::wstring CardKey(const std::wstring& path)
{
    std::wstring key = CeCardFolderOf(path.c_str());
    CharUpperBuffW(&key[0], (DWORD)key.size());
    return key;
}

// Counts the card's space again (the lock is let go meanwhile); FALSE when the path is on no card.
bool Recount(std::unique_lock<std::mutex>& hold, const std::wstring& path)
{
    hold.unlock();
    CardSpace space;
    bool known = CeGetCardSpace(path.c_str(), &space.clusterBytes, &space.freeClusters) && space.clusterBytes;
    space.countedAt = GetTickCount64();
    hold.lock();
    if (known) g_cardSpace[CardKey(path)] = space;
    return known;
}

// Bytes of a write at the file's position that fit on its card.
DWORD CardAllowance(HANDLE file, DWORD size)
{
    std::unique_lock<std::mutex> hold(g_lock);
    auto it = g_cardFiles.find(file);
    if (it == g_cardFiles.end()) return size;
    std::wstring path = it->second.path;
    LARGE_INTEGER zero = {}, position, length;
    if (!SetFilePointerEx(file, zero, &position, FILE_CURRENT) || !GetFileSizeEx(file, &length)) return size;
    ULONGLONG end = (ULONGLONG)position.QuadPart + size, old = (ULONGLONG)length.QuadPart;
    if (end <= old) return size;
    auto space = g_cardSpace.find(CardKey(path));
    bool fresh = false;
    if (space == g_cardSpace.end() || GetTickCount64() - space->second.countedAt > kSpaceLifetimeMs) {
        if (!Recount(hold, path)) return size;
        fresh = true;
    }
    CardSpace* card = &g_cardSpace[CardKey(path)];
    ULONGLONG have = ClustersFor(old, card->clusterBytes), need = ClustersFor(end, card->clusterBytes);
    if (need - have > card->freeClusters && !fresh) {
        if (!Recount(hold, path)) return size;
        card = &g_cardSpace[CardKey(path)];
    }
    if (need - have <= card->freeClusters) {
        card->freeClusters -= need - have;
        return size;
    }
    ULONGLONG limit = (have + card->freeClusters) * card->clusterBytes;
    card->freeClusters = 0;
    return limit > (ULONGLONG)position.QuadPart ? (DWORD)std::min<ULONGLONG>(size, limit - position.QuadPart) : 0;
}

} // namespace

BOOL CeReadFile(HANDLE file, void* buffer, DWORD size, DWORD* read, LPOVERLAPPED overlapped)
{
    DWORD allowed;
    bool fires;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        fires = TakeFault(g_readFault, size, &allowed);
    }
    DWORD got = 0;
    BOOL ok = ReadFile(file, buffer, allowed, &got, overlapped);
    if (read) *read = got;
    if (!ok || !fires) return ok;
    SetLastError(g_readFault.error);
    return FALSE;
}

BOOL CeWriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* written, LPOVERLAPPED overlapped)
{
    DWORD allowed;
    DWORD error = 0;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (TakeFault(g_writeFault, size, &allowed)) error = g_writeFault.error;
    }
    DWORD fits = CardAllowance(file, allowed);
    if (fits < allowed) {
        allowed = fits;
        error = ERROR_DISK_FULL;
    }
    DWORD put = 0;
    BOOL ok = allowed == 0 || WriteFile(file, buffer, allowed, &put, overlapped);
    if (written) *written = put;
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        DWORD passed;
        if (TakeFault(g_writeAction, put, &passed)) action.swap(g_action);
    }
    if (action) action();
    if (!ok || error == 0) return ok;
    SetLastError(error);
    return FALSE;
}

void CeNoteFileOpened(HANDLE file, const wchar_t* path, DWORD access)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_cardFiles.erase(file);
    // Only whether the path is on a card is asked here; its space is counted at the first growing write.
    if (!(access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) || !CeIsCardPath(path)) return;
    g_cardFiles[file] = CardFile{path};
}

void CeNoteFileClosed(HANDLE file)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_cardFiles.erase(file);
}

void CeFailWritesAfter(ULONGLONG bytes, DWORD error)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_writeFault = {true, bytes, error};
}

void CeFailReadsAfter(ULONGLONG bytes, DWORD error)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_readFault = {true, bytes, error};
}

void CeRunAfterWrites(ULONGLONG bytes, std::function<void()> action)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_writeAction = Fault{true, bytes, 0};
    g_action = std::move(action);
}

void CeClearFileFaults()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_writeFault = Fault();
    g_readFault = Fault();
    g_writeAction = Fault();
    g_action = nullptr;
}
