// Card folders live on the host disk under emulation; their space comes from the image behind them.
#include "platform/wince/DeviceDiskSpace.h"

#include "platform/card/StorageCard.h"
#include "platform/wince/DiskIoctl.h"
#include "platform/wince/VolumeDevices.h"

#include <string>

namespace {

void Put(ULARGE_INTEGER* target, ULONGLONG value)
{
    if (target) target->QuadPart = value;
}

} // namespace

BOOL CeGetDiskFreeSpaceEx(const wchar_t* path, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                          ULARGE_INTEGER* totalFree)
{
    std::wstring image = CeGetVolumeImage(CeFirstDeviceFolder(path).c_str());
    if (image.empty()) return GetDiskFreeSpaceExW(path, freeToCaller, total, totalFree);
    // Must succeed before the image is read; otherwise the call fails rather than report figures
    // from an image that lags behind its folder.
    if (!CeSyncCardImage(image)) {
        SetLastError(ERROR_CARD_IMAGE_OUT_OF_DATE);
        return FALSE;
    }
    HANDLE file = CreateFileW(image.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    CE_FREE_SPACE space = {};
    DWORD returned = 0;
    BOOL ok = VolumeDeviceRequest(file, IOCTL_DISK_GET_FREE_SPACE, &space, sizeof space, &returned);
    // Taken before CloseHandle, which may change the last error.
    DWORD error = GetLastError();
    CloseHandle(file);
    // A request that succeeds with a short answer sets no error of its own, so it gets
    // ERROR_UNRECOGNIZED_VOLUME.
    if (!ok || returned != sizeof space) {
        SetLastError(ok ? ERROR_UNRECOGNIZED_VOLUME : error);
        return FALSE;
    }
    // Widened before multiplying, so the byte counts stay 64-bit: 8 sectors of 512 bytes make
    // 4096, and 2,000,000 free clusters give 8,192,000,000 bytes, more than a DWORD holds.
    ULONGLONG cluster = (ULONGLONG)space.sectorsPerCluster * space.bytesPerSector;
    Put(freeToCaller, cluster * space.freeClusters);
    Put(totalFree, cluster * space.freeClusters);
    Put(total, cluster * space.usableClusters);
    return TRUE;
}
