// Whether a selected item may be copied, cut or deleted; the clipboard store keeps the three flags.
#pragma once
#include <windows.h>

// FALSE for "\" and "\Windows" (any case).
BOOL CanCopyItem(const wchar_t* path);
// FALSE for read-only or system items, for "\", "\Windows" and "\Program Files" (any case) and for the
// root folder of a mounted storage volume.
BOOL CanModifyItem(const wchar_t* path);
// Copy flag from CanCopyItem, cut and delete flags from CanModifyItem; nothing without a clipboard store.
void UpdateEditPermissionsForPath(const wchar_t* path);
