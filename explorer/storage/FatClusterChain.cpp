// CFATHelper::GetStartFileCluster: the first cluster and the cluster chain of a file or folder.
#include "explorer/core/AppLog.h"
#include "explorer/core/SysInfo.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "explorer/storage/FatDirEntry.h"

#include <vector>

namespace {

// Finds where a file or folder starts on a FAT volume and, on request, lists its clusters in chain
// order. GetStartFileCluster uses the caller's volume or opens a temporary one, looks the path up,
// and passes the first cluster to WalkChain, which follows the FAT until the chain ends, breaks,
// loops or is stopped. Progress is reported along the way. Volume labels, dot entries and empty
// files count as having no chain.
bool HasChain(const FATFINDDATA& entry)
{
    if (entry.dwAttributes & kAttrVolumeLabel) return false;
    if (entry.dwAttributes & kAttrDirectory) return entry.strLongName != L"." && entry.strLongName != L"..";
    return entry.dwSizeLow != 0;
}

void WalkChain(FATVOLUME* v, DWORD first, CDWordArray* clusters)
{
    DWORD clusterSize = v->dwSectorsPerCluster * v->dwBytesPerSector;
    clusters->RemoveAll();
    if (first == 0) return;
    // The first cluster is listed before it is checked, so a chain with a bad start still yields
    // that one number. The bitmap is therefore guarded separately below.
    clusters->Add(first);
    CFATHelper::Progress(clusterSize, 0, eChainCluster, first, 0);
    // One bit per cluster number: a chain that comes back to a cluster it holds loops.
    std::vector<bool> seen((size_t)v->dwTotalClusters + 2);
    if (first < seen.size()) seen[first] = true;
    DWORD current = first;
    while (!CFATHelper::IsStopped()) {
        CSysInfo::KeepDeviceAwake();
        if (!CFATHelper::IsValidDataCluster(v, current)) {
            LogError(L"  Error, cluster %d lies outside the volume's data clusters, the chain ends here!", current);
            return;
        }
        DWORD next = 0;
        // This is also the normal end, since an end mark is not a data cluster number. The check
        // must come before next is used as an index into seen.
        if (!CFATHelper::GetFATClusterValue(v, current, &next, -1) || !CFATHelper::IsValidDataCluster(v, next)) return;
        if (seen[next]) {
            LogError(L"  Error, the cluster chain starting at cluster %d loops, aborting!", first);
            return;
        }
        seen[next] = true;
        clusters->Add(next);
        // The last argument flags a break in the run: going from 5 to 6 gives 0, from 6 to 9 gives
        // 1.
        CFATHelper::Progress(clusterSize, 0, eChainCluster, next, next != current + 1 ? 1 : 0);
        current = next;
    }
}

// The path below the volume folder ("\Storage Card\a\b" gives "\a\b").
CString VolumeRelative(const CString& path)
{
    CString root = CFSUtil::GetRootFolder(path);
    return path.Mid(root.GetLength());
}

} // namespace

// TRUE means the path was found, even without a chain; firstCluster is then 0xFFFFFFFF. When
// nothing is found it is not written. clusters may be null.
BOOL CFATHelper::GetStartFileCluster(const wchar_t* path, DWORD* firstCluster, FATVOLUME* volume, BOOL convertPath,
                                     CDWordArray* clusters)
{
    LogTrace(L"CFATHelper::GetStartFileCluster(pchFile='%s')...", path ? path : L"");
    SetStop(FALSE);
    Progress(0, 0, eChainWalkStart, 0, 0);
    if (!path) {
        LogWarn(L"  pchFile is NULL, cannot get starting file cluster, aborting...");
        Progress(0, 0, eChainWalkEnd, 0, 0);
        LogTrace(L"CFATHelper::GetStartFileCluster()");
        return FALSE;
    }
    CString full(path);
    FATVOLUME temporary;
    // A copy, because the code below changes the shared settings through a reference; they are put
    // back after the temporary volume is closed.
    FATCACHESETTINGS saved = GetCacheSettings();
    bool opened = volume != nullptr;
    if (!volume) {
        FATCACHESETTINGS& s = GetCacheSettings();
        s.m_bCacheFAT = 1;
        s.m_bFATCacheIsReadOnDemand = 1;
        s.m_bFATCacheIsWriteBack = 0;
        s.m_bFATCacheIsDynamic = 0;
        s.m_bCacheClusters = 1;
        CString folder = CFSUtil::GetRootFolder(full).Mid(1);
        FATINFO* record = CFSUtil::FindVolumeFI(folder);
        opened = record && FATInit(&temporary, record->strFolderName);
        volume = &temporary;
    }
    bool found = false, chain = false;
    if (opened) {
        CString relative = (volume == &temporary || convertPath) ? VolumeRelative(full) : full;
        FATFINDDATA entry;
        found = FindFirst(&entry, volume, relative) != FALSE;
        chain = found && HasChain(entry);
        if (chain && clusters) WalkChain(volume, entry.dwFirstCluster, clusters);
        if (chain) *firstCluster = entry.dwFirstCluster;
        FreeFindBuffer(&entry);
        // Only a volume opened here is closed; the caller's stays open.
        if (volume == &temporary) FATClose(&temporary);
    }
    GetCacheSettings() = saved;
    if (found && chain) LogNotice(L"  '%s' starts at cluster %d", path, *firstCluster);
    else if (found) {
        *firstCluster = 0xFFFFFFFF;
        LogNotice(L"  '%s' does not have a cluster chain", path);
    } else {
        LogNotice(L"  Could not find '%s', cannot get starting cluster...", path);
    }
    Progress(0, 0, eChainWalkEnd, 0, 0);
    LogTrace(L"CFATHelper::GetStartFileCluster()");
    return found;
}
