// Card files carry a cluster budget taken from the card's free space at their first growing write; each
// growth past a cluster boundary spends from it.
#include "platform/wince/DeviceFileData.h"

#include "platform/wince/CardImageSync.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

struct CardFile {
    std::wstring path;
    bool counted = false;
    DWORD clusterBytes = 0;
    ULONGLONG budget = 0;  // clusters this handle may still add
};

struct Fault {
    bool armed = false;
    ULONGLONG left = 0;
    DWORD error = 0;
};

std::mutex g_lock;
std::map<HANDLE, CardFile> g_cardFiles;
Fault g_writeFault, g_readFault;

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

// Bytes of a write at the file's position that fit on its card.
DWORD CardAllowance(HANDLE file, DWORD size)
{
    std::unique_lock<std::mutex> hold(g_lock);
    auto it = g_cardFiles.find(file);
    if (it == g_cardFiles.end()) return size;
    LARGE_INTEGER zero = {}, position, length;
    if (!SetFilePointerEx(file, zero, &position, FILE_CURRENT) || !GetFileSizeEx(file, &length)) return size;
    ULONGLONG end = (ULONGLONG)position.QuadPart + size, old = (ULONGLONG)length.QuadPart;
    if (end <= old) return size;
    CardFile& card = it->second;
    if (!card.counted) {
        std::wstring path = card.path;
        hold.unlock();
        DWORD clusterBytes = 0;
        ULONGLONG freeClusters = 0;
        bool known = CeGetCardSpace(path.c_str(), &clusterBytes, &freeClusters) && clusterBytes;
        hold.lock();
        it = g_cardFiles.find(file);
        if (it == g_cardFiles.end() || !known) return size;
        it->second.counted = true;
        it->second.clusterBytes = clusterBytes;
        it->second.budget = freeClusters;
    }
    CardFile& counted = it->second;
    ULONGLONG have = ClustersFor(old, counted.clusterBytes), need = ClustersFor(end, counted.clusterBytes);
    if (need - have <= counted.budget) {
        counted.budget -= need - have;
        return size;
    }
    ULONGLONG limit = (have + counted.budget) * counted.clusterBytes;
    counted.budget = 0;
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
    CardFile card;
    card.path = path;
    g_cardFiles[file] = card;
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

void CeClearFileFaults()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_writeFault = Fault();
    g_readFault = Fault();
}
