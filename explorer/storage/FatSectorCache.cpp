// CFATHelper's FAT-sector cache: the whole active FAT, or reference-counted slots of single sectors.
#include "explorer/core/AppLog.h"
#include "explorer/core/SysInfo.h"
#include "explorer/storage/CacheSlots.h"
#include "explorer/storage/CountedAlloc.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"

#include <cstring>

namespace {

// Keeps sectors of one FAT in memory, in one of two layouts. The whole layout gives a covered
// sector its fixed place and is filled at once or on demand; the dynamic layout holds single
// sectors in slots that are reused by reference count. InitFATCache picks the layout and falls
// back to the dynamic one when the whole FAT cannot be allocated. Readers go through
// GetFATSectorFromCache or GetFATSectorsFromCache, while dirty bits in the status buffer tell
// FlushFATCache what to write. ReleaseFATCache writes nothing, so a flush has to come before it if
// changes are to be kept.
const wchar_t* TrueFalse(BOOL value)
{
    return value ? L"TRUE" : L"FALSE";
}

CSlotPolicy SectorPolicy()
{
    const FATCACHESETTINGS& s = CFATHelper::GetCacheSettings();
    return {s.m_dwFATCacheHitRefCountIncrease, s.m_dwFATCacheRefCountNew, s.m_dwFATCacheRefAgeDecrease,
            s.m_dwFATCacheRefMinAge};
}

// dwCachedFAT is an index from 0: with the first FAT at sector 32 and 1000 sectors per FAT, FAT 1
// starts at sector 1032.
DWORD FirstCachedSector(const FATVOLUME* v)
{
    return v->dwFirstFATSector + v->dwCachedFAT * v->dwSectorsPerFAT;
}

// The FAT sectors the cache covers: those holding the entries of the volume's clusters, and the one after for a
// FAT12 entry read across a sector's end. A FAT claimed larger than that is neither held nor read.
DWORD CachedSectors(const FATVOLUME* v)
{
    // Entry sizes are counted in half bytes... a FAT12 entry takes 1.5 bytes, hence 3. The two
    // extra entries are the reserved ones at the start of a FAT. FAT12 with 2000 clusters gives
    // 2002 * 3 = 6006 halves, 3003 bytes, 6 sectors of 512 bytes and 7 with the one after. The
    // 64-bit type keeps a huge cluster count from overflowing the product.
    const ULONGLONG halfBytes = v->bFATType == eFat12 ? 3 : v->bFATType == eFat16 ? 4 : 8;
    const ULONGLONG used = (((ULONGLONG)v->dwTotalClusters + 2) * halfBytes + 1) / 2;
    const ULONGLONG sectors = (used + v->dwBytesPerSector - 1) / v->dwBytesPerSector + 1;
    return sectors < v->dwSectorsPerFAT ? (DWORD)sectors : v->dwSectorsPerFAT;
}

// Also guards the status bits: a sector that passes gives an index below CachedSectors, which
// TestBit and SetBit need because they do not check it.
bool InCachedFAT(const FATVOLUME* v, DWORD sector)
{
    DWORD first = FirstCachedSector(v);
    return sector >= first && sector < first + CachedSectors(v);
}

// The bytes of one half of the status buffer. The added byte takes the remainder of the division:
// 41 sectors need 6 bytes, so the loaded bits start at byte 6.
DWORD StatusHalfBytes(const FATVOLUME* v)
{
    return CachedSectors(v) / 8 + 1;
}

// Dirty bits come first in the status buffer, loaded bits second.
bool TestBit(const FATVOLUME* v, bool loaded, DWORD index)
{
    const BYTE* bits = v->pFATCacheStatus + (loaded ? StatusHalfBytes(v) : 0);
    return (bits[index / 8] >> (index % 8)) & 1;
}

void SetBit(FATVOLUME* v, bool loaded, DWORD index, bool on)
{
    BYTE* bits = v->pFATCacheStatus + (loaded ? StatusHalfBytes(v) : 0);
    if (on) bits[index / 8] |= (BYTE)(1 << (index % 8));
    else bits[index / 8] &= (BYTE)~(1 << (index % 8));
}

// As with LocalFree, a result other than null means that the block was not released.
void Free(void* block, const wchar_t* error)
{
    if (block && CountedLocalFree(block)) LogError(error);
}

// The dynamic buffer holds dwFATCacheSize slots, then one sector for reads, then the run area.
// With 64 slots, runs of 32 and 512-byte sectors, the read sector starts at byte 32768, the run
// area at 33280, and the buffer ends at 49664.
BYTE* ReadSectorArea(FATVOLUME* v)
{
    return v->pFATCache + v->dwFATCacheSize * v->dwBytesPerSector;
}

BYTE* RunArea(FATVOLUME* v)
{
    return ReadSectorArea(v) + v->dwBytesPerSector;
}

BOOL FillWholeFAT(FATVOLUME* v, DWORD fat)
{
    const DWORD run = CFATHelper::GetCacheSettings().m_dwMaxSeqSectorsInCache;
    const DWORD sectors = CachedSectors(v);
    DWORD first = v->dwFirstFATSector + fat * v->dwSectorsPerFAT;
    DWORD end = first + sectors;
    CFATHelper::Progress(first, sectors, eFatCacheFillStart, 0, 0);
    LogNotice(L"  Reading FAT %d (sectors %d to %d) in cache...", fat, first, end);
    BOOL ok = TRUE;
    for (DWORD s = first; s < end && ok; s += run) {
        CFATHelper::Progress(s, sectors, eFatCacheFillRun, run, 0);
        // The last run is cut to what is left: 41 sectors in runs of 32 are read as 32 and 9.
        DWORD count = end - s < run ? end - s : run;
        ok = CDsk::ReadSectors(v->hDevice, s, count, v->dwBytesPerSector, v->pFATCache + (s - first) * v->dwBytesPerSector);
    }
    CFATHelper::Progress(sectors, sectors, eFatCacheFillEnd, run, 0);
    return ok;
}

// n slots are tried first; only after a failure is n halved, and the cache is given up once n falls below
// the minimum.
BOOL InitDynamic(FATVOLUME* v, DWORD fat)
{
    const FATCACHESETTINGS& s = CFATHelper::GetCacheSettings();
    LogNotice(L"  Will attempt to allocate a dynamic FAT cache buffer...");
    // More slots than covered sectors would never be filled. With 64 slots wanted and a minimum of
    // 16, failures lead through 64, 32 and 16 before the cache is given up.
    DWORD n = s.m_dwFATCacheInitialSize < CachedSectors(v) ? s.m_dwFATCacheInitialSize : CachedSectors(v);
    while (n > 0) {
        ULONGLONG sectors = (ULONGLONG)s.m_dwMaxSeqSectorsInCache + n + 1;
        LogNotice(L"  Trying with a %I64u byte buffer...", sectors * v->dwBytesPerSector);
        BYTE* buffer = static_cast<BYTE*>(CountedLocalAllocArray(LMEM_FIXED, sectors, v->dwBytesPerSector));
        // Zero-filled because sector number 0 marks a free slot. The sector buffer needs no
        // clearing, since a slot's bytes are copied in before its number is entered.
        DWORD* table = static_cast<DWORD*>(CountedLocalAllocArray(LMEM_FIXED | LMEM_ZEROINIT, 2ull * n, sizeof(DWORD)));
        if (buffer && table) {
            LogNotice(L"  Successfuly allocated dynamic FAT cache to hold %d sectors", n);
            v->dwCachedFAT = fat;
            v->pFATCache = buffer;
            v->pFATCacheSlots = table;
            v->dwFATCacheSize = n;
            v->bFATCached = 1;
            v->bFATCacheDynamic = 1;
            return TRUE;
        }
        CountedLocalFree(buffer);
        CountedLocalFree(table);
        n /= 2;
        if (n < s.m_dwFATCacheMinSize) break;
    }
    LogWarn(L"  Unable to allocate dynamic FAT cache, slowdown expected...");
    Free(v->pFATCacheStatus, L"  Error releasing the memory for the FAT status buffer...");
    v->pFATCacheStatus = nullptr;
    return FALSE;
}

} // namespace

// On success bFATCached is set and the buffers belong to the volume until ReleaseFATCache. A
// second call without a release is refused, because it would overwrite the pointers to the buffers
// in use.
BOOL CFATHelper::InitFATCache(FATVOLUME* v, DWORD fat, BOOL dynamic, BOOL writeBack, BOOL readOnDemand)
{
    LogTrace(L"CFATHelper::InitFATCache(dwActiveFAT = %d, bDynamic = %s, bWriteBack = %s, bReadOnDemand = %s)...", fat,
             TrueFalse(dynamic), TrueFalse(writeBack), TrueFalse(readOnDemand));
    if (v->bFATCached) {
        LogWarn(L"  Warning, the FAT is already cached!");
        return FALSE;
    }
    v->dwFATCacheSize = v->dwFATCacheHits = v->dwFATCacheMisses = 0;
    v->pFATCache = nullptr;
    v->pFATCacheSlots = nullptr;
    v->bFATCacheDynamic = 0;
    // Both halves start at zero: no sector is dirty and none is loaded.
    DWORD statusBytes = 2 * StatusHalfBytes(v);
    v->pFATCacheStatus = static_cast<BYTE*>(CountedLocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, statusBytes));
    if (!v->pFATCacheStatus) {
        LogError(L"  Failed to allocate %d bytes to cache the FAT status buffer, aborting...", statusBytes);
        return FALSE;
    }
    v->bFATCacheWriteBack = writeBack;
    BOOL result = FALSE;
    if (!dynamic) {
        ULONGLONG bytes = (ULONGLONG)CachedSectors(v) * v->dwBytesPerSector;
        v->pFATCache = static_cast<BYTE*>(CountedLocalAllocArray(LMEM_FIXED | LMEM_ZEROINIT, CachedSectors(v), v->dwBytesPerSector));
        if (v->pFATCache) {
            LogNotice(L"  Allocated %I64u bytes to cache the FAT buffer...", bytes);
            v->dwCachedFAT = fat;
            v->bFATCacheReadOnDemand = readOnDemand;
            if (readOnDemand) {
                LogNotice(L"  FAT sectors will be cached on demand");
                v->bFATCached = 1;
                result = TRUE;
            } else if (FillWholeFAT(v, fat)) {
                LogNotice(L"  FAT cached successfully");
                v->bFATCached = 1;
                // dwFATCacheSize is a byte count here, stays 0 when filling on demand, and is a
                // number of slots in dynamic mode. Code that uses it to index slots must therefore
                // run in dynamic mode only.
                v->dwFATCacheSize = (DWORD)bytes;
                result = TRUE;
            } else {
                LogNotice(L"  Failed to cache the FAT");
                Free(v->pFATCache, L"  Error releasing the memory for the FAT cache buffer...");
                Free(v->pFATCacheStatus, L"  Error releasing the memory for the FAT cache buffer...");
                v->pFATCache = nullptr;
                v->pFATCacheStatus = nullptr;
            }
        } else {
            LogNotice(L"  Failed to allocate %I64u bytes to cache the FAT buffer, will try to allocate a dynamic FAT cache...",
                      bytes);
            // Too little memory for the whole FAT is no failure yet: the dynamic branch below
            // tries a smaller buffer and reuses the status buffer already allocated.
            dynamic = TRUE;
        }
    }
    if (dynamic) {
        v->bFATCacheReadOnDemand = 0;
        result = InitDynamic(v, fat);
    }
    if (v->bFATCached && writeBack) LogNotice(L"  FAT write-back cache mode is ON");
    else LogNotice(L"  FAT write-through cache mode is ON");
    LogTrace(L"CFATHelper::InitFATCache()");
    return result;
}

// For the dynamic layout only. The reference count lies n entries after the sector number, so with
// 64 slots the count of slot 2 is entry 66. The pointer leads into the slot itself and holds until
// that slot is reused.
BYTE* CFATHelper::FindSectorInCache(FATVOLUME* v, DWORD sector)
{
    int slot = FindSlot(v->pFATCacheSlots, v->dwFATCacheSize, sector);
    if (slot < 0) {
        ++v->dwFATCacheMisses;
        return nullptr;
    }
    ++v->pFATCacheSlots[v->dwFATCacheSize + slot];
    ++v->dwFATCacheHits;
    return v->pFATCache + slot * v->dwBytesPerSector;
}

void CFATHelper::PlaceSectorInCache(FATVOLUME* v, DWORD sector, const BYTE* data)
{
    DWORD slot = 0;
    DWORD n = v->dwFATCacheSize;
    switch (ChooseSlot(v->pFATCacheSlots, n, sector, SectorPolicy(), &slot)) {
    // The sector is already in a slot; that copy is kept and data is not copied over it.
    case eSlotHit: return;
    case eSlotNone: LogError(L"  dwLessUsed and dwFree are both -1 in PlaceSectorInCache()!"); return;
    case eSlotVictim: {
        DWORD old = v->pFATCacheSlots[slot];
        // The copy below overwrites the slot, so a dirty victim is written to the device first and
        // its bit is cleared once the write succeeds.
        if (InCachedFAT(v, old) && TestBit(v, false, old - FirstCachedSector(v))) {
            if (WriteFATSector(v, old, v->pFATCache + slot * v->dwBytesPerSector)) {
                SetBit(v, false, old - FirstCachedSector(v), false);
            } else {
                LogWarn(L"  Warning, sector %d was marked as dirty but was not found in the dynamic cache!", old);
                LogWarn(L"  Warning, sector %d was not flushed!", old);
            }
        }
        break;
    }
    case eSlotFree: break;
    }
    memcpy(v->pFATCache + slot * v->dwBytesPerSector, data, v->dwBytesPerSector);
    FillSlot(v->pFATCacheSlots, n, slot, sector, SectorPolicy());
}

// On a dynamic miss the result points to the shared read sector, not to the slot just filled, and
// the next miss overwrites it. A caller that needs two sectors together has to copy the first or
// ask GetFATSectorsFromCache for a run.
BYTE* CFATHelper::GetFATSectorFromCache(FATVOLUME* v, DWORD sector)
{
    DWORD first = FirstCachedSector(v);
    if (!InCachedFAT(v, sector)) {
        ++v->dwFATCacheMisses;
        LogWarn(L"  Warning, out of range sector number (%d) to GetFATSectorFromCache (FAT is %d to %d)!!", sector, first,
                first + CachedSectors(v));
        return nullptr;
    }
    if (v->bFATCacheDynamic) {
        if (BYTE* cached = FindSectorInCache(v, sector)) return cached;
        BYTE* read = ReadSectorArea(v);
        if (!CDsk::ReadSectors(v->hDevice, sector, 1, v->dwBytesPerSector, read)) {
            LogError(L"  Failed to read FAT sector %d, aborting...", sector);
            return nullptr;
        }
        PlaceSectorInCache(v, sector, read);
        return read;
    }
    BYTE* place = v->pFATCache + (sector - first) * v->dwBytesPerSector;
    // The loaded bit matters only when filling on demand; after a complete fill it stays clear and
    // is not consulted. It is set after the read succeeds, so a failed read is tried again on the
    // next request.
    if (v->bFATCacheReadOnDemand && !TestBit(v, true, sector - first)) {
        ++v->dwFATCacheMisses;
        if (!CDsk::ReadSectors(v->hDevice, sector, 1, v->dwBytesPerSector, place)) return nullptr;
        SetBit(v, true, sector - first, true);
    } else {
        ++v->dwFATCacheHits;
    }
    return place;
}

BYTE* CFATHelper::GetFATSectorsFromCache(FATVOLUME* v, DWORD sector, DWORD count)
{
    if (!v->bFATCached) {
        LogWarn(L"  Warning, attempted to GetFATSectorFromCache but FAT is not cached!");
        return nullptr;
    }
    DWORD first = FirstCachedSector(v);
    // Both ends are tested, so a run that starts inside the covered sectors and leaves them is
    // refused as a whole.
    if (!InCachedFAT(v, sector) || !InCachedFAT(v, sector + count - 1)) {
        ++v->dwFATCacheMisses;
        LogWarn(L"  Warning, attempted to GetFATSectorFromCache using an out-of-range FAT sector number (%d, FAT is %d to %d)!",
                sector, first, first + CachedSectors(v));
        return nullptr;
    }
    if (v->bFATCacheDynamic) {
        // One sector needs no assembling, so the copy to the run area is saved.
        if (count == 1) return GetFATSectorFromCache(v, sector);
        DWORD maxRun = GetCacheSettings().m_dwMaxSeqSectorsInCache;
        if (count > maxRun) {
            LogError(L"  Error, cannot get a pointer to a buffer with more than %d sequential sectors in dynamic FAT cache mode!",
                     maxRun);
            return nullptr;
        }
        // Slots of neighbouring sectors need not be neighbours, so the run is put together in the
        // run area. It is valid until the next request for a run.
        BYTE* run = RunArea(v);
        for (DWORD i = 0; i < count; ++i) {
            BYTE* one = GetFATSectorFromCache(v, sector + i);
            if (!one) return nullptr;
            // Copied at once, because the next sector may be read into the same read sector or
            // take over this slot.
            memcpy(run + i * v->dwBytesPerSector, one, v->dwBytesPerSector);
        }
        return run;
    }
    if (!v->bFATCacheReadOnDemand) {
        ++v->dwFATCacheHits;
        return v->pFATCache + (sector - first) * v->dwBytesPerSector;
    }
    // In the whole layout neighbouring sectors lie side by side, so it is enough that each one is
    // loaded; the pointer to the first then covers the run.
    for (DWORD i = 0; i < count; ++i)
        if (!GetFATSectorFromCache(v, sector + i)) return nullptr;
    return v->pFATCache + (sector - first) * v->dwBytesPerSector;
}

// Touches neither the cache nor the dirty bits. Callers clear a sector's bit after TRUE, so a
// sector that could not be written stays marked.
BOOL CFATHelper::WriteFATSector(FATVOLUME* v, DWORD sector, const BYTE* data)
{
    if (CDsk::WritePattern(v->hDevice, sector, 1, v->dwBytesPerSector, data, 0)) return TRUE;
    LogError(L"  Failed writting sector FAT sector %d, aborting...", sector);
    return FALSE;
}

// In write-through mode there is nothing to do and the result is TRUE. Otherwise a failed write
// does not end the loop: the remaining dirty sectors are still tried, and the result is FALSE.
BOOL CFATHelper::FlushFATCache(FATVOLUME* v)
{
    if (!v->bFATCacheWriteBack) {
        LogNotice(L"  Not in write-back mode...");
        return TRUE;
    }
    Progress(0, 0, eFatFlush, 0, 0);
    BOOL result = TRUE;
    DWORD flushed = 0;
    DWORD first = FirstCachedSector(v);
    for (DWORD i = 0, n = CachedSectors(v); i < n; ++i) {
        // Called for clean sectors too, so a long scan between two writes also keeps the device
        // awake.
        CSysInfo::KeepDeviceAwake();
        if (!TestBit(v, false, i)) continue;
        const BYTE* data = nullptr;
        if (v->bFATCacheDynamic) {
            // The dirty bit is indexed by sector, not by slot, so the slot that holds the sector
            // now has to be looked up.
            int slot = FindSlot(v->pFATCacheSlots, v->dwFATCacheSize, first + i);
            if (slot < 0) {
                LogWarn(L"  Warning, tried to flush a sector (%d) that was not found in the dynamic cache buffer!", first + i);
                continue;
            }
            data = v->pFATCache + slot * v->dwBytesPerSector;
        } else {
            data = v->pFATCache + i * v->dwBytesPerSector;
        }
        if (WriteFATSector(v, first + i, data)) {
            SetBit(v, false, i, false);
            ++flushed;
        } else {
            LogWarn(L"  Warning, sector %d was not flushed!", first + i);
            result = FALSE;
        }
    }
    LogNotice(L"  %d %s flushed", flushed, flushed == 1 ? L"sector" : L"sectors");
    return result;
}

BOOL CFATHelper::ReleaseFATCache(FATVOLUME* v)
{
    if (!v->bFATCached) {
        LogWarn(L"  Warning, the FAT is not cached!");
        return FALSE;
    }
    LogNotice(L"  Releasing FAT cache buffers...");
    bool failed = false;
    if (v->pFATCache && CountedLocalFree(v->pFATCache)) {
        LogError(L"  Error releasing the memory for the FAT cache buffer...");
        failed = true;
    }
    if (v->pFATCacheStatus && CountedLocalFree(v->pFATCacheStatus)) {
        LogError(L"  Error releasing the memory for the FAT dirty buffer...");
        failed = true;
    }
    if (v->pFATCacheSlots && CountedLocalFree(v->pFATCacheSlots)) failed = true;
    if (!failed) LogNotice(L"  Buffers released successfully");
    // With 300 hits and 100 misses the ratio is 75%. The 64-bit product avoids overflow beyond
    // about 42 million hits, and a total of 0 gives 0 instead of a division by zero.
    DWORD total = v->dwFATCacheHits + v->dwFATCacheMisses;
    LogNotice(L"  FAT cache hits: %d, FAT cache misses: %d, FAT cache ratio: %d%%", v->dwFATCacheHits,
              v->dwFATCacheMisses, total ? (DWORD)((ULONGLONG)v->dwFATCacheHits * 100 / total) : 0);
    // Has to come before bFATCached is cleared, since it records that a cache existed.
    v->bFATWasCached = v->bFATCached;
    v->bFATCached = 0;
    v->pFATCache = nullptr;
    v->pFATCacheStatus = nullptr;
    v->pFATCacheSlots = nullptr;
    return TRUE;
}
