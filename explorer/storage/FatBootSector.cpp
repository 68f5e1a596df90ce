// CFATHelper::ParseBPB: checks a boot sector and decodes its parameter block into the volume.
#include "explorer/storage/FatBootSector.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/storage/ByteReader.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FatDirEntry.h"
#include "platform/fat/FatLayout.h"

#include <cstring>

namespace {

// Decodes the first 512 bytes of a FAT volume into a FATVOLUME and decides whether its layout can
// be used. ParseBPB reads the common fields first, since the number of clusters they give decides
// the FAT type, and the type decides which of the two extension layouts is read. The extension
// parsers rely on the counts already stored in the volume. Later checks mostly set a flag instead
// of returning, so the log shows the whole block before the volume is refused.
constexpr DWORD kMaxFat12Clusters = 4084;
constexpr DWORD kMaxFat16Clusters = 65524;

// Name text of the boot sector, in the card's code page.
CString CodePageText(const BYTE* bytes, int count)
{
    if (!bytes) return CString();
    // The conversion writes no terminator for a counted input, so the length comes from n. Padding
    // blanks stay in the text, and the type comparisons depend on them.
    wchar_t wide[16] = {};
    int n = MultiByteToWideChar(FatNameCodePage(), 0, reinterpret_cast<const char*>(bytes), count, wide, 15);
    return CString(wide, n > 0 ? n : 0);
}

// Serial, label and type text of the extended boot signature, or -1 and "N/A" without it.
void ReadExtendedFields(CByteReader& r, FATVOLUME* v, size_t sigAt, size_t serialAt, size_t labelAt, size_t typeAt)
{
    BYTE signature = r.U8(sigAt);
    LogNotice(L"  Extended boot signature: 0x%x", signature);
    // Without the signature the type text is left alone and keeps what ParseBPB read at
    // kBsFilSysType.
    if (signature != kExtendedBootSignature) {
        v->dwVolumeSerial = 0xFFFFFFFF;
        v->strVolumeLabel = LoadResourceString(IDS_NA);
        return;
    }
    v->dwVolumeSerial = r.U32(serialAt);
    LogNotice(L"  Volume serial number: %d", v->dwVolumeSerial);
    v->strVolumeLabel = CodePageText(r.Bytes(labelAt, 11), 11);
    LogNotice(L"  Volume label = '%s'", (const wchar_t*)v->strVolumeLabel);
    v->strFileSystemType = CodePageText(r.Bytes(typeAt, 8), 8);
}

bool TypeIsOneOf(const CString& type, const wchar_t* const* names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (type == names[i]) return true;
    return false;
}

// Decodes the FAT32 extension; false when it holds a value the reader cannot work with.
bool ParseFat32Part(CByteReader& r, FATVOLUME* v)
{
    bool usable = true;
    v->dwExtFlags = r.U16(kBpb32ExtFlags);
    LogNotice(L"  Extended flags = 0x%x", v->dwExtFlags);
    if (v->dwExtFlags & 0x80) {
        // Example: flags 0x81 select FAT 1, which passes the check below only when the volume has
        // at least two FATs.
        v->nActiveFAT = v->dwExtFlags & 0xF;
        LogNotice(L"  Active FAT = %d", v->nActiveFAT);
        if ((DWORD)v->nActiveFAT >= v->dwNumberOfFATs) {
            LogWarn(L"  Warning, the active FAT (%d) is not one of the volume's %d FATs!", v->nActiveFAT,
                    v->dwNumberOfFATs);
            usable = false;
        }
    } else {
        // -1 stands for mirroring, as opposed to a FAT index from 0 to 15.
        v->nActiveFAT = -1;
        LogNotice(L"  Active FAT = %d and is mirrored at runtime into all FATs", v->nActiveFAT);
    }
    v->bCompressed = (v->dwExtFlags & 0x100) ? 1 : 0;
    LogNotice(v->bCompressed ? L"  Volume is compressed" : L"  Volume is not compressed");
    WORD version = r.U16(kBpb32FSVer);
    v->bVersionMajor = HIBYTE(version);
    v->bVersionMinor = LOBYTE(version);
    LogNotice(L"  FAT version: %d.%d", v->bVersionMajor, v->bVersionMinor);
    // The range check below needs dwTotalClusters, so the clusters must be counted before this
    // runs. With 70000 clusters, roots 2 to 70001 pass.
    v->dwRootCluster = r.U32(kBpb32RootClus);
    LogNotice(L"  Root directory cluster = %d", v->dwRootCluster);
    // Data clusters are numbered 2 to total + 1; cluster 0 also stands for a free cache slot.
    if (v->dwRootCluster < 2 || v->dwRootCluster > v->dwTotalClusters + 1) {
        LogWarn(L"  Warning, the root directory cluster (%d) is not a data cluster of the volume!", v->dwRootCluster);
        usable = false;
    }
    v->dwFSInfoSector = r.U16(kBpb32FSInfo);
    LogNotice(L"  Sector number of the FSINFO structure = %d", v->dwFSInfoSector);
    WORD backup = r.U16(kBpb32BkBootSec);
    LogNotice(L"  BPB_BkBootSec = %d", backup);
    if (backup != 0 && backup != 6) LogWarn(L"  Warning, BPB_BkBootSec should be equal to 0 or 6!");
    LogNotice(L"  Int 0x13 drive number: 0x%x", r.U8(kBs32DrvNum));
    BYTE reserved = r.U8(kBs32Reserved1);
    LogNotice(L"  BS_Reserved1: 0x%x", reserved);
    if (reserved) LogWarn(L" Warning, BS_Reserved1 should be 0!");
    ReadExtendedFields(r, v, kBs32BootSig, kBs32VolID, kBs32VolLab, kBs32FilSysType);
    static const wchar_t* const kTypes[] = {L"FAT32   "};
    // The signature is tested again because without it the string does not come from the FAT32
    // type field, and comparing it would mean nothing. A mismatch is only logged.
    if (r.U8(kBs32BootSig) == kExtendedBootSignature && !TypeIsOneOf(v->strFileSystemType, kTypes, 1))
        LogWarn(L"  Warning, BS_FilSysType looks suspicious!");
    // A FAT32 root folder is a cluster chain found through dwRootCluster, so it has no fixed first
    // sector.
    v->dwFirstRootDirSector = 0xFFFFFFFF;
    return usable;
}

void ParseFat16Part(CByteReader& r, FATVOLUME* v)
{
    LogNotice(L"  Int 0x13 drive number: 0x%x", r.U8(kBs16DrvNum));
    BYTE reserved = r.U8(kBs16Reserved1);
    LogNotice(L"  BS_Reserved1: 0x%x", reserved);
    if (reserved) LogWarn(L"  Warning, BS_Reserved1 should be 0!");
    ReadExtendedFields(r, v, kBs16BootSig, kBs16VolID, kBs16VolLab, kBsFilSysType);
    static const wchar_t* const kTypes[] = {L"FAT12   ", L"FAT16   ", L"FAT     "};
    if (r.U8(kBs16BootSig) == kExtendedBootSignature && !TypeIsOneOf(v->strFileSystemType, kTypes, 3))
        LogWarn(L"  Warning, BS_FilSysType looks suspicious!");
    v->nActiveFAT = 0;
    v->bVersionMajor = v->bVersionMinor = 0xFF;
    // Here the root folder is a fixed run of sectors, so the cluster and FSINFO fields get a value
    // that marks them as absent.
    v->dwRootCluster = 0xFFFFFFFF;
    v->dwFSInfoSector = 0xFFFFFFFF;
    // The root folder follows the last FAT copy. With the boot sector at 63, 1 reserved sector and
    // 2 FATs of 250 sectors, it starts at 63 + 1 + 500 = 564.
    v->dwFirstRootDirSector = v->dwBootSector + v->dwReservedSectors + v->dwNumberOfFATs * v->dwSectorsPerFAT;
    LogNotice(L"  First root directory sector: %d", v->dwFirstRootDirSector);
}

} // namespace

bool HasBootJump(const BYTE* sector)
{
    return (sector[0] == 0xEB && sector[2] == 0x90) || sector[0] == 0xE9;
}

bool IsValidSectorSize(DWORD bytesPerSector)
{
    return bytesPerSector == 512 || bytesPerSector == 1024 || bytesPerSector == 2048 || bytesPerSector == 4096;
}

bool IsValidSectorsPerCluster(DWORD sectorsPerCluster)
{
    // A power of two shares no bit with the number below it: 8 & 7 is 0, but 6 & 5 is 4. Zero
    // would pass that test too, so it is excluded first.
    return sectorsPerCluster && sectorsPerCluster <= 128 && !(sectorsPerCluster & (sectorsPerCluster - 1));
}

// The caller must supply at least kMinSectorSize bytes and have set dwBootSector, which the sector
// positions are counted from. On FALSE the volume may be partly filled, and dwFirstFATSector and
// dwFirstDataSector have not been set.
BOOL CFATHelper::ParseBPB(FATVOLUME* v, const BYTE* sector)
{
    CByteReader r(sector, kMinSectorSize);
    WORD signature = r.U16(kBsSignature);
    if (signature != kBootSignature) {
        LogWarn(L"  BS_Signature does not match (0x%x, should be 0x%x), aborting", signature, kBootSignature);
        return FALSE;
    }
    if (!HasBootJump(sector)) {
        LogWarn(L"  Invalid boot code format (jmpBoot[0] = 0x%x, jmpBoot[2] = 0x%x), aborting", sector[0], sector[2]);
        return FALSE;
    }
    LogNotice(L"  Valid boot code format (jmpBoot[0] = 0x%x, jmpBoot[2] = 0x%x)...", sector[0], sector[2]);
    v->strOEMName = CodePageText(r.Bytes(kBsOemName, 8), 8);
    // The FAT type is not known yet, so this reads the FAT12/16 position; ReadExtendedFields
    // replaces the text when the extended signature is present.
    v->strFileSystemType = CodePageText(r.Bytes(kBsFilSysType, 8), 8);
    LogNotice(L"  BS_OEMName = '%s'", (const wchar_t*)v->strOEMName);
    LogNotice(L"  BS_FilSysType = '%s'", (const wchar_t*)v->strFileSystemType);
    v->dwBytesPerSector = r.U16(kBpbBytsPerSec);
    // This returns at once because the sizes below are divided by dwBytesPerSector.
    if (!IsValidSectorSize(v->dwBytesPerSector)) {
        LogWarn(L"  Warning, invalid bytes per sector value!");
        return FALSE;
    }
    bool critical = false;
    v->dwSectorsPerCluster = r.U8(kBpbSecPerClus);
    if (!IsValidSectorsPerCluster(v->dwSectorsPerCluster)) {
        LogWarn(L"  Warning, invalid sectors per cluster value!");
        critical = true;
    }
    v->dwReservedSectors = r.U16(kBpbRsvdSecCnt);
    v->dwNumberOfFATs = r.U8(kBpbNumFATs);
    v->dwRootEntries = r.U16(kBpbRootEntCnt);
    LogNotice(L"  Reserved sectors: %d", v->dwReservedSectors);
    LogNotice(L"  Number of FATs: %d", v->dwNumberOfFATs);
    LogNotice(L"  Root folder entries: %d", v->dwRootEntries);
    // Sector 0 of the volume is the boot sector, so a FAT needs at least one reserved sector before it.
    if (v->dwReservedSectors == 0) {
        LogWarn(L"  Warning, the volume has no reserved sectors, the FAT would overlap the boot sector!");
        critical = true;
    }
    if (v->dwNumberOfFATs == 0) {
        LogWarn(L"  Warning, the volume has no FAT!");
        critical = true;
    }
    // The root entries must fill whole sectors. With 512-byte sectors, 512 entries of 32 bytes
    // fill exactly 32, while 500 entries leave 128 bytes over and are refused. Zero entries, as on
    // FAT32, pass.
    if ((v->dwRootEntries * kDirEntrySize) % v->dwBytesPerSector) {
        LogWarn(L"  Warning, root folder entries number looks strange!");
        critical = true;
    }
    // The 16-bit count wins when it is not zero; the 32-bit field is used only in its place.
    v->dwTotalSectors = r.U16(kBpbTotSec16) ? r.U16(kBpbTotSec16) : r.U32(kBpbTotSec32);
    LogNotice(L"  Total sectors: %d", v->dwTotalSectors);
    v->dwRootDirSectors = (v->dwRootEntries * kDirEntrySize + v->dwBytesPerSector - 1) / v->dwBytesPerSector;
    LogNotice(L"  Root directory sectors: %d", v->dwRootDirSectors);
    v->dwSectorsPerFAT = r.U16(kBpbFATSz16) ? r.U16(kBpbFATSz16) : r.U32(kBpb32FATSz32);
    LogNotice(L"  Sectors per FAT copy: %d", v->dwSectorsPerFAT);
    if (v->dwSectorsPerFAT == 0) {
        LogWarn(L"  Warning, BPB_FATSz32 and BPB_FATSz16 are 0!");
        critical = true;
    }
    // The sum is made in 64 bits because a damaged FAT size times the number of FATs can exceed a
    // DWORD, and a wrapped sum could pass the check below. That check also keeps the subtraction
    // from going below zero.
    ULONGLONG overhead = (ULONGLONG)v->dwNumberOfFATs * v->dwSectorsPerFAT + v->dwRootDirSectors + v->dwReservedSectors;
    if (overhead >= v->dwTotalSectors) {
        LogWarn(L"  Warning, the FATs and the root folder do not fit in the total sectors!");
        critical = true;
        v->dwDataSectors = 0;
    } else {
        v->dwDataSectors = v->dwTotalSectors - (DWORD)overhead;
    }
    LogNotice(L"  Total data sectors: %d", v->dwDataSectors);
    // A bad cluster size has only been flagged so far, so it is tested again to avoid dividing by
    // zero. Sectors left over at the end that do not fill a cluster are dropped.
    v->dwTotalClusters = IsValidSectorsPerCluster(v->dwSectorsPerCluster) ? v->dwDataSectors / v->dwSectorsPerCluster : 0;
    LogNotice(L"  Total clusters: %d", v->dwTotalClusters);
    // The cluster count alone decides the type, never the type text: 4084 clusters are FAT12, 4085
    // to 65524 are FAT16, and 65525 or more are FAT32.
    if (v->dwTotalClusters <= kMaxFat12Clusters) {
        v->bFATType = eFat12;
        LogNotice(L"  Volume is FAT12");
    } else if (v->dwTotalClusters <= kMaxFat16Clusters) {
        v->bFATType = eFat16;
        LogNotice(L"  Volume is FAT16");
    } else {
        v->bFATType = eFat32;
        LogNotice(L"  Volume is FAT32");
    }
    // Despite the name, this counts half bytes per FAT entry, so that a 12-bit entry stays a whole
    // number: 3, 4 or 8.
    ULONGLONG entryBytes = v->bFATType == eFat12 ? 3 : v->bFATType == eFat16 ? 4 : 8;
    // Two entries are added because data clusters start at number 2, and the 1 rounds an odd half
    // byte up. For FAT12 with 4084 clusters: (4086 * 3 + 1) / 2 = 6129 bytes, so 12 sectors of 512
    // are enough and 11 are not.
    ULONGLONG fatBytesNeeded = (((ULONGLONG)v->dwTotalClusters + 2) * entryBytes + 1) / 2;
    if (v->dwSectorsPerFAT && (ULONGLONG)v->dwSectorsPerFAT * v->dwBytesPerSector < fatBytesNeeded) {
        LogWarn(L"  Warning, the FAT is too small for the clusters of the volume!");
        critical = true;
    }
    v->dwMedia = r.U8(kBpbMedia);
    LogNotice(L"  BPB_Media = 0x%x", v->dwMedia);
    if (v->dwMedia != 0xF0 && v->dwMedia < 0xF8) {
        LogWarn(L"  Warning, BPB_Media looks suspicious (0x%x)!", v->dwMedia);
        critical = true;
    }
    v->dwSectorsPerTrack = r.U16(kBpbSecPerTrk);
    v->dwHeads = r.U16(kBpbNumHeads);
    v->dwHiddenSectors = r.U32(kBpbHiddSec);
    LogNotice(L"  Sectors per track: %d", v->dwSectorsPerTrack);
    LogNotice(L"  Number of heads: %d", v->dwHeads);
    LogNotice(L"  Hidden sectors: %d", v->dwHiddenSectors);
    if (v->bFATType == eFat32) {
        // Must follow the cluster count and the number of FATs, which the root cluster and active
        // FAT are checked against.
        if (!ParseFat32Part(r, v)) critical = true;
    } else {
        ParseFat16Part(r, v);
    }
    if (critical) {
        LogWarn(L"  One or more critical warnings, assuming unsuccessfull boot sector validation!");
        return FALSE;
    }
    v->dwFirstFATSector = v->dwBootSector + v->dwReservedSectors;
    // The data area starts after the FATs and any fixed root folder. In the example of 63, 1 and 2
    // * 250 with 32 root sectors, the first FAT is at 64 and the data at 596.
    v->dwFirstDataSector = v->dwFirstFATSector + v->dwNumberOfFATs * v->dwSectorsPerFAT + v->dwRootDirSectors;
    LogNotice(L"  First data sector = %d", v->dwFirstDataSector);
    LogNotice(L"  First FAT sector = %d", v->dwFirstFATSector);
    LogNotice(L"  Boot sector looks healthy, assuming successfull boot sector validation");
    return TRUE;
}
