// CFATHelper's cluster cache: reference-counted slots of whole directory clusters.
#include "explorer/core/AppLog.h"
#include "explorer/storage/CacheSlots.h"
#include "explorer/storage/CountedAlloc.h"
#include "explorer/storage/FATHelper.h"

#include <cstring>

namespace {

// Keeps directory clusters in one buffer beside a slot table, where slot i describes the bytes at
// i * ClusterBytes. InitClustCache sets up both on the volume, and PlaceClusterInCache and
// GetClusterFromCache then copy clusters in and out. All state lives in the volume, so
// InitClustCache must come first, and ReleaseClustCache must come before it is run again.
CSlotPolicy ClusterPolicy()
{
    const FATCACHESETTINGS& s = CFATHelper::GetCacheSettings();
    return {s.m_dwClusterCacheHitRefCountIncrease, s.m_dwClusterCacheRefCountNew, s.m_dwClusterCacheRefAgeDecrease,
            s.m_dwClusterCacherefMinAge};
}

DWORD ClusterBytes(const FATVOLUME* v)
{
    return v->dwSectorsPerCluster * v->dwBytesPerSector;
}

} // namespace

BOOL CFATHelper::InitClustCache(FATVOLUME* v)
{
    LogTrace(L"CFATHelper::InitClustCache()...");
    const FATCACHESETTINGS& s = GetCacheSettings();
    v->pClusterCache = nullptr;
    v->pClusterCacheSlots = nullptr;
    v->dwClusterCacheSlots = v->dwClusterCacheHits = v->dwClusterCacheMisses = 0;
    // m slots are tried first; only after a failure is m halved, and the cache is given up once m falls
    // below the minimum. Sizes are counted in 64 bits so none wraps around.
    DWORD m = s.m_dwClusterCacheInitialSize;
    BOOL result = FALSE;
    while (m > 0) {
        LogNotice(L"  Trying with a %I64u byte buffer...", (ULONGLONG)ClusterBytes(v) * m);
        BYTE* buffer = static_cast<BYTE*>(CountedLocalAllocArray(LMEM_FIXED, m, ClusterBytes(v)));
        // Two DWORDs for each slot, its key and its count. Zeroed memory makes every key
        // kFreeSlot, so the cache starts empty.
        DWORD* table = static_cast<DWORD*>(CountedLocalAllocArray(LMEM_FIXED | LMEM_ZEROINIT, 2ull * m, sizeof(DWORD)));
        if (buffer && table) {
            LogNotice(L"  Successfuly allocated cluster cache to hold %d clusters", m);
            v->pClusterCache = buffer;
            v->pClusterCacheSlots = table;
            v->dwClusterCacheSlots = m;
            result = TRUE;
            break;
        }
        // One of the two may have been allocated, so both are given back before a smaller size is
        // tried.
        CountedLocalFree(buffer);
        CountedLocalFree(table);
        m /= 2;
        // Tested after halving, so the initial size is tried even if it is below the minimum. From
        // 64 with a minimum of 10, the tries are 64, 32 and 16.
        if (m < s.m_dwClusterCacheMinSize) break;
    }
    LogTrace(L"CFATHelper::InitClustCache()");
    return result;
}

BOOL CFATHelper::GetClusterFromCache(FATVOLUME* v, DWORD cluster, BYTE* destination)
{
    // A volume without a cache counts as a miss, and the caller must read the cluster itself.
    int slot = v->dwClusterCacheSlots ? FindSlot(v->pClusterCacheSlots, v->dwClusterCacheSlots, cluster) : -1;
    if (slot < 0) {
        ++v->dwClusterCacheMisses;
        return FALSE;
    }
    // A read raises the count by one, whatever the policy's hit increase is.
    ++v->pClusterCacheSlots[v->dwClusterCacheSlots + slot];
    memcpy(destination, v->pClusterCache + slot * ClusterBytes(v), ClusterBytes(v));
    ++v->dwClusterCacheHits;
    return TRUE;
}

void CFATHelper::PlaceClusterInCache(FATVOLUME* v, DWORD cluster, const BYTE* data)
{
    DWORD slot = 0;
    switch (ChooseSlot(v->pClusterCacheSlots, v->dwClusterCacheSlots, cluster, ClusterPolicy(), &slot)) {
    // The bytes already cached stay as they are; only the count has risen.
    case eSlotHit: return;
    case eSlotNone: LogError(L"  dwLessUsed and dwFree are both -1 in PlaceClusterInCache()!"); return;
    default: break;
    }
    memcpy(v->pClusterCache + slot * ClusterBytes(v), data, ClusterBytes(v));
    FillSlot(v->pClusterCacheSlots, v->dwClusterCacheSlots, slot, cluster, ClusterPolicy());
}

BOOL CFATHelper::ReleaseClustCache(FATVOLUME* v)
{
    LogTrace(L"CFATHelper::ReleaseClustCache()...");
    if (v->dwClusterCacheSlots) {
        LogNotice(L"  Releasing cluster cache buffers...");
        CountedLocalFree(v->pClusterCache);
        CountedLocalFree(v->pClusterCacheSlots);
        v->pClusterCache = nullptr;
        v->pClusterCacheSlots = nullptr;
        v->dwClusterCacheSlots = 0;
        // Stays 0 when nothing was looked up, which the ratio below must not divide by.
        DWORD total = v->dwClusterCacheHits + v->dwClusterCacheMisses;
        LogNotice(L"  Cluster cache hits: %d, cluster cache misses: %d, cluster cache ratio: %d%%", v->dwClusterCacheHits,
                  v->dwClusterCacheMisses, total ? (DWORD)((ULONGLONG)v->dwClusterCacheHits * 100 / total) : 0);
    }
    LogTrace(L"CFATHelper::ReleaseClustCache()");
    return TRUE;
}
