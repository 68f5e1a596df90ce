// Folder statistics: files and folders below a folder counted, their sizes added up as the file system
// reports them and as they occupy the card (rounded up to whole clusters), and the archive, read-only,
// system and hidden items counted. A callback sees the totals grow; Stop ends a long count from outside.
#pragma once
#include "explorer/storage/FSEnumSink.h"

struct FSSTATS {
    DWORD files;
    DWORD folders;
    ULONGLONG fileBytes;
    ULONGLONG fileBytesOnDisk;
    ULONGLONG folderBytes;        // kept at 0
    ULONGLONG folderBytesOnDisk;  // kept at 0
    DWORD archiveFiles, archiveFolders;
    DWORD readOnlyFiles, readOnlyFolders;
    DWORD systemFiles, systemFolders;
    DWORD hiddenFiles, hiddenFolders;
};
static_assert(sizeof(FSSTATS) == 18 * 4, "eighteen 32-bit words");

class CFSStatsCallback {
public:
    virtual ~CFSStatsCallback() = default;
    // Once before the walk and after every counted entry.
    virtual void OnStatsProgress(const FSSTATS& stats) = 0;
    // Once after the walk.
    virtual void OnStatsDone() = 0;
};

class CFSStats : public CFSEnumSink {
public:
    CFSStats();

    // Always TRUE. stats NULL: the object's own record.
    BOOL CollectStats(const wchar_t* folder, const wchar_t* mask, BOOL recursive, FSSTATS* stats, BOOL reset,
                      CFSStatsCallback* callback);
    void Stop();
    static void Reset(FSSTATS* stats);
    static void Dump(const FSSTATS& stats);
    // The size rounded up to whole clusters; the size itself for a cluster size of 0.
    static ULONGLONG SizeOnDisk(ULONGLONG size, DWORD clusterSize);

    BOOL EnumItemFATFS(FATFINDDATA* entry, const wchar_t* folder) override;
    BOOL EnumItemFS(WIN32_FIND_DATAW* entry, const wchar_t* folder) override;

    const FSSTATS& GetStats() const { return m_stats; }

private:
    BOOL Count(DWORD attributes, ULONGLONG size, const wchar_t* name);

    FSSTATS m_stats;
    volatile BOOL m_bAbort = FALSE;
    FSSTATS* m_pStats;
    DWORD m_dwClusterSize = 0;
    CFSStatsCallback* m_pCallback = nullptr;
};
