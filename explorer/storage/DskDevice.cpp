// CDsk's bound device handle and raw sector transfers.
#include "explorer/storage/Dsk.h"

#include "explorer/core/AppLog.h"
#include "explorer/storage/CountedAlloc.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/wince/DeviceIo.h"

#include <cstring>

namespace {

// Opens card devices, moves sectors through them, and remembers one bound handle with the error of
// the last failed bind. Bind sets that handle, Probe opens a device without touching it, and
// Unbind clears it whichever handle it closes. The transfers take their handle as a parameter and
// do not look at the bound one. The shared state has no lock.
HANDLE g_bound = nullptr;
DWORD g_lastBindError = 0;

HANDLE Open(const wchar_t* name)
{
    HANDLE h = CeCreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Failure becomes NULL, so callers can test the handle with a plain "!".
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

BOOL Transfer(HANDLE handle, DWORD code, DWORD first, DWORD count, DWORD bytesPerSector, void* buffer, DWORD* status)
{
    SG_REQ request = {};
    request.sr_start = first;
    request.sr_num_sec = count;
    // A single segment describes the whole transfer, so buffer must be one contiguous block of
    // count * bytesPerSector bytes: 8 sectors of 512 bytes need 4096.
    request.sr_num_sg = 1;
    request.sr_sglist[0].sb_buf = static_cast<BYTE*>(buffer);
    request.sr_sglist[0].sb_len = count * bytesPerSector;
    DWORD returned = 0;
    BOOL ok = CeDeviceIoControl(handle, code, &request, sizeof request, nullptr, 0, &returned, nullptr);
    *status = request.sr_status;
    return ok;
}

} // namespace

HANDLE CDsk::Bind(const wchar_t* name)
{
    g_bound = Open(name);
    if (!g_bound) {
        // Read before the log calls, which could change the thread's last error. A later
        // successful bind does not reset it, so the value has meaning only after Bind returned
        // NULL.
        g_lastBindError = GetLastError();
        LogLastError(g_lastBindError);
        if (g_lastBindError == ERROR_DEV_NOT_EXIST) LogWarn(L"Bind to %s failed", name);
        else LogError(L"Bind to %s failed", name);
    }
    return g_bound;
}

HANDLE CDsk::Probe(const wchar_t* name)
{
    return Open(name);
}

BOOL CDsk::Unbind(HANDLE handle)
{
    HANDLE target = handle ? handle : g_bound;
    g_bound = nullptr;
    // With no handle given and none bound, target is NULL: nothing is closed and the result is
    // FALSE.
    if (target && CeCloseHandle(target)) return TRUE;
    LogLastError(GetLastError());
    LogError(L"Unbind of handle 0x%x failed", (DWORD)(UINT_PTR)target);
    return FALSE;
}

HANDLE CDsk::GetBoundHandle()
{
    return g_bound;
}

DWORD CDsk::GetLastBindError()
{
    return g_lastBindError;
}

BOOL CDsk::ReadSectors(HANDLE handle, DWORD firstSector, DWORD count, DWORD bytesPerSector, void* buffer)
{
    DWORD status = 0;
    if (Transfer(handle, DISK_IOCTL_READ, firstSector, count, bytesPerSector, buffer, &status)) return TRUE;
    LogLastError(GetLastError());
    LogError(L"  DISK_IOCTL_READ failed reading from sectors %d through %d. SG_REQ.sr_status=%d...", firstSector,
             firstSector + count - 1, status);
    return FALSE;
}

DWORD CDsk::WritePattern(HANDLE handle, DWORD firstSector, DWORD count, DWORD bytesPerSector, const void* data,
                         DWORD pattern)
{
    DWORD size = count * bytesPerSector;
    // LMEM_FIXED makes the returned handle the memory's address, so it can be used as a pointer
    // without LocalLock.
    DWORD* buffer = static_cast<DWORD*>(CountedLocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, size));
    if (!buffer) {
        LogError(L"  LocalAlloc failed to allocate %d bytes...", size);
        LogTrace(L"CDsk::WritePattern()");
        return 0;
    }
    // Only whole words are copied: a size of 10 copies 8 bytes, and the last 2 keep the zeros from
    // LMEM_ZEROINIT.
    if (data) memcpy(buffer, data, size / sizeof(DWORD) * sizeof(DWORD));
    else
        for (DWORD i = 0; i < size / sizeof(DWORD); ++i) buffer[i] = pattern;
    DWORD status = 0;
    DWORD start = GetTickCount();
    BOOL ok = Transfer(handle, DISK_IOCTL_WRITE, firstSector, count, bytesPerSector, buffer, &status);
    // Unsigned subtraction stays right when the tick count wraps between the two reads. Filling
    // the buffer is not timed.
    DWORD elapsed = GetTickCount() - start;
    if (!ok) {
        LogLastError(GetLastError());
        LogError(L"  DISK_IOCTL_WRITE failed writting to sectors %d through %d. SG_REQ.sr_status=%d...", firstSector,
                 firstSector + count - 1, status);
    }
    // A non-NULL result means the block was not freed; the call then returns 0 even if the sectors
    // were written.
    if (CountedLocalFree(buffer)) {
        LogError(L"  Unable to release the write buffer, failing...");
        return 0;
    }
    // A write that ends within one clock tick measures 0, which would read as failure, so it is
    // reported as 1.
    return ok ? (elapsed ? elapsed : 1) : 0;
}
