// CFATHelper::EnumFATFS: walks a volume-relative folder of an open volume for a sink.
#include "explorer/core/AppLog.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FatDirEntry.h"

#include <unordered_set>
#include <vector>

namespace {

// A device path of MAX_PATH characters holds at most 128 folder levels.
constexpr size_t kMaxFolderDepth = 128;

struct WalkState {
    FATVOLUME* volume;
    const wchar_t* mask;
    CFSEnumSink* sink;
    BOOL recursive;
    size_t depth;                       // folders being walked
    std::vector<DWORD> enclosing;       // first clusters of the folders being walked (0: the FAT12/16 root)
    std::unordered_set<DWORD> walked;  // first clusters of every folder entered so far
};

CString WithBackslash(const CString& folder)
{
    return !folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\' ? folder : folder + L"\\";
}

bool IsDotName(const CString& name)
{
    return name == L"." || name == L"..";
}

// Whether the folder of the entry just found may be entered: each folder once per walk, none that encloses
// the walk's position, none deeper than a path can reach.
bool MayEnter(WalkState& w, const FATFINDDATA& entry)
{
    DWORD cluster = entry.dwFirstCluster;
    const wchar_t* name = entry.strLongName;
    for (DWORD f : w.enclosing) {
        if (f != cluster) continue;
        LogError(L"  Error, folder '%s' points back to an enclosing folder (cluster %d), skipping!", name, cluster);
        return false;
    }
    if (w.depth > kMaxFolderDepth) {
        LogError(L"  Error, folder '%s' lies more than %d levels deep, skipping!", name, (int)kMaxFolderDepth);
        return false;
    }
    if (!w.walked.insert(cluster).second) {
        LogError(L"  Error, folder '%s' (cluster %d) was walked already, skipping!", name, cluster);
        return false;
    }
    return true;
}

// Hands the entries of a started search to the sink, entering sub-folders by their first cluster; false when
// the sink stopped the walk.
bool Walk(WalkState& w, FATFINDDATA& search, const CString& folder)
{
    CString base = WithBackslash(folder);
    DWORD start = search.bFixedRoot ? 0 : search.dwFolderStart;
    w.enclosing.push_back(start);
    w.walked.insert(start);
    ++w.depth;
    bool go = true;
    do {
        if (!w.sink->EnumItemFATFS(&search, folder)) {
            LogNotice(L"  pEnumFATFS returned FALSE, exiting...");
            go = false;
            break;
        }
        if (!w.recursive || !(search.dwAttributes & kAttrDirectory) || IsDotName(search.strLongName)) continue;
        if (!MayEnter(w, search)) continue;
        FATFINDDATA sub;
        if (!CFATHelper::FindFirstInFolder(&sub, w.volume, search.dwFirstCluster, w.mask)) continue;
        if (!Walk(w, sub, base + search.strLongName)) {
            go = false;
            break;
        }
    } while (CFATHelper::FindNext(&search));
    w.enclosing.pop_back();
    --w.depth;
    return go;
}

} // namespace

BOOL CFATHelper::EnumFATFS(FATVOLUME* volume, const wchar_t* folder, const wchar_t* mask, CFSEnumSink* sink,
                           BOOL recursive)
{
    if (!sink) {
        LogWarn(L"  pEnumFATFS is NULL, exiting...");
        return FALSE;
    }
    WalkState w{volume, mask, sink, recursive, 0, {}, {}};
    if (volume->bFATType == eFat32) w.enclosing.push_back(volume->dwRootCluster);
    FATFINDDATA search;
    if (FindFirst(&search, volume, WithBackslash(folder) + mask)) Walk(w, search, folder);
    return TRUE;
}
