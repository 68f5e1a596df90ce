// CFATHelper's directory search: resolving a volume-relative path and finding the entries of a mask.
#include "explorer/core/AppLog.h"
#include "explorer/storage/CountedAlloc.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "explorer/storage/FatDirEntry.h"
#include "platform/device/DevicePaths.h"

namespace {

// Finds the entries of a FAT folder that match a mask, reading the folder one buffer at a time.
// The state of a search lives in FATFINDDATA: FindFirst descends from the root folder by folder,
// FindFirstInFolder starts at a known first cluster, and both end in FindNext, which later calls
// resume. A buffer is one sector in the fixed FAT12/16 root and one cluster elsewhere, and
// dwPosition counts sectors or clusters to match. The search owns pBuffer until FreeFindBuffer or
// the destructor releases it; without a buffer FindNext returns FALSE.
DWORD BufferBytes(const FATFINDDATA* s)
{
    return s->bFixedRoot ? s->pVolume->dwBytesPerSector : s->pVolume->dwSectorsPerCluster * s->pVolume->dwBytesPerSector;
}

// dwFolderStart and dwPosition are sector numbers when bFixedRoot is set and cluster numbers
// otherwise. The FAT32 root cluster is entered in visitedClusters at once, so that Advance notices
// a chain leading back to it.
void StartAtRoot(FATFINDDATA* s)
{
    FATVOLUME* v = s->pVolume;
    s->bFixedRoot = v->bFATType != eFat32;
    s->dwFolderStart = s->bFixedRoot ? v->dwFirstRootDirSector : v->dwRootCluster;
    s->dwPosition = s->dwFolderStart;
    s->dwEntryIndex = 0;
    s->bEnded = 0;
    s->visitedClusters.clear();
    if (!s->bFixedRoot) s->visitedClusters.insert(s->dwFolderStart);
}

// Runs before a scan and after a short entry that did not match, so that the name parts gathered
// for one entry are not taken for the next one's.
void ForgetLongName(FATFINDDATA* s)
{
    s->bLongNamePresent = 0;
    s->bLongNameOrder = 0;
    s->bLongNameParts = 0;
    s->bLongNameRefused = 0;
    s->nLongNameStart = kMaxLongNameChars;
    s->strLongName.Empty();
}

bool LoadBuffer(FATFINDDATA* s)
{
    FATVOLUME* v = s->pVolume;
    if (s->bFixedRoot) {
        if (CDsk::ReadSectors(v->hDevice, s->dwPosition, 1, v->dwBytesPerSector, s->pBuffer)) return true;
        LogError(L"  Could not read sector %d", s->dwPosition);
        return false;
    }
    if (CFATHelper::ReadCluster(v, s->dwPosition, s->pBuffer)) return true;
    LogError(L"  Could not read cluster %d", s->dwPosition);
    return false;
}

// Moves to the next sector of the root area or the next cluster of the chain; false at the end.
bool Advance(FATFINDDATA* s)
{
    FATVOLUME* v = s->pVolume;
    // Index 0 makes FindNext load the buffer for the new position.
    s->dwEntryIndex = 0;
    if (s->bFixedRoot) return ++s->dwPosition < v->dwFirstRootDirSector + v->dwRootDirSectors;
    DWORD next = 0;
    if (!CFATHelper::GetFATClusterValue(v, s->dwPosition, &next, -1)) {
        LogError(L"  Could not get the next cluster of %d", s->dwPosition);
        return false;
    }
    if (!CFATHelper::IsValidDataCluster(v, next)) return false;
    // A chain that comes back to a cluster already read would repeat the folder's entries for ever.
    if (!s->visitedClusters.insert(next).second) {
        LogError(L"  Error, the cluster chain of the folder starting at cluster %d loops, aborting!", s->dwFolderStart);
        return false;
    }
    s->dwPosition = next;
    return true;
}

// Moves the search into the folder of the entry just found.
bool EnterFolder(FATFINDDATA* s)
{
    FATVOLUME* v = s->pVolume;
    DWORD cluster = s->dwFirstCluster;
    // A ".." entry that leads to the FAT12/16 root stores cluster 0, which is no data cluster, so
    // the root area is searched instead.
    if (cluster == 0 && v->bFATType != eFat32) {
        StartAtRoot(s);
        return true;
    }
    if (!CFATHelper::IsValidDataCluster(v, cluster)) {
        LogError(L"  Error reading cluster %d, aborting!", cluster);
        return false;
    }
    s->bFixedRoot = 0;
    s->dwFolderStart = s->dwPosition = cluster;
    s->dwEntryIndex = 0;
    s->bEnded = 0;
    s->visitedClusters.clear();
    s->visitedClusters.insert(cluster);
    return true;
}

// A match that is no folder, or whose name differs, is passed over and the scan goes on.
bool FindFolder(FATFINDDATA* s, const CString& name)
{
    s->strMask = name;
    while (CFATHelper::FindNext(s))
        if ((s->dwAttributes & kAttrDirectory) && CeSameDevicePath(s->strLongName, name)) return EnterFolder(s);
    return false;
}

// A new search of volume with its one-cluster buffer.
bool StartSearch(FATFINDDATA* s, FATVOLUME* v)
{
    CFATHelper::FreeFindBuffer(s);
    s->pVolume = v;
    StartAtRoot(s);
    // A whole cluster is allocated even for the fixed root, which is read by sectors, because
    // EnterFolder may move the same search into a folder read by clusters.
    DWORD bytes = v->dwSectorsPerCluster * v->dwBytesPerSector;
    s->pBuffer = static_cast<BYTE*>(CountedLocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, bytes));
    if (s->pBuffer) return true;
    LogError(L"  Failed to allocate %d bytes to hold a single cluster, aborting...", bytes);
    return false;
}

// The first match of the mask in the folder the search stands in; the buffer is released when there is none.
BOOL FindFirstMatch(FATFINDDATA* s, const CString& mask)
{
    s->strMask = mask;
    if (CFATHelper::FindNext(s)) return TRUE;
    CFATHelper::FreeFindBuffer(s);
    return FALSE;
}

} // namespace

FATFINDDATA::~FATFINDDATA()
{
    CFATHelper::FreeFindBuffer(this);
}

void CFATHelper::FreeFindBuffer(FATFINDDATA* s)
{
    if (s->pBuffer) CountedLocalFree(s->pBuffer);
    s->pBuffer = nullptr;
}

BOOL CFATHelper::FindFirst(FATFINDDATA* s, FATVOLUME* v, const wchar_t* path)
{
    CString full(path);
    if (full.GetLength() < 2 || full[0] != L'\\') {
        LogWarn(L"  Invalid file specification '%s'", (const wchar_t*)full);
        return FALSE;
    }
    // A search by path starts a new listing: what the card holds now is read.
    ForgetReadAhead(v);
    if (!StartSearch(s, v)) return FALSE;
    // For "\Docs\a.txt" the first slash found is at 5, so "Docs" is entered, start becomes 6 and
    // "a.txt" is the mask. For "\Docs\" start ends at 6, the length of the path, and the search
    // fails for want of a mask.
    int start = 1;
    for (int slash = full.Find(L'\\', start); slash >= 0; slash = full.Find(L'\\', start)) {
        if (!FindFolder(s, full.Mid(start, slash - start))) {
            FreeFindBuffer(s);
            return FALSE;
        }
        start = slash + 1;
    }
    if (start >= full.GetLength()) {
        LogError(L"  Error nFileNamePos is %d, lenght of strFullPath is %d aborting!", start, full.GetLength());
        FreeFindBuffer(s);
        return FALSE;
    }
    return FindFirstMatch(s, full.Mid(start));
}

BOOL CFATHelper::FindFirstInFolder(FATFINDDATA* s, FATVOLUME* v, DWORD firstCluster, const wchar_t* mask)
{
    if (!StartSearch(s, v)) return FALSE;
    // EnterFolder takes its target from dwFirstCluster, as if an entry had just been found.
    s->dwFirstCluster = firstCluster;
    if (!EnterFolder(s)) {
        FreeFindBuffer(s);
        return FALSE;
    }
    return FindFirstMatch(s, mask);
}

BOOL CFATHelper::FindNext(FATFINDDATA* s)
{
    if (!s->pBuffer || s->bEnded) return FALSE;
    ForgetLongName(s);
    for (;;) {
        DWORD perBuffer = BufferBytes(s) / kDirEntrySize;
        // The order matters: Advance resets the index to 0, which then triggers LoadBuffer. An
        // index between the two limits means that the buffer is still loaded from the previous
        // call and the scan goes on inside it.
        if ((s->dwEntryIndex >= perBuffer && !Advance(s)) || (s->dwEntryIndex == 0 && !LoadBuffer(s))) {
            s->bEnded = 1;
            return FALSE;
        }
        for (DWORD i = s->dwEntryIndex; i < perBuffer; ++i) {
            const BYTE* entry = s->pBuffer + i * kDirEntrySize;
            // Stored before the entry is examined, so that after a match the next call resumes at
            // the following entry.
            s->dwEntryIndex = i + 1;
            if (entry[0] == kDirEndMarker) {
                s->bEnded = 1;
                return FALSE;
            }
            if (entry[0] == kDirDeletedMarker) continue;
            if ((entry[kDirAttr] & kAttrLongNameMask) == kAttrLongNameMask) {
                ParseLongEntry(s, entry);
                continue;
            }
            ParseShortEntry(s, entry);
            if (CFSUtil::MatchWildcard(s->strLongName, s->strMask)) {
                s->dwMatchIndex = i;
                s->dwMatchPosition = s->dwPosition;
                return TRUE;
            }
            ForgetLongName(s);
        }
        s->dwEntryIndex = perBuffer;
    }
}
