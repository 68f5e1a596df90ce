// Small file-system wrappers over the device's file calls; paths are full device paths.
#pragma once
#include "platform/wince/DeviceFiles.h"

#include <windows.h>

// A folder search for the path finds an entry (file or folder).
BOOL FileExists(const wchar_t* path);
// Attributes readable and the directory bit set.
BOOL IsFolder(const wchar_t* path);
// Attributes unreadable, or the in-ROM bit clear.
BOOL IsNotInRom(const wchar_t* path);
// FALSE for readable read-only or system attributes; else TRUE unless the path is in ROM.
BOOL IsModifiableFile(const wchar_t* path);
// TRUE when the search pattern finds nothing, or (with filter) nothing the tree shows.
BOOL FolderHasNoVisibleEntries(const wchar_t* pattern, BOOL filter);
// Opens the file with the shell's "open" verb; TRUE when the shell accepted it. The process handle the
// shell returns is closed.
BOOL ShellOpenFile(const wchar_t* path);
// The low 32 bits of the size, -1 when the file cannot be read.
int GetFileSize32(const wchar_t* path);
BOOL GetFileSize64(const wchar_t* path, ULONGLONG* size);
BOOL MoveFileItem(const wchar_t* from, const wchar_t* to);
BOOL DeleteFileItem(const wchar_t* path);
// Removes an empty folder; while another search holds it open, tries again for up to kSharedFolderPatienceMs.
BOOL RemoveFolder(const wchar_t* path);
// Bytes available to the caller on the path's volume; 0 on failure.
ULONGLONG GetFreeDiskSpace(const wchar_t* path);
