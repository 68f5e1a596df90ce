// FATVOLUME: one FAT12/16/32 volume opened on its raw device, with its FAT-sector and cluster caches.
#pragma once
#include "platform/classlib/CString.h"

#include <vector>

enum FatType : BYTE {
    eFatUnknown = 0,
    eFat12 = 1,
    eFat16 = 2,
    eFat32 = 3,
};

// Created zero-filled by its owner; open between CFATHelper::FATInit and CFATHelper::FATClose.
struct FATVOLUME {
    HANDLE hDevice = nullptr;
    DWORD dwBytesPerSector = 0;
    DWORD dwSectorsPerCluster = 0;
    DWORD dwReservedSectors = 0;
    DWORD dwNumberOfFATs = 0;
    DWORD dwRootEntries = 0;
    DWORD dwTotalSectors = 0;
    DWORD dwSectorsPerTrack = 0;
    DWORD dwHeads = 0;
    DWORD dwHiddenSectors = 0;
    DWORD dwMedia = 0;
    DWORD dwSectorsPerFAT = 0;
    int nActiveFAT = 0;  // -1: mirrored
    BYTE bVersionMajor = 0;
    BYTE bVersionMinor = 0;
    DWORD dwRootCluster = 0;
    DWORD dwRootDirSectors = 0;
    DWORD dwFSInfoSector = 0;
    CString strVolumeLabel;
    DWORD dwVolumeSerial = 0;
    DWORD dwDataSectors = 0;
    DWORD dwTotalClusters = 0;
    BYTE bFATType = eFatUnknown;
    DWORD dwFirstDataSector = 0;
    DWORD dwFirstFATSector = 0;
    DWORD dwBootSector = 0;
    DWORD dwFirstRootDirSector = 0;
    int bCleanShutdown = 0;
    int bNoIOError = 0;
    CString strOEMName;
    CString strFileSystemType;
    int bCompressed = 0;
    DWORD dwExtFlags = 0;

    // FAT-sector cache
    int bFATCached = 0;
    int bFATWasCached = 0;
    int bFATCacheDynamic = 0;
    DWORD dwCachedFAT = 0;
    int bFATCacheWriteBack = 0;
    int bFATCacheReadOnDemand = 0;
    BYTE* pFATCache = nullptr;
    DWORD* pFATCacheSlots = nullptr;  // n sector numbers (0 = free), then n reference counts
    BYTE* pFATCacheStatus = nullptr;  // dirty bits, then loaded bits, one per FAT sector
    DWORD dwFATCacheSize = 0;
    DWORD dwFATCacheHits = 0;
    DWORD dwFATCacheMisses = 0;
    // Cluster cache
    BYTE* pClusterCache = nullptr;
    DWORD* pClusterCacheSlots = nullptr;  // m cluster numbers (0 = free), then m counts
    DWORD dwClusterCacheSlots = 0;
    DWORD dwClusterCacheHits = 0;
    DWORD dwClusterCacheMisses = 0;
    // Read-ahead window: sectors following a folder cluster read in the same request, so the next clusters of
    // a folder (usually close behind it) need no request of their own
    std::vector<BYTE> readAhead;
    DWORD dwReadAheadStart = 0;
    DWORD dwReadAheadSectors = 0;  // 0: empty

    int bInitialized = 0;
};
