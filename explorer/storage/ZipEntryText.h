// Entry names and attributes between the archive's bytes and the device's paths.
#pragma once
#include "platform/classlib/CString.h"

#include <string>

// Removes, until nothing changes, a drive prefix ("x:"), a leading "\" or "/", a leading "..\" or "../",
// everything up to the last "\..\" step, and every "." step, so the name can never reach outside the
// extraction folder.
CString CleanZipEntryName(const wchar_t* name);
// TRUE when every component of the name can be a file or folder name on the device: none holds a control
// character or one of < > : " | ? *, ends in a space or a dot, or is a device name (CON, NUL, COM1 ...).
BOOL IsCreatableZipName(const wchar_t* name);
// TRUE when the cleaned name would differ from the stored one or is empty: an entry meant to leave its folder.
BOOL IsUnsafeZipEntryName(const wchar_t* name);
// The entry's stored name as text: UTF-8 when flag 0x800 is set, or when the bytes are valid UTF-8 with
// characters above 127; code page 437 otherwise. At most kZipMaxName characters; cut, when given, is set to
// whether the name had more.
CString DecodeZipName(const char* bytes, size_t length, WORD flags, BOOL* cut = nullptr);
// The name as stored by the writer: UTF-8 with "/" separators; utf8 is TRUE when a character is above 127.
std::string EncodeZipName(const wchar_t* name, BOOL& utf8);
// File attribute bits of an entry from its external attributes and the host byte of "version made by":
// hosts 0, 7, 11 and 14 keep DOS bits, the others a Unix mode in the high 16 bits.
DWORD ZipEntryAttributes(DWORD externalAttributes, WORD versionMadeBy);
// A folder entry: the directory bit, or a name ending in "/" or "\" (other tools leave the bit clear).
BOOL IsZipFolderEntry(const wchar_t* name, DWORD attributes);
// TRUE for the extensions stored without compression (.Z .zip .zoo .arc .lzh .arj .gz .tgz, any case).
BOOL IsZipStoredExtension(const wchar_t* name);
