// CFSUtil::GetFATInfo: one volume record from its volume device's parameter and free-space answers.
#include "explorer/storage/FSUtil.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/storage/ByteReader.h"
#include "explorer/storage/ByteSize.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/StorageErrors.h"
#include "explorer/storage/StorageTexts.h"
#include "platform/wince/DeviceIo.h"

namespace {

constexpr DWORD kMaxFat12Clusters = 4084;
constexpr DWORD kMaxFat16Clusters = 65524;

// Offsets in the volume-parameters answer (DiskIoctl.h).
enum : size_t {
    kSpecialFunctions = 0,
    kDeviceType = 1,
    kDeviceAttributes = 4,
    kCylinders = 8,
    kMediaType = 12,
    kBytesPerSector = 13,
    kSectorsPerCluster = 15,
    kReservedSectors = 16,
    kFatCopies = 18,
    kRootEntries = 19,
    kTotalSectors16 = 21,
    kMediaDescriptor = 23,
    kSectorsPerFat16 = 24,
    kSectorsPerTrack = 26,
    kHeads = 28,
    kHiddenSectors = 30,
    kTotalSectors32 = 34,
    kSectorsPerFat32 = 38,
    kExtFlags = 42,
    kVersion = 44,
    kRootCluster = 46,
    kFsInfoSector = 50,
    kBackupBootSector = 52,
};

void PercentTexts(float value, UINT lineId, UINT textId, CString& line, CString& text)
{
    line.Format(LoadResourceString(lineId), value);
    text.Format(LoadResourceString(textId), value);
    LogNotice(L"  %s", (const wchar_t*)line);
}

void SizeLine(ULONGLONG bytes, UINT lineId, CString& line, CString& text)
{
    text = FormatByteSize(bytes, FALSE, TRUE, FALSE);
    NoticeResourceLine(line, lineId, (const wchar_t*)text);
}

void FillParameters(CByteReader& p, FATINFO* r)
{
    r->bMediaType = p.U8(kMediaType);
    NoticeResourceLine(r->strMediaType, IDS_VOL_MEDIA_TYPE, r->bMediaType);
    r->bMediaDescriptor = p.U8(kMediaDescriptor);
    NoticeResourceLine(r->strMediaDescriptor, IDS_VOL_MEDIA_DESCRIPTOR, r->bMediaDescriptor);
    WORD version = p.U16(kVersion);
    r->bVersionMajor = HIBYTE(version);
    r->bVersionMinor = LOBYTE(version);
    NoticeResourceLine(r->strVersion, IDS_VOL_FS_VERSION, r->bVersionMajor, r->bVersionMinor);
    r->bSpecialFunctions = p.U8(kSpecialFunctions);
    NoticeResourceLine(r->strSpecialFunctions, IDS_VOL_SPL_FUNCTIONS, r->bSpecialFunctions);
    r->bDeviceType = p.U8(kDeviceType);
    NoticeResourceLine(r->strDeviceType, IDS_VOL_DEV_TYPE, r->bDeviceType);
    r->dwDeviceAttributes = p.U32(kDeviceAttributes);
    FormatResourceString(r->strDeviceAttributes, IDS_VOL_DEV_ATTR, r->dwDeviceAttributes);
    LogNotice(L"  %s, %s", (const wchar_t*)r->strDeviceAttributes,
              (const wchar_t*)CDsk::FormatVolumeFlags(r->dwDeviceAttributes));
    r->dwExtFlags = p.U16(kExtFlags);
    NoticeResourceLine(r->strExtFlags, IDS_VOL_EXT_FLAGS, r->dwExtFlags);
    r->dwCylinders = p.U32(kCylinders);
    NoticeResourceLine(r->strCylinders, IDS_VOL_CYLINDERS, r->dwCylinders);
    r->dwBytesPerSector = p.U16(kBytesPerSector);
    NoticeResourceLine(r->strBytesPerSector, IDS_VOL_SECTOR_SIZE, r->dwBytesPerSector);
    r->dwSectorsPerCluster = p.U8(kSectorsPerCluster);
    NoticeResourceLine(r->strSectorsPerCluster, IDS_VOL_SECTORS_PER_CLUSTER, r->dwSectorsPerCluster);
    r->dwClusterSize = r->dwBytesPerSector * r->dwSectorsPerCluster;
    NoticeResourceLine(r->strClusterSize, IDS_VOL_CLUSTER_SIZE, r->dwClusterSize);
    r->dwPartitionSectors = p.U16(kTotalSectors16) ? p.U16(kTotalSectors16) : p.U32(kTotalSectors32);
    NoticeResourceLine(r->strPartitionSectors, IDS_VOL_PARTITION_SIZE, r->dwPartitionSectors);
    r->dwReservedSectors = p.U16(kReservedSectors);
    NoticeResourceLine(r->strReservedSectors, IDS_VOL_RESERVED_SECTORS, r->dwReservedSectors);
    r->dwHiddenSectors = p.U32(kHiddenSectors);
    NoticeResourceLine(r->strHiddenSectors, IDS_VOL_HIDDEN_SECTORS, r->dwHiddenSectors);
    r->dwSectorsPerTrack = p.U16(kSectorsPerTrack);
    NoticeResourceLine(r->strSectorsPerTrack, IDS_VOL_SECTORS_PER_TRACK, r->dwSectorsPerTrack);
    r->dwHeads = p.U16(kHeads);
    NoticeResourceLine(r->strHeads, IDS_VOL_HEADS, r->dwHeads);
    r->dwSectorsPerFAT = p.U16(kSectorsPerFat16) ? p.U16(kSectorsPerFat16) : p.U32(kSectorsPerFat32);
    NoticeResourceLine(r->strSectorsPerFAT, IDS_VOL_SECTORS_PER_FAT, r->dwSectorsPerFAT);
    r->dwFATCopies = p.U8(kFatCopies);
    NoticeResourceLine(r->strFATCopies, IDS_VOL_FAT_COPIES, r->dwFATCopies);
    r->dwRootEntries = p.U16(kRootEntries);
    NoticeResourceLine(r->strRootEntries, IDS_VOL_ROOT_ENTRIES, r->dwRootEntries);
    r->dwRootCluster = p.U32(kRootCluster);
    NoticeResourceLine(r->strRootCluster, IDS_VOL_ROOT_CLUSTER, r->dwRootCluster);
    r->dwFSInfoSector = p.U16(kFsInfoSector);
    NoticeResourceLine(r->strFSInfoSector, IDS_VOL_FSINFO_SECTOR, r->dwFSInfoSector);
    r->dwBackupBootSector = p.U16(kBackupBootSector);
    NoticeResourceLine(r->strBackupBootSector, IDS_VOL_BACKUP_BOOT, r->dwBackupBootSector);
}

void FillSpace(CByteReader& space, FATINFO* r)
{
    r->dwFreeClusters = space.U32(offsetof(CE_FREE_SPACE, freeClusters));
    r->dwUsableClusters = space.U32(offsetof(CE_FREE_SPACE, usableClusters));
    NoticeResourceLine(r->strUsableClusters, IDS_VOL_USABLE_CLUSTERS, r->dwUsableClusters);
    NoticeResourceLine(r->strFreeClusters, IDS_VOL_FREE_CLUSTERS, r->dwFreeClusters);
    r->dwUsedClusters = r->dwUsableClusters - r->dwFreeClusters;
    NoticeResourceLine(r->strUsedClusters, IDS_VOL_USED_CLUSTERS, r->dwUsedClusters);
    r->dwFATType = r->dwUsableClusters <= kMaxFat12Clusters ? 12 : r->dwUsableClusters <= kMaxFat16Clusters ? 16 : 32;
    r->strFileSystem.Format(L"FAT%d", r->dwFATType);
    NoticeResourceLine(r->strFileSystemLine, IDS_VOL_FILE_SYSTEM, (const wchar_t*)r->strFileSystem);
    r->ullTotalBytes = (ULONGLONG)r->dwUsableClusters * r->dwClusterSize;
    r->ullUsedBytes = (ULONGLONG)r->dwUsedClusters * r->dwClusterSize;
    r->ullFreeBytes = (ULONGLONG)r->dwFreeClusters * r->dwClusterSize;
    SizeLine(r->ullTotalBytes, IDS_VOL_TOTAL_SPACE, r->strTotalLine, r->strTotalText);
    SizeLine(r->ullUsedBytes, IDS_VOL_USED_SPACE, r->strUsedLine, r->strUsedText);
    SizeLine(r->ullFreeBytes, IDS_VOL_FREE_SPACE, r->strFreeLine, r->strFreeText);
    // A volume without clusters has no share to show.
    float usable = r->dwUsableClusters ? (float)r->dwUsableClusters : 1.0f;
    r->fUsedPercent = r->dwUsedClusters * 100.0f / usable;
    r->fFreePercent = r->dwFreeClusters * 100.0f / usable;
    PercentTexts(r->fUsedPercent, IDS_VOL_USED_PERCENT, IDS_VOL_USED_PERCENT_SHORT, r->strUsedPercentLine,
                 r->strUsedPercentText);
    PercentTexts(r->fFreePercent, IDS_VOL_FREE_PERCENT, IDS_VOL_FREE_PERCENT_SHORT, r->strFreePercentLine,
                 r->strFreePercentText);
}

} // namespace

BOOL CFSUtil::GetFATInfo(const wchar_t* devicePath, FATINFO* record)
{
    LogTrace(L"CFSUtil::GetFATInfo(%s)...", devicePath);
    *record = FATINFO();
    HANDLE device = CDsk::Bind(devicePath);
    if (!device) {
        if (CDsk::GetLastBindError() == ERROR_FILE_NOT_FOUND) {
            record->bNetwork = 1;
            LogNotice(L"  Assuming \"%s\" is a network drive...", devicePath);
        }
        LogTrace(L"CFSUtil::GetFATInfo()");
        return FALSE;
    }
    LogNotice(L"Initiating IOCTL_DISK_GET_VOLUME_PARAMETERS...");
    BYTE parameters[kVolumeParametersSize] = {};
    DWORD returned = 0;
    if (!CeDeviceIoControl(device, IOCTL_DISK_GET_VOLUME_PARAMETERS, nullptr, 0, parameters, sizeof parameters, &returned,
                           nullptr) ||
        returned != kVolumeParametersSize) {
        DWORD error = GetLastError();
        LogLastError(error);
        LogError(L"Error getting volume parameters for %s", devicePath);
        CDsk::Unbind(device);
        if (error == ERROR_NOT_SUPPORTED) {
            record->bFileStore = 1;
            LogNotice(L"  Assuming \"%s\" is a file store...", devicePath);
        } else if (error == ERROR_FILE_NOT_FOUND) {
            record->bNetwork = 1;
            LogNotice(L"  Assuming \"%s\" is a network drive...", devicePath);
        } else {
            LogNotice(L"  Assuming \"%s\" is an unknown storage device...", devicePath);
        }
        LogTrace(L"CFSUtil::GetFATInfo()");
        return FALSE;
    }
    CByteReader p(parameters, sizeof parameters);
    FillParameters(p, record);
    LogNotice(L"Initiating IOCTL_DISK_GET_FREE_SPACE...");
    BYTE space[sizeof(CE_FREE_SPACE)] = {};
    returned = 0;
    if (!CeDeviceIoControl(device, IOCTL_DISK_GET_FREE_SPACE, nullptr, 0, space, sizeof space, &returned, nullptr) ||
        returned != sizeof space) {
        record->ullTotalBytes = ~0ull;
        LogLastError(GetLastError());
        LogError(L"Error getting volume free space for %s", devicePath);
        CDsk::Unbind(device);
        LogTrace(L"CFSUtil::GetFATInfo()");
        return FALSE;
    }
    CByteReader s(space, sizeof space);
    FillSpace(s, record);
    CDsk::Unbind(device);
    LogTrace(L"CFSUtil::GetFATInfo()");
    return TRUE;
}
