// CFSUtil life cycle, the volume list and its lookups.
#include "explorer/storage/FSUtil.h"

#include "explorer/core/AppLog.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/RecordList.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

namespace {
// Owns the records that EnumerateFlashVolumes creates; ReleaseMemory gives them up. Pointers from
// GetVolumeFI or FindVolumeFI must not be kept across Refresh or Finalize.
CArray<FATINFO*> g_volumes;

// Folder names are stored without a leading backslash, as the search returns them: "Storage Card"
// becomes "\Storage Card", the form in which callers pass paths.
CString VolumeFolderPath(const FATINFO* record)
{
    return L"\\" + record->strFolderName;
}
}

// The volumes must be listed before MapDRV2VOL can pair them. The pairing also reads CDsk's card
// list, so cards that CDsk has not listed by then stay without a volume.
BOOL CFSUtil::Initialize()
{
    LogTrace(L"CFSUtil::Initialize()...");
    CFATHelper::Initialize();
    EnumerateFlashVolumes();
    MapDRV2VOL();
    LogTrace(L"CFSUtil::Initialize()");
    return TRUE;
}

BOOL CFSUtil::Refresh()
{
    LogTrace(L"CFSUtil::Refresh()...");
    ReleaseMemory();
    EnumerateFlashVolumes();
    MapDRV2VOL();
    LogTrace(L"CFSUtil::Refresh()");
    return TRUE;
}

BOOL CFSUtil::Finalize()
{
    LogTrace(L"CFSUtil::Finalize()...");
    CFATHelper::Finalize();
    ReleaseMemory();
    LogTrace(L"CFSUtil::Finalize()");
    return TRUE;
}

BOOL CFSUtil::ReleaseMemory()
{
    LogTrace(L"CFSUtil::ReleaseMemory()...");
    DeleteRecords(g_volumes);
    LogTrace(L"CFSUtil::ReleaseMemory()");
    return TRUE;
}

// Rebuilds the table from the folders at the root. The old records are released first, so a
// repeated call does not list a volume twice.
void CFSUtil::EnumerateFlashVolumes()
{
    LogTrace(L"CFSUtil::EnumerateFlashVolumes()...");
    LogNotice(L"Enumerating flash volumes...");
    ReleaseMemory();
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(L"\\*", &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // All bits of the mask must be set; a plain non-zero test would accept an entry that
            // has just one of them. In this do-while loop, continue still runs the condition and
            // so moves on to the next entry.
            if ((entry.dwFileAttributes & CE_FILE_ATTRIBUTE_STORAGE_CARD) != CE_FILE_ATTRIBUTE_STORAGE_CARD) continue;
            FATINFO* record = new FATINFO;
            CString devicePath;
            devicePath.Format(L"\\%s\\VOL:", entry.cFileName);
            // GetFATInfo resets the whole record, so the path and folder name can be stored only
            // after it. Volumes for which it fails are added too, because GetVolumeType needs
            // their network and file store marks.
            record->bFATOk = GetFATInfo(devicePath, record) ? 1 : 0;
            record->strDevicePath = devicePath;
            record->strFolderName = entry.cFileName;
            if (record->bFATOk)
                LogNotice(L"Storage card found, name: '%s', %s", entry.cFileName, (const wchar_t*)record->strTotalText);
            else
                LogNotice(L"Storage volume (possibly a file store or a network volume) found, name: '%s'", entry.cFileName);
            g_volumes.Add(record);
        } while (CeFindNextFile(search, &entry));
        CeFindClose(search);
    }
    if (g_volumes.IsEmpty()) LogNotice(L"No flash cards found...");
    else LogNotice(L"%d flash card(s) found...", g_volumes.GetSize());
    LogTrace(L"CFSUtil::EnumerateFlashVolumes()");
}

void CFSUtil::MapDRV2VOL()
{
    LogTrace(L"CFSUtil::MapDRV2VOL()...");
    CArray<DSKINFO*> devices;
    for (int i = 0; i < CDsk::GetCardCount(); ++i) devices.Add(CDsk::GetCardDI(i));
    PairDevicesWithVolumes(devices, g_volumes);
    LogTrace(L"CFSUtil::MapDRV2VOL()");
}

int CFSUtil::GetVolumeCount()
{
    return g_volumes.GetSize();
}

FATINFO* CFSUtil::GetVolumeFI(int index)
{
    return RecordAt(g_volumes, index, L"CFSUtil::GetVolumeFI() Invalid volume index, aborting!");
}

// Takes the bare folder name and builds the same "\name\VOL:" text that was stored at listing, so
// both sides of the comparison have one form.
FATINFO* CFSUtil::FindVolumeFI(const wchar_t* volumeName)
{
    CString devicePath;
    devicePath.Format(L"\\%s\\VOL:", volumeName ? volumeName : L"");
    for (FATINFO* record : g_volumes)
        if (CeSameDevicePath(record->strDevicePath, devicePath)) return record;
    return nullptr;
}

// Only the first volume with this folder name counts. When it has no paired device, the search
// ends at the break and the result is NULL.
DSKINFO* CFSUtil::GetVolumeRawDevice(const wchar_t* folderName)
{
    for (FATINFO* record : g_volumes) {
        if (!CeSameDevicePath(record->strFolderName, folderName)) continue;
        if (DSKINFO* device = CDsk::GetCardDI(record->nRawDeviceIndex)) return device;
        break;
    }
    LogWarn(L"  No DSKINFO for the volume given (index is -1)");
    return nullptr;
}

DSKINFO* CFSUtil::FindRawResource(const wchar_t* deviceName)
{
    for (int i = 0; i < CDsk::GetCardCount(); ++i) {
        DSKINFO* device = CDsk::GetCardDI(i);
        if (device->strDeviceName.CompareNoCase(deviceName ? deviceName : L"") == 0) return device;
    }
    LogWarn(L"  No DSKINFO for the resource given...");
    return nullptr;
}

// The path must name the volume folder itself, with or without one closing backslash; "\Storage
// Card\DCIM" gives eVolumeNone. Pairing with a raw device decides first, and only unpaired volumes
// are judged by the marks from GetFATInfo.
int CFSUtil::GetVolumeType(const wchar_t* path)
{
    CString p(path);
    if (p.IsEmpty()) return eVolumeNone;
    if (p[p.GetLength() - 1] == L'\\') p = p.Left(p.GetLength() - 1);
    for (FATINFO* record : g_volumes) {
        if (!CeSameDevicePath(p, VolumeFolderPath(record))) continue;
        if (record->nRawDeviceIndex >= 0) {
            switch (record->dwFATType) {
            case 12: return eVolumeFAT12;
            case 16: return eVolumeFAT16;
            case 32: return eVolumeFAT32;
            default: return eVolumeRawUnknownFAT;
            }
        }
        if (record->bNetwork) return eVolumeNetwork;
        return record->bFileStore ? eVolumeFileStore : eVolumeUnknown;
    }
    return eVolumeNone;
}

// Unlike GetVolumeType, this accepts paths at any depth below a volume folder as well as the
// folder itself.
BOOL CFSUtil::IsOnStorageVolume(const wchar_t* path)
{
    for (FATINFO* record : g_volumes)
        if (IsPathUnder(path, VolumeFolderPath(record), TRUE)) return TRUE;
    return FALSE;
}

DWORD CFSUtil::GetPathAttributes(const wchar_t* path)
{
    return CeGetFileAttributes(path);
}
