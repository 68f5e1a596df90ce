// FATFINDDATA: one raw FAT directory search and the entry it last found.
#pragma once
#include "explorer/storage/FatDirEntry.h"
#include "explorer/storage/FatVolume.h"

#include <unordered_set>

struct FATFINDDATA {
    FATVOLUME* pVolume = nullptr;
    DWORD dwFolderStart = 0;  // first cluster, or first sector of the FAT12/16 root area
    DWORD dwPosition = 0;     // current cluster, or current sector of the root area
    DWORD dwEntryIndex = 0;   // next 32-byte entry in the buffer
    BYTE* pBuffer = nullptr;  // one cluster
    CString strShortName;
    CString strLongName;
    DWORD dwAttributes = 0;
    DWORD dwFirstCluster = 0;
    int bFixedRoot = 0;
    CString strMask;
    DWORD dwMatchIndex = 0;
    DWORD dwMatchPosition = 0;
    FILETIME ftCreated = {};
    FILETIME ftAccessed = {};
    FILETIME ftWritten = {};
    DWORD dwSizeHigh = 0;
    DWORD dwSizeLow = 0;
    int bLongNamePresent = 0;
    BYTE bStoredChecksum = 0;
    BYTE bLongNameOrder = 0;
    BYTE bLongNameParts = 0;   // long-name entries gathered into the name
    int bLongNameRefused = 0;  // 1 when the long name ran past its bounds; the 8.3 name is used
    // The long name being gathered, filled from the end as its entries come last part first.
    wchar_t longNameChars[kMaxLongNameChars] = {};
    int nLongNameStart = kMaxLongNameChars;
    std::unordered_set<DWORD> visitedClusters;  // clusters of the folder's chain read so far; a repeat is a loop
    int bEnded = 0;                              // 1 once FindNext has returned FALSE for this folder

    FATFINDDATA() = default;
    FATFINDDATA(const FATFINDDATA&) = delete;
    FATFINDDATA& operator=(const FATFINDDATA&) = delete;
    ~FATFINDDATA();
};
