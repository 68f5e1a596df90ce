// Edit permissions of one item.
#include "explorer/panels/EditPermissions.h"

#include "explorer/core/ClipboardStore.h"
#include "explorer/storage/FSUtil.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

#include <cwchar>

// Judges which edit commands an item allows from its place on the device, and for cutting and
// deleting also from its attributes, and leaves the answers as flags in the clipboard store.
BOOL CanCopyItem(const wchar_t* path)
{
    return !CeSameDevicePath(path, L"\\") && !CeSameDevicePath(path, L"\\Windows");
}

BOOL CanModifyItem(const wchar_t* path)
{
    DWORD attributes = CeGetFileAttributes(path);
    // An item whose attributes cannot be read passes this test and is judged by its path alone.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)))
        return FALSE;
    for (const wchar_t* fixed : {L"\\", L"\\Windows", L"\\Program Files"})
        if (CeSameDevicePath(path, fixed)) return FALSE;
    // A volume root is its own first path component.
    if (CeSameDevicePath(CFSUtil::GetRootFolder(path), path) && CFSUtil::IsOnStorageVolume(path)) return FALSE;
    return TRUE;
}

void UpdateEditPermissionsForPath(const wchar_t* path)
{
    CClipboardStore* store = GetClipboardStore();
    if (!store) return;
    store->m_bCanCopy = CanCopyItem(path);
    // Cut and delete share one answer, so they cannot disagree.
    store->m_bCanCut = store->m_bCanDelete = CanModifyItem(path);
}
