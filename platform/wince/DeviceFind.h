// Folder searches as on the device: no "." and "..", patterns matched against long names only (Wine also
// matches the generated short names: "*.htm" would find "index.html"), storage-card folders marked at the
// root, and each entry with its device attributes (platform/device/DeviceAttributes.h).
#pragma once
#include "platform/device/DeviceAttributes.h"

#include <windows.h>

// Device file attributes that desktop Windows does not have.
enum : DWORD {
    CE_FILE_ATTRIBUTE_INROM = 0x40,
    CE_FILE_ATTRIBUTE_ROMMODULE = 0x2000,
    CE_FILE_ATTRIBUTE_STORAGE_CARD = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY,
};

// A link another program made to a folder or a file: Wine acts on what it points to, whatever the call (a
// removal, a rename, attributes, a write). The device holds no links, so this layer shows a link as an item of
// its own and acts on none: the calls that write, change, move or remove an entry refuse a link with
// ERROR_DEVICE_LINK, and no walk enters one, so no command reaches past a link out of the folder it chose.
// Wine lists a folder link with FILE_ATTRIBUTE_REPARSE_POINT (0x410); a link to a file it lists as the file
// itself, so CeEntryAttributes tells it by what it opens, and CeGetFileAttributes and every call that acts on
// an entry by name give it FILE_ATTRIBUTE_REPARSE_POINT too (a folder search does not: it lists such a link as
// a file).
constexpr DWORD ERROR_DEVICE_LINK = 4395;  // ERROR_REPARSE_POINT_ENCOUNTERED
// GetFileAttributes of the entry at path (any form CeHostPath takes), with FILE_ATTRIBUTE_REPARSE_POINT for a
// link to a file as well: a file whose opened path is not its folder's and its own name. A file reached
// through a folder link is no link itself.
DWORD CeEntryAttributes(const wchar_t* path);

// FindFirstFile that skips "." and "..", and names that match the pattern by their short names only,
// and gives card folders at the root the attributes 0x110.
HANDLE CeFindFirstFile(const wchar_t* pattern, WIN32_FIND_DATAW* data);
BOOL CeFindNextFile(HANDLE search, WIN32_FIND_DATAW* data);
BOOL CeFindClose(HANDLE search);

// GetFileAttributes with the device's attributes: card folders with 0x110, ROM files, cleared archive bits.
DWORD CeGetFileAttributes(const wchar_t* path);

// TRUE when a name matches a search pattern's name part ("*" any run, "?" one character, case ignored;
// "*.*" matches every name, and a final ".*" also matches names without a dot).
bool CeNameMatches(const wchar_t* pattern, const wchar_t* name);
