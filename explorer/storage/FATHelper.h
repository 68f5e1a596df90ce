// CFATHelper: reads FAT12/16/32 volumes directly from their raw devices: opening and checking a volume,
// FAT values through the FAT-sector cache, clusters through the cluster cache, directory searches and
// cluster chains.
#pragma once
#include "explorer/storage/DskInfo.h"
#include "explorer/storage/FATProgressSink.h"
#include "explorer/storage/FatFindData.h"
#include "explorer/storage/FSEnumSink.h"
#include "platform/classlib/CArray.h"

// The cache settings, copied from the global settings when the reader starts.
struct FATCACHESETTINGS {
    DWORD m_bCacheFAT;
    DWORD m_bFATCacheIsDynamic;
    DWORD m_bFATCacheIsWriteBack;
    DWORD m_bFATCacheIsReadOnDemand;
    DWORD m_dwFATCacheInitialSize;
    DWORD m_dwFATCacheMinSize;
    DWORD m_dwFATCacheHitRefCountIncrease;
    DWORD m_dwFATCacheRefCountNew;
    DWORD m_dwFATCacheRefAgeDecrease;
    DWORD m_dwFATCacheRefMinAge;
    DWORD m_dwMaxSeqSectorsInCache;
    DWORD m_bCacheClusters;
    DWORD m_dwClusterCacheInitialSize;
    DWORD m_dwClusterCacheMinSize;
    DWORD m_dwClusterCacheHitRefCountIncrease;
    DWORD m_dwClusterCacheRefCountNew;
    DWORD m_dwClusterCacheRefAgeDecrease;
    DWORD m_dwClusterCacherefMinAge;
};

class CFATHelper {
public:
    // Settings, progress sink and stop flag.
    static BOOL Initialize();
    static BOOL Finalize();
    static BOOL Reset();
    static void DumpSettings();
    static FATCACHESETTINGS& GetCacheSettings();
    static void SetProgressSink(CFATProgressSink* sink);
    static void SetStop(BOOL stop);
    static BOOL IsStopped();
    static void Progress(DWORD a, DWORD b, DWORD code, DWORD c, DWORD d);

    // Opening and closing a volume; name is a raw device name (DSK1:) or a volume folder name.
    static BOOL FATInit(FATVOLUME* volume, const wchar_t* name);
    static BOOL FATClose(FATVOLUME* volume);
    static BOOL OpenBPB(FATVOLUME* volume, HANDLE device, const DSKINFO* record);
    // Absolute sector of the boot sector, or all ones.
    static DWORD GetBootSectorNumber(FATVOLUME* volume, HANDLE device, const DSKINFO* record);
    // Checks and decodes one sector of bytesPerSector (at least 512) bytes.
    static BOOL ParseBPB(FATVOLUME* volume, const BYTE* sector);
    static void DumpHex(const BYTE* bytes, DWORD count);

    // FAT access and cluster tests.
    static BOOL GetFATClusterValue(FATVOLUME* volume, DWORD cluster, DWORD* value, int fat);
    static BOOL GetFATEntry(FATVOLUME* volume, DWORD cluster, DWORD fat, DWORD* sector, DWORD* offset);
    static DWORD GetFirstSectorOfCluster(FATVOLUME* volume, DWORD cluster);
    static BOOL IsEndOfChain(FATVOLUME* volume, DWORD value);
    static BOOL IsBadCluster(FATVOLUME* volume, DWORD value);
    static BOOL IsReservedCluster(FATVOLUME* volume, DWORD value);
    static BOOL IsValidDataCluster(FATVOLUME* volume, DWORD value);
    // One cluster into buffer (sectors per cluster x bytes per sector), through the cluster cache.
    static BOOL ReadCluster(FATVOLUME* volume, DWORD cluster, BYTE* buffer);
    // Empties the read-ahead window of ReadCluster, so later reads come from the card again.
    static void ForgetReadAhead(FATVOLUME* volume);

    // Caches.
    static BOOL InitCaches(FATVOLUME* volume);
    static void InvalidateCache(FATVOLUME* volume);
    static BOOL InitFATCache(FATVOLUME* volume, DWORD fat, BOOL dynamic, BOOL writeBack, BOOL readOnDemand);
    static BYTE* GetFATSectorsFromCache(FATVOLUME* volume, DWORD sector, DWORD count);
    static BYTE* GetFATSectorFromCache(FATVOLUME* volume, DWORD sector);
    static BYTE* FindSectorInCache(FATVOLUME* volume, DWORD sector);
    static void PlaceSectorInCache(FATVOLUME* volume, DWORD sector, const BYTE* data);
    static BOOL FlushFATCache(FATVOLUME* volume);
    static BOOL WriteFATSector(FATVOLUME* volume, DWORD sector, const BYTE* data);
    static BOOL ReleaseFATCache(FATVOLUME* volume);
    static BOOL InitClustCache(FATVOLUME* volume);
    static BOOL GetClusterFromCache(FATVOLUME* volume, DWORD cluster, BYTE* destination);
    static void PlaceClusterInCache(FATVOLUME* volume, DWORD cluster, const BYTE* data);
    static BOOL ReleaseClustCache(FATVOLUME* volume);

    // Directory search; paths are volume-relative ("\DCIM\*").
    static BOOL FindFirst(FATFINDDATA* search, FATVOLUME* volume, const wchar_t* path);
    // The same search in the folder that starts at firstCluster (0: the FAT12/16 root area), without
    // resolving a path.
    static BOOL FindFirstInFolder(FATFINDDATA* search, FATVOLUME* volume, DWORD firstCluster, const wchar_t* mask);
    static BOOL FindNext(FATFINDDATA* search);
    static void FreeFindBuffer(FATFINDDATA* search);
    static void ParseShortEntry(FATFINDDATA* search, const BYTE* entry);
    static void ParseLongEntry(FATFINDDATA* search, const BYTE* entry);
    static BYTE GetNameChecksum(const BYTE* name);
    static CString FormatBytes(const BYTE* bytes, DWORD count, BOOL withCharacters);
    static void DumpShortEntry(const FATFINDDATA* search, const BYTE* entry);
    static void DumpLongEntry(const FATFINDDATA* search, const BYTE* entry);

    // Walks a volume-relative folder for the sink; FALSE only when the sink is NULL.
    static BOOL EnumFATFS(FATVOLUME* volume, const wchar_t* folder, const wchar_t* mask, CFSEnumSink* sink,
                          BOOL recursive);
    // First cluster (-1 when the entry has no chain) and, with an array, the whole chain of a file or folder.
    static BOOL GetStartFileCluster(const wchar_t* path, DWORD* firstCluster, FATVOLUME* volume, BOOL convertPath,
                                    CDWordArray* clusters);
};
