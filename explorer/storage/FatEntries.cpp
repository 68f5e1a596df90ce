// CFATHelper: FAT entries and their values, cluster classification and cluster reads.
#include "explorer/core/AppLog.h"
#include "explorer/storage/ByteReader.h"
#include "explorer/storage/CountedAlloc.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"

#include <algorithm>
#include <cstring>

namespace {

struct ClusterMarks {
    DWORD endOfChain;
    DWORD bad;
    DWORD reservedLow;
};

bool MarksOf(const FATVOLUME* v, ClusterMarks* marks)
{
    switch (v->bFATType) {
    case eFat12: *marks = {0xFF8, 0xFF7, 0xFF0}; return true;
    case eFat16: *marks = {0xFFF8, 0xFFF7, 0xFFF0}; return true;
    case eFat32: *marks = {0x0FFFFFF8, 0x0FFFFFF7, 0x0FFFFFF0}; return true;
    default: return false;
    }
}

DWORD DecodeEntry(const FATVOLUME* v, DWORD cluster, const BYTE* bytes, DWORD size, DWORD offset)
{
    CByteReader r(bytes, size);
    switch (v->bFATType) {
    case eFat12: {
        WORD word = r.U16(offset);
        return (cluster & 1) ? word >> 4 : word & 0xFFF;
    }
    case eFat16: return r.U16(offset);
    default: return r.U32(offset) & 0x0FFFFFFF;
    }
}

// Bytes an entry is read from: 2 for FAT12 (the entry takes one and a half), 2 for FAT16, 4 for FAT32; 0 for
// another type.
DWORD EntryBytes(const FATVOLUME* v)
{
    switch (v->bFATType) {
    case eFat12:
    case eFat16: return 2;
    case eFat32: return 4;
    default: return 0;
    }
}

ULONGLONG EntryByteOffset(const FATVOLUME* v, DWORD cluster)
{
    switch (v->bFATType) {
    case eFat12: return cluster + cluster / 2;
    case eFat16: return 2ull * cluster;
    default: return 4ull * cluster;
    }
}

// Sectors read in one request from a folder cluster on: 32 KB of 512-byte sectors.
constexpr DWORD kReadAheadSectors = 64;

// Sectors to read from cluster on: with the FAT at hand, the clusters that follow it in its chain and lie right
// after it on the card, up to the read-ahead size (the clusters after a folder's run mostly hold other files,
// and copying them cost the walk as much as its folders' own); without it, the read-ahead size.
DWORD ReadAheadSectors(FATVOLUME* v, DWORD cluster)
{
    const DWORD perCluster = v->dwSectorsPerCluster;
    if (!v->bFATCached) return std::max(kReadAheadSectors, perCluster);
    DWORD run = 1, next = 0;
    while (run * perCluster < kReadAheadSectors && cluster + run <= v->dwTotalClusters + 1 &&
           CFATHelper::GetFATClusterValue(v, cluster + run - 1, &next, -1) && next == cluster + run)
        ++run;
    return run * perCluster;
}

// The sectors of the cluster starting at first, from the read-ahead window; a miss refills the window from
// first on, never past the data area.
bool ReadClusterSectors(FATVOLUME* v, DWORD cluster, DWORD first, BYTE* buffer)
{
    const DWORD perCluster = v->dwSectorsPerCluster, bytes = v->dwBytesPerSector;
    bool held = v->dwReadAheadSectors && first >= v->dwReadAheadStart &&
                (ULONGLONG)first + perCluster <= (ULONGLONG)v->dwReadAheadStart + v->dwReadAheadSectors;
    if (!held) {
        ULONGLONG end = v->dwFirstDataSector + (ULONGLONG)v->dwTotalClusters * perCluster;
        DWORD count = (DWORD)std::min<ULONGLONG>(ReadAheadSectors(v, cluster), end - first);
        if (count < perCluster) return false;
        v->dwReadAheadSectors = 0;
        v->readAhead.resize((size_t)count * bytes);
        if (!CDsk::ReadSectors(v->hDevice, first, count, bytes, v->readAhead.data())) return false;
        v->dwReadAheadStart = first;
        v->dwReadAheadSectors = count;
    }
    memcpy(buffer, v->readAhead.data() + (size_t)(first - v->dwReadAheadStart) * bytes, (size_t)perCluster * bytes);
    return true;
}

} // namespace

BOOL CFATHelper::GetFATEntry(FATVOLUME* v, DWORD cluster, DWORD fat, DWORD* sector, DWORD* offset)
{
    if (!EntryBytes(v)) {
        LogWarn(L"  Warning, cannot GetFATEntry, unsupported FAT type (0x%x)!", v->bFATType);
        return FALSE;
    }
    ULONGLONG byteOffset = EntryByteOffset(v, cluster);
    *sector = v->dwReservedSectors + (DWORD)(byteOffset / v->dwBytesPerSector) + fat * v->dwSectorsPerFAT + v->dwBootSector;
    *offset = (DWORD)(byteOffset % v->dwBytesPerSector);
    return TRUE;
}

BOOL CFATHelper::GetFATClusterValue(FATVOLUME* v, DWORD cluster, DWORD* value, int fat)
{
    if (fat < 0) fat = v->nActiveFAT < 0 ? 0 : v->nActiveFAT;
    DWORD sector = 0, offset = 0;
    if (!GetFATEntry(v, cluster, (DWORD)fat, &sector, &offset)) return FALSE;
    // An entry whose bytes run past the end of the FAT has no value; reading the bytes after the FAT (or none)
    // would make it look free.
    ULONGLONG entryEnd = EntryByteOffset(v, cluster) + EntryBytes(v);
    if (entryEnd > (ULONGLONG)v->dwSectorsPerFAT * v->dwBytesPerSector) {
        LogError(L"  Error, the FAT entry of cluster %u lies outside the FAT!", cluster);
        return FALSE;
    }
    DWORD count = v->bFATType == eFat12 ? 2 : 1;
    // A FAT12 entry in the FAT's last sector then lies within it, so the second sector is not needed there.
    DWORD fatEnd = v->dwFirstFATSector + ((DWORD)fat + 1) * v->dwSectorsPerFAT;
    if (sector + count > fatEnd) count = 1;
    DWORD size = count * v->dwBytesPerSector;
    if (v->bFATCached && v->dwCachedFAT == (DWORD)fat) {
        BYTE* bytes = GetFATSectorsFromCache(v, sector, count);
        if (!bytes) {
            ++v->dwFATCacheMisses;
            LogError(L"  GetFATClusterValue failed, because GetFATSectorsFromCache returned a NULL pointer");
            return FALSE;
        }
        *value = DecodeEntry(v, cluster, bytes, size, offset);
        return TRUE;
    }
    ++v->dwFATCacheMisses;
    BYTE* bytes = static_cast<BYTE*>(CountedLocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, size));
    if (!bytes) {
        LogError(L"  Failed to allocate %d bytes to hold a single sector, aborting...", size);
        return FALSE;
    }
    BOOL ok = CDsk::ReadSectors(v->hDevice, sector, count, v->dwBytesPerSector, bytes);
    if (ok) *value = DecodeEntry(v, cluster, bytes, size, offset);
    else LogError(L"  Failed reading sector FAT sector %d (sector %d), aborting...", sector - v->dwFirstFATSector, sector);
    CountedLocalFree(bytes);
    return ok;
}

DWORD CFATHelper::GetFirstSectorOfCluster(FATVOLUME* v, DWORD cluster)
{
    // Data clusters are numbered 2 to total + 1.
    if (cluster < 2 || cluster > v->dwTotalClusters + 1) {
        LogWarn(L"  GetFirstSectorOfCluster() received an invalid cluster number (%d)!", cluster);
        return 0xFFFFFFFF;
    }
    return v->dwFirstDataSector + (cluster - 2) * v->dwSectorsPerCluster;
}

BOOL CFATHelper::IsEndOfChain(FATVOLUME* v, DWORD value)
{
    ClusterMarks marks;
    return !MarksOf(v, &marks) || value >= marks.endOfChain;
}

BOOL CFATHelper::IsBadCluster(FATVOLUME* v, DWORD value)
{
    ClusterMarks marks;
    return !MarksOf(v, &marks) || value == marks.bad;
}

BOOL CFATHelper::IsReservedCluster(FATVOLUME* v, DWORD value)
{
    ClusterMarks marks;
    if (!MarksOf(v, &marks)) return FALSE;
    return value == 1 || (value >= marks.reservedLow && value < marks.bad);
}

BOOL CFATHelper::IsValidDataCluster(FATVOLUME* v, DWORD value)
{
    ClusterMarks marks;
    if (!MarksOf(v, &marks) || value == 0) return FALSE;
    if (IsBadCluster(v, value) || IsEndOfChain(v, value) || IsReservedCluster(v, value)) return FALSE;
    // A value past the last data cluster points outside the volume.
    return value <= v->dwTotalClusters + 1;
}

BOOL CFATHelper::ReadCluster(FATVOLUME* v, DWORD cluster, BYTE* buffer)
{
    if (GetClusterFromCache(v, cluster, buffer)) return TRUE;
    DWORD first = GetFirstSectorOfCluster(v, cluster);
    if (first == 0xFFFFFFFF || !ReadClusterSectors(v, cluster, first, buffer)) {
        LogError(L"  ReadCluster failed!");
        return FALSE;
    }
    if (v->dwClusterCacheSlots) PlaceClusterInCache(v, cluster, buffer);
    return TRUE;
}

void CFATHelper::ForgetReadAhead(FATVOLUME* v)
{
    v->dwReadAheadSectors = 0;
    std::vector<BYTE>().swap(v->readAhead);
}
