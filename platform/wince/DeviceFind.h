// Folder searches as on the device: no "." and "..", storage-card folders marked at the root.
#pragma once
#include <windows.h>

// Device file attributes that desktop Windows does not have.
enum : DWORD {
    CE_FILE_ATTRIBUTE_INROM = 0x40,
    CE_FILE_ATTRIBUTE_ROMMODULE = 0x2000,
    CE_FILE_ATTRIBUTE_STORAGE_CARD = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY,
};

// FindFirstFile that skips "." and ".." and gives card folders at the root the attributes 0x110.
HANDLE CeFindFirstFile(const wchar_t* pattern, WIN32_FIND_DATAW* data);
BOOL CeFindNextFile(HANDLE search, WIN32_FIND_DATAW* data);
BOOL CeFindClose(HANDLE search);

// GetFileAttributes that reports card folders with 0x110.
DWORD CeGetFileAttributes(const wchar_t* path);
