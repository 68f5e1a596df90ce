// CFATHelper::EnumFATFS: walks a volume-relative folder of an open volume for a sink.
#include "explorer/core/AppLog.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FatDirEntry.h"

#include <vector>

namespace {

bool IsDotName(const CString& name)
{
    return name == L"." || name == L"..";
}

// false when the sink stopped the walk. folders holds the first clusters of the folders being walked,
// so a folder that points back to one of them is not entered again.
bool Walk(FATVOLUME* v, const CString& folder, const wchar_t* mask, CFSEnumSink* sink, BOOL recursive,
          std::vector<DWORD>& folders)
{
    CString base = folder;
    if (base.IsEmpty() || base[base.GetLength() - 1] != L'\\') base += L"\\";
    FATFINDDATA search;
    if (!CFATHelper::FindFirst(&search, v, base + mask)) return true;
    folders.push_back(search.bFixedRoot ? 0 : search.dwFolderStart);
    bool go = true;
    do {
        if (!sink->EnumItemFATFS(&search, folder)) {
            LogNotice(L"  pEnumFATFS returned FALSE, exiting...");
            go = false;
            break;
        }
        if (!recursive || !(search.dwAttributes & kAttrDirectory) || IsDotName(search.strLongName)) continue;
        DWORD cluster = search.dwFirstCluster;
        bool enclosing = false;
        for (DWORD f : folders) enclosing = enclosing || f == cluster;
        if (enclosing) {
            LogError(L"  Error, folder '%s' points back to an enclosing folder (cluster %d), skipping!",
                     (const wchar_t*)search.strLongName, cluster);
            continue;
        }
        if (!Walk(v, base + search.strLongName, mask, sink, recursive, folders)) {
            go = false;
            break;
        }
    } while (CFATHelper::FindNext(&search));
    folders.pop_back();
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
    std::vector<DWORD> folders;
    if (volume->bFATType == eFat32) folders.push_back(volume->dwRootCluster);
    Walk(volume, folder, mask, sink, recursive, folders);
    return TRUE;
}
