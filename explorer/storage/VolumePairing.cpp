// Pairing of raw devices with the volumes they carry, by the closeness of their sector counts.
#include "explorer/storage/FSUtil.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/ExplorerIds.h"

namespace {

// Subtracts the smaller count from the larger, since unsigned DWORDs would wrap: 100 and 130 give
// 30, not 4294967266.
ULONGLONG Distance(DWORD a, DWORD b)
{
    return a > b ? a - b : b - a;
}

// Greedy pairing: the devices are taken in list order and each gets the nearest volume still free,
// so an earlier device can take a volume that lies closer to a later one. Both indexes are written
// together, which keeps the pairs one to one. A negative index means unpaired; indexes set before
// the call are kept.
void ChooseVolumes(const CArray<DSKINFO*>& devices, const CArray<FATINFO*>& volumes)
{
    for (int d = 0; d < devices.GetSize(); ++d) {
        DSKINFO* device = devices[d];
        if (device->nVolumeIndex >= 0) continue;
        int best = -1;
        ULONGLONG bestDistance = 0;
        for (int v = 0; v < volumes.GetSize(); ++v) {
            FATINFO* volume = volumes[v];
            if (!volume->bFATOk || volume->nRawDeviceIndex >= 0) continue;
            ULONGLONG distance = Distance(device->dwTotalSectors, volume->dwPartitionSectors);
            ULONGLONG larger = device->dwTotalSectors > volume->dwPartitionSectors ? device->dwTotalSectors
                                                                                  : volume->dwPartitionSectors;
            // The counts may differ by a tenth of the larger one. For a device of 1,000,000
            // sectors, a volume of 950,000 is 50,000 off and passes, while one of 890,000 is
            // 110,000 off and does not.
            if (distance > larger / 10) continue;
            // The strict comparison keeps the first of several equally near volumes.
            if (best < 0 || distance < bestDistance) {
                best = v;
                bestDistance = distance;
            }
        }
        if (best >= 0) {
            device->nVolumeIndex = best;
            volumes[best]->nRawDeviceIndex = d;
        }
    }
}

void MarkUnpaired(FATINFO* volume)
{
    // A file store is named as such even when the network flag is set too.
    UINT kind = volume->bFileStore ? IDS_VOL_DISK_ON_CHIP : volume->bNetwork ? IDS_VOL_NETWORK : IDS_VOL_UNKNOWN;
    volume->strFileSystem = LoadResourceString(kind);
    volume->ullTotalBytes = ~0ull;
    volume->strTotalText = LoadResourceString(IDS_NA);
    volume->strUsedPercentText = LoadResourceString(IDS_NA);
}

} // namespace

// Indexes that were set before the call are range-checked here before they are used to reach into
// the other array; one past the end is logged and reset to -1.
void PairDevicesWithVolumes(const CArray<DSKINFO*>& devices, const CArray<FATINFO*>& volumes)
{
    ChooseVolumes(devices, volumes);
    LogNotice(L"Storage cards:");
    for (DSKINFO* device : devices) {
        const wchar_t* name = device->strDeviceName;
        if (device->nVolumeIndex < 0) {
            LogWarn(L"  No matching volume for raw device '%s'", name);
        } else if (device->nVolumeIndex >= volumes.GetSize()) {
            LogWarn(L"  Invalid FATINFO index (%d) for raw device '%s'", device->nVolumeIndex, name);
            device->nVolumeIndex = -1;
        } else {
            FATINFO* volume = volumes[device->nVolumeIndex];
            LogNotice(L"  Raw device '%s' (%s) is volume '%s' (%s)", name, (const wchar_t*)device->strSizeText,
                      (const wchar_t*)volume->strDevicePath, (const wchar_t*)volume->strTotalText);
        }
    }
    LogNotice(L"Volumes:");
    for (FATINFO* volume : volumes) {
        const wchar_t* path = volume->strDevicePath;
        if (volume->nRawDeviceIndex >= devices.GetSize()) {
            LogWarn(L"  Invalid DSKINFO index (%d) for volume '%s'", volume->nRawDeviceIndex, path);
            volume->nRawDeviceIndex = -1;
        }
        // Tested separately, not as an else, so an index just reset above is also marked as
        // unpaired.
        if (volume->nRawDeviceIndex < 0) {
            MarkUnpaired(volume);
            LogWarn(L"  No matching raw device for volume '%s'", path);
        } else {
            DSKINFO* device = devices[volume->nRawDeviceIndex];
            LogNotice(L"  Volume '%s' (%s) is raw device '%s' (%s)", path, (const wchar_t*)volume->strTotalText,
                      (const wchar_t*)device->strDeviceName, (const wchar_t*)device->strSizeText);
        }
    }
}
