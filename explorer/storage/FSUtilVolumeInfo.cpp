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

// The FAT type follows from the cluster count alone: 4084 clusters are still FAT12, 4085 to 65524
// are FAT16, and 65525 or more are FAT32.
constexpr DWORD kMaxFat12Clusters = 4084;
constexpr DWORD kMaxFat16Clusters = 65524;

// Offsets in the volume-parameters answer (DiskIoctl.h).
enum : size_t {
    // Byte offsets into a packed answer. Two-byte fields may start at odd places, such as
    // kBytesPerSector at 13, so the values are read through CByteReader and not through a
    // structure laid over the buffer.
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

// Formats one percentage twice, as a full line and as a short text. Both resource strings must
// hold exactly one floating-point format; only the line is logged.
void PercentTexts(float value, UINT lineId, UINT textId, CString& line, CString& text)
{
    line.Format(LoadResourceString(lineId), value);
    text.Format(LoadResourceString(textId), value);
    LogNotice(L"  %s", (const wchar_t*)line);
}

// Keeps the size text by itself and also sets it into the resource line, so both show the same
// wording.
void SizeLine(ULONGLONG bytes, UINT lineId, CString& line, CString& text)
{
    text = FormatByteSize(bytes, FALSE, TRUE, FALSE);
    NoticeResourceLine(line, lineId, (const wchar_t*)text);
}

// A byte of the parameters answer kept in the record and written as its line.
struct ByteField {
    // Member pointers name the record fields to fill, so the loop in FillParameters needs no code
    // per field. The row order is the order in which the lines are written.
    size_t offset;
    BYTE FATINFO::*value;
    CString FATINFO::*line;
    UINT lineId;
};
const ByteField kByteFields[] = {
    {kMediaType, &FATINFO::bMediaType, &FATINFO::strMediaType, IDS_VOL_MEDIA_TYPE},
    {kMediaDescriptor, &FATINFO::bMediaDescriptor, &FATINFO::strMediaDescriptor, IDS_VOL_MEDIA_DESCRIPTOR},
    {kSpecialFunctions, &FATINFO::bSpecialFunctions, &FATINFO::strSpecialFunctions, IDS_VOL_SPL_FUNCTIONS},
    {kDeviceType, &FATINFO::bDeviceType, &FATINFO::strDeviceType, IDS_VOL_DEV_TYPE},
};

// A number of the parameters answer, `width` bytes at `offset`; where that is 0 and a 32-bit field stands
// at `wideOffset` (FAT32's totals), that one. Kept in the record and written as its line.
constexpr size_t kNoWide = ~size_t(0);
struct NumberField {
    size_t offset;
    int width;
    size_t wideOffset;
    DWORD FATINFO::*value;
    CString FATINFO::*line;
    UINT lineId;
};
const NumberField kNumberFields[] = {
    {kExtFlags, 2, kNoWide, &FATINFO::dwExtFlags, &FATINFO::strExtFlags, IDS_VOL_EXT_FLAGS},
    {kCylinders, 4, kNoWide, &FATINFO::dwCylinders, &FATINFO::strCylinders, IDS_VOL_CYLINDERS},
    {kBytesPerSector, 2, kNoWide, &FATINFO::dwBytesPerSector, &FATINFO::strBytesPerSector, IDS_VOL_SECTOR_SIZE},
    {kSectorsPerCluster, 1, kNoWide, &FATINFO::dwSectorsPerCluster, &FATINFO::strSectorsPerCluster,
     IDS_VOL_SECTORS_PER_CLUSTER},
    {kTotalSectors16, 2, kTotalSectors32, &FATINFO::dwPartitionSectors, &FATINFO::strPartitionSectors,
     IDS_VOL_PARTITION_SIZE},
    {kReservedSectors, 2, kNoWide, &FATINFO::dwReservedSectors, &FATINFO::strReservedSectors,
     IDS_VOL_RESERVED_SECTORS},
    {kHiddenSectors, 4, kNoWide, &FATINFO::dwHiddenSectors, &FATINFO::strHiddenSectors, IDS_VOL_HIDDEN_SECTORS},
    {kSectorsPerTrack, 2, kNoWide, &FATINFO::dwSectorsPerTrack, &FATINFO::strSectorsPerTrack,
     IDS_VOL_SECTORS_PER_TRACK},
    {kHeads, 2, kNoWide, &FATINFO::dwHeads, &FATINFO::strHeads, IDS_VOL_HEADS},
    {kSectorsPerFat16, 2, kSectorsPerFat32, &FATINFO::dwSectorsPerFAT, &FATINFO::strSectorsPerFAT,
     IDS_VOL_SECTORS_PER_FAT},
    {kFatCopies, 1, kNoWide, &FATINFO::dwFATCopies, &FATINFO::strFATCopies, IDS_VOL_FAT_COPIES},
    {kRootEntries, 2, kNoWide, &FATINFO::dwRootEntries, &FATINFO::strRootEntries, IDS_VOL_ROOT_ENTRIES},
    {kRootCluster, 4, kNoWide, &FATINFO::dwRootCluster, &FATINFO::strRootCluster, IDS_VOL_ROOT_CLUSTER},
    {kFsInfoSector, 2, kNoWide, &FATINFO::dwFSInfoSector, &FATINFO::strFSInfoSector, IDS_VOL_FSINFO_SECTOR},
    {kBackupBootSector, 2, kNoWide, &FATINFO::dwBackupBootSector, &FATINFO::strBackupBootSector,
     IDS_VOL_BACKUP_BOOT},
};

// A width other than 1 or 2 is read as four bytes, so the table may hold only 1, 2 and 4.
DWORD ReadNumber(CByteReader& p, size_t offset, int width)
{
    return width == 1 ? p.U8(offset) : width == 2 ? p.U16(offset) : p.U32(offset);
}

// Decodes the parameters answer into the record. It has to run before FillSpace, which multiplies
// cluster counts by the dwClusterSize set at the end here.
void FillParameters(CByteReader& p, FATINFO* r)
{
    for (const ByteField& field : kByteFields) {
        r->*field.value = p.U8(field.offset);
        NoticeResourceLine(r->*field.line, field.lineId, r->*field.value);
    }
    // The high byte is the major version and the low byte the minor: 0x0102 is version 1.2.
    WORD version = p.U16(kVersion);
    r->bVersionMajor = HIBYTE(version);
    r->bVersionMinor = LOBYTE(version);
    NoticeResourceLine(r->strVersion, IDS_VOL_FS_VERSION, r->bVersionMajor, r->bVersionMinor);
    r->dwDeviceAttributes = p.U32(kDeviceAttributes);
    // Formatted without logging, because the log line below adds the decoded flag names, which the
    // record's own text leaves out.
    FormatResourceString(r->strDeviceAttributes, IDS_VOL_DEV_ATTR, r->dwDeviceAttributes);
    LogNotice(L"  %s, %s", (const wchar_t*)r->strDeviceAttributes,
              (const wchar_t*)CDsk::FormatVolumeFlags(r->dwDeviceAttributes));
    for (const NumberField& field : kNumberFields) {
        DWORD value = ReadNumber(p, field.offset, field.width);
        // A partition of 4,000,000 sectors does not fit in 16 bits; its short field holds 0 and
        // the count comes from offset 34. Rows marked kNoWide keep their 0 as a real value.
        if (!value && field.wideOffset != kNoWide) value = p.U32(field.wideOffset);
        r->*field.value = value;
        NoticeResourceLine(r->*field.line, field.lineId, value);
    }
    // Both factors were stored by the loop above: 512 bytes by 8 sectors makes clusters of 4096
    // bytes.
    r->dwClusterSize = r->dwBytesPerSector * r->dwSectorsPerCluster;
    NoticeResourceLine(r->strClusterSize, IDS_VOL_CLUSTER_SIZE, r->dwClusterSize);
}

// Derives the FAT type, sizes and shares from two cluster counts. With 60,000 usable and 15,000
// free clusters, 45,000 are used, the type is FAT16, and the shares are 75 and 25 percent.
void FillSpace(CByteReader& space, FATINFO* r)
{
    r->dwFreeClusters = space.U32(offsetof(CE_FREE_SPACE, freeClusters));
    r->dwUsableClusters = space.U32(offsetof(CE_FREE_SPACE, usableClusters));
    NoticeResourceLine(r->strUsableClusters, IDS_VOL_USABLE_CLUSTERS, r->dwUsableClusters);
    NoticeResourceLine(r->strFreeClusters, IDS_VOL_FREE_CLUSTERS, r->dwFreeClusters);
    // Unsigned subtraction, which relies on the driver never reporting more free clusters than
    // usable ones.
    r->dwUsedClusters = r->dwUsableClusters - r->dwFreeClusters;
    NoticeResourceLine(r->strUsedClusters, IDS_VOL_USED_CLUSTERS, r->dwUsedClusters);
    r->dwFATType = r->dwUsableClusters <= kMaxFat12Clusters ? 12 : r->dwUsableClusters <= kMaxFat16Clusters ? 16 : 32;
    r->strFileSystem.Format(L"FAT%d", r->dwFATType);
    NoticeResourceLine(r->strFileSystemLine, IDS_VOL_FILE_SYSTEM, (const wchar_t*)r->strFileSystem);
    // Each count is widened before the product, since 200,000 clusters of 32,768 bytes already
    // make 6,553,600,000 bytes, more than 32 bits can hold.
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

// Asks the volume device first for its parameters and then for its free space, and returns TRUE
// only when both answers arrive complete. The record is reset at the start, so the caller's own
// fields must be set afterwards. On failure bNetwork or bFileStore may tell what kind of volume it
// is; at most one of them is set.
BOOL CFSUtil::GetFATInfo(const wchar_t* devicePath, FATINFO* record)
{
    LogTrace(L"CFSUtil::GetFATInfo(%s)...", devicePath);
    *record = FATINFO();
    HANDLE device = CDsk::Bind(devicePath);
    if (!device) {
        // A device path that is not found is taken as the sign of a network folder. Other bind
        // errors leave both marks clear, and GetVolumeType then reports an unpaired volume as
        // unknown.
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
        // Saved at once, because logging and Unbind may change the last error, and the choice
        // between file store and network below depends on it.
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
        // The parameters read so far stay in the record, but no cluster counts or FAT type are
        // filled in. All ones marks the total as unknown, the same sign that GetDiskInfo uses for
        // a device's size.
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
