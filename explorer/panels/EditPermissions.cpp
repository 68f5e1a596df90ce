// Edit permissions of one item.
#include "explorer/panels/EditPermissions.h"

#include "explorer/core/ClipboardStore.h"
#include "explorer/storage/FSUtil.h"
#include "platform/wince/DeviceFind.h"

#include <cwchar>

BOOL CanCopyItem(const wchar_t* path)
{
    return _wcsicmp(path, L"\\") != 0 && _wcsicmp(path, L"\\Windows") != 0;
}

BOOL CanModifyItem(const wchar_t* path)
{
    DWORD attributes = CeGetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)))
        return FALSE;
    for (const wchar_t* fixed : {L"\\", L"\\Windows", L"\\Program Files"})
        if (_wcsicmp(path, fixed) == 0) return FALSE;
    // A volume root is its own first path component.
    if (CFSUtil::GetRootFolder(path).CompareNoCase(path) == 0 && CFSUtil::IsOnStorageVolume(path)) return FALSE;
    return TRUE;
}

void UpdateEditPermissionsForPath(const wchar_t* path)
{
    CClipboardStore* store = GetClipboardStore();
    if (!store) return;
    store->m_bCanCopy = CanCopyItem(path);
    store->m_bCanCut = store->m_bCanDelete = CanModifyItem(path);
}
