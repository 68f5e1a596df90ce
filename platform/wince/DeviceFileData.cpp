// Reads and writes of the device's files with their test faults; a write to a card file asks the card's room
// first.
#include "platform/wince/DeviceFileData.h"

#include "platform/card/StorageCard.h"

#include <functional>
#include <mutex>

namespace {

struct Fault {
    bool armed = false;
    ULONGLONG left = 0;
    DWORD error = 0;
};

// Never destroyed: a write on another thread may take it until the process ends.
std::mutex& g_lock = *new std::mutex;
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
    DWORD refusal;
    DWORD fits = CeCardWriteAllowance(file, allowed, &refusal);
    if (fits < allowed) {
        allowed = fits;
        error = refusal ? refusal : ERROR_DISK_FULL;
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
