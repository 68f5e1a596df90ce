/*
 * Counts the entries of a folder walk and adds up their sizes, as stored and as rounded up to
 * clusters. CollectStats first sets the target record, the callback, the abort flag and the
 * cluster size, then passes the object itself to EnumerateFolder as the sink. The walk calls back
 * into EnumItemFATFS or EnumItemFS, and both reduce their entry to attributes, size and name for
 * Count. These members are the state of one run, so they must be set before the walk starts.
 */
#include "explorer/panels/FSStats.h"

#include "explorer/core/AppLog.h"
#include "explorer/panels/FolderEnum.h"
#include "explorer/storage/FSUtil.h"
#include "explorer/storage/FatFindData.h"
#include "explorer/storage/FatInfo.h"

#include <cstring>

namespace {

constexpr DWORD kVolumeLabel = 0x08;

const wchar_t* Flag(BOOL value)
{
    return value ? L"TRUE" : L"FALSE";
}

// Zero takes the plural too: "0 files", "1 file", "2 files".
const wchar_t* Plural(DWORD count)
{
    return count == 1 ? L"" : L"s";
}

} // namespace

CFSStats::CFSStats() : m_pStats(&m_stats)
{
    Reset(&m_stats);
}

BOOL CFSStats::CollectStats(const wchar_t* folder, const wchar_t* mask, BOOL recursive, FSSTATS* stats, BOOL reset,
                            CFSStatsCallback* callback)
{
    LogTrace(L"CFSStats::CollectStats(pchFolder = '%s', pchMask = '%s', bRecursive = %s, bResetStats = %s)...",
             folder, mask, Flag(recursive), Flag(reset));
    DWORD start = GetTickCount();
    // A caller's record is filled directly; GetStats keeps returning m_stats, which such a run
    // leaves untouched.
    m_pStats = stats ? stats : &m_stats;
    // Without a reset the counts continue from what the record holds, so several folders can be
    // summed in one record. A caller's own record must then have been cleared before the first
    // run.
    if (reset) Reset(m_pStats);
    m_pCallback = callback;
    // Cleared at each start, so a Stop from an earlier run does not end this one.
    m_bAbort = FALSE;

    // 0 means unknown: SizeOnDisk then returns the plain size, and both file totals grow alike.
    m_dwClusterSize = 0;
    CString root = CFSUtil::GetRootFolder(folder);
    int type = CFSUtil::GetVolumeType(root);
    if (type == eVolumeFAT12 || type == eVolumeFAT16 || type == eVolumeFAT32) {
        CString name = root.GetLength() > 1 ? root.Mid(1) : CString();
        FATINFO* info = CFSUtil::FindVolumeFI(name);
        if (info) {
            m_dwClusterSize = info->dwClusterSize;
            LogNotice(L"  Resource '%s' uses clusters %d bytes long...", (const wchar_t*)name, m_dwClusterSize);
        } else {
            LogWarn(L"  Not able to find resource '%s', assuming cluster size is unknown (0)...", (const wchar_t*)name);
        }
    } else {
        // Reached for each volume type other than the three FAT ones.
        LogNotice(L"  Folder '%s' is in RAM, assuming cluster size N/A (0)...", folder);
    }
    if (m_pCallback) m_pCallback->OnStatsProgress(*m_pStats);
    EnumerateFolder(folder, mask, this, recursive);
    Dump(*m_pStats);
    // Called after an aborted walk as well, so neither this call nor the result tells a complete
    // count from a stopped one.
    if (m_pCallback) m_pCallback->OnStatsDone();
    // The unsigned subtraction stays right when the tick counter wraps once. An empty folder gives
    // n = 0, which the next line must keep out of the division.
    DWORD elapsed = GetTickCount() - start, n = m_pStats->files + m_pStats->folders;
    double average = n ? (double)elapsed / n : 0.0;
    LogNotice(L"  Done in %d milliseconds, average speed = %.2f milliseconds per file/folder", elapsed, average);
    LogTrace(L"CFSStats::CollectStats()");
    return TRUE;
}

void CFSStats::Stop()
{
    LogTrace(L"CFSStats::Stop()...");
    // Only sets the flag; the walk notices it at its next entry. What was counted until then stays
    // in the record.
    m_bAbort = TRUE;
    LogTrace(L"CFSStats::Stop()");
}

void CFSStats::Reset(FSSTATS* stats)
{
    LogTrace(L"CFSStats::Reset()...");
    // Works because FSSTATS holds nothing but integers; a member with a constructor would need
    // another way.
    memset(stats, 0, sizeof *stats);
    LogTrace(L"CFSStats::Reset()");
}

void CFSStats::Dump(const FSSTATS& s)
{
    LogTrace(L"CFSStats::Dump()...");
    LogNotice(L"  %d file%s found", s.files, Plural(s.files));
    LogNotice(L"  %d folder%s found", s.folders, Plural(s.folders));
    const struct {
        const wchar_t* format;
        DWORD value;
    } lines[] = {
        {L"  Total file size accordingly to the OS: %d bytes", (DWORD)s.fileBytes},
        {L"  Total file size on disk: %d bytes", (DWORD)s.fileBytesOnDisk},
        {L"  Total folder size accordingly to the OS: %d bytes", (DWORD)s.folderBytes},
        {L"  Total folder size on disk: %d bytes", (DWORD)s.folderBytesOnDisk},
        {L"  Number of Archive files: %d", s.archiveFiles},
        {L"  Number of Archive folders: %d", s.archiveFolders},
        {L"  Number of Read-Only files: %d", s.readOnlyFiles},
        {L"  Number of Read-Only folders: %d", s.readOnlyFolders},
        {L"  Number of System files: %d", s.systemFiles},
        {L"  Number of System folders: %d", s.systemFolders},
        {L"  Number of Hidden files: %d", s.hiddenFiles},
        {L"  Number of Hidden folders: %d", s.hiddenFolders},
    };
    for (const auto& line : lines) LogNotice(line.format, line.value);
    LogTrace(L"CFSStats::Dump()");
}

ULONGLONG CFSStats::SizeOnDisk(ULONGLONG size, DWORD clusterSize)
{
    // Adding clusterSize - 1 makes the integer division round up: 5000 bytes in 4096-byte clusters
    // give 9095 / 4096 = 2 clusters, so 8192. Exactly 4096 stays 4096, and 0 stays 0.
    return clusterSize ? (size + clusterSize - 1) / clusterSize * clusterSize : size;
}

BOOL CFSStats::Count(DWORD attributes, ULONGLONG size, const wchar_t* name)
{
    FSSTATS& s = *m_pStats;
    // Pairs each attribute bit with its two counters in the current record. An entry with several
    // bits is counted once under each, so these counters need not add up to the number of entries.
    const struct {
        DWORD bit;
        DWORD* file;
        DWORD* folder;
    } counters[] = {{FILE_ATTRIBUTE_HIDDEN, &s.hiddenFiles, &s.hiddenFolders},
                    {FILE_ATTRIBUTE_SYSTEM, &s.systemFiles, &s.systemFolders},
                    {FILE_ATTRIBUTE_ARCHIVE, &s.archiveFiles, &s.archiveFolders},
                    {FILE_ATTRIBUTE_READONLY, &s.readOnlyFiles, &s.readOnlyFolders}};
    bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // These two name the folder itself and its parent; counting them would add up to two false
    // folders per folder walked. The test must come before the counters are touched.
    if (folder && (!wcscmp(name, L".") || !wcscmp(name, L".."))) return TRUE;
    for (const auto& c : counters)
        if (attributes & c.bit) ++*(folder ? c.folder : c.file);
    if (folder) {
        ++s.folders;
    } else {
        ++s.files;
        s.fileBytes += size;
        s.fileBytesOnDisk += SizeOnDisk(size, m_dwClusterSize);
    }
    if (m_pCallback) m_pCallback->OnStatsProgress(s);
    return TRUE;
}

BOOL CFSStats::EnumItemFATFS(FATFINDDATA* entry, const wchar_t*)
{
    if (m_bAbort) {
        LogNotice(L"  CFSStats::EnumItemFATFS() User abort...");
        return FALSE;
    }
    // A volume label is no file or folder: it is passed over, and TRUE lets the walk go on.
    if (entry->dwAttributes & kVolumeLabel) return TRUE;
    const CString& name = entry->strLongName.IsEmpty() ? entry->strShortName : entry->strLongName;
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 0 give 4294967296.
    return Count(entry->dwAttributes, ((ULONGLONG)entry->dwSizeHigh << 32) | entry->dwSizeLow, name);
}

BOOL CFSStats::EnumItemFS(WIN32_FIND_DATAW* entry, const wchar_t*)
{
    if (m_bAbort) {
        LogNotice(L"  CFSStats::EnumItemFS() User abort...");
        return FALSE;
    }
    return Count(entry->dwFileAttributes, ((ULONGLONG)entry->nFileSizeHigh << 32) | entry->nFileSizeLow,
                 entry->cFileName);
}
