// File attributes as the device keeps them, and the file calls that honour them: hidden and system are
// kept by Wine (in the file's "user.DOSATTRIB" extended attribute), read-only is enforced here (the tests
// run as root, whom the host lets write anything), archive can be cleared until the file is written
// again, and the files of the device image's ROM ("rom=" and "rommodule=" lines of device.cfg) carry the
// in-ROM and ROM-module attributes and are read-only.
#pragma once
#include "platform/device/DeviceAttributes.h"

#include <windows.h>
#include <string>

// Sets read-only, hidden, system, archive (and normal); the in-ROM bits cannot be set. FALSE with
// ERROR_ACCESS_DENIED for a file in ROM, ERROR_FILE_NOT_FOUND for a missing path,
// ERROR_INVALID_PARAMETER for INVALID_FILE_ATTRIBUTES or no path.
BOOL CeSetFileAttributes(const wchar_t* path, DWORD attributes);
// DeleteFile that refuses read-only and in-ROM files with ERROR_ACCESS_DENIED.
BOOL CeDeleteFile(const wchar_t* path);
// CreateDirectory that keeps to a storage card's room: a folder takes its directory entries and a cluster;
// ERROR_DISK_FULL when the card's image cannot hold it (ERROR_ALREADY_EXISTS when the path exists).
BOOL CeCreateDirectory(const wchar_t* path, LPSECURITY_ATTRIBUTES security = nullptr);
// MoveFileEx for a rename: the new name on a storage card must find room in its folder (ERROR_DISK_FULL). A
// new name that differs from the old in letter case alone renames the entry too (on a full card as well).
BOOL CeMoveFile(const wchar_t* from, const wchar_t* to, DWORD flags = 0);
// Removes an empty folder; while another search holds it open (ERROR_SHARING_VIOLATION), or it holds only
// entries this process removed that another handle still holds (ERROR_DIR_NOT_EMPTY), tries again every
// kSharedFolderRetryMs for up to kSharedFolderPatienceMs.
BOOL CeRemoveDirectory(const wchar_t* path);
constexpr DWORD kSharedFolderRetryMs = 10, kSharedFolderPatienceMs = 1000;
// TRUE when opening an existing file this way would write it: write access, or truncation on open.
bool CeOpenWrites(DWORD access, DWORD creation);
