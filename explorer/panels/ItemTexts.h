// Path strings, size and storage-type texts of the panes, and the format strings loaded at start-up.
#pragma once
#include "platform/classlib/CString.h"

// Every "/" becomes "\"; one trailing "\" goes from a path longer than one character.
void NormalizePath(CString& path);
// The text after the last "\": empty when the path ends with "\", the whole text without any "\".
CString GetFileNamePart(const wchar_t* path);
// The text before the last "." of the whole path, or the whole text without one.
CString StripExtension(const wchar_t* path);
// Removes what the device refuses in a name: \ / : * ? " < > | and control characters (the apostrophe stays).
void StripInvalidNameChars(CString& name);
// TRUE when the name holds one of the characters StripInvalidNameChars removes.
BOOL HoldsReservedNameChar(const wchar_t* name);
// TRUE when the name would leave its folder or is no name: empty, "." or "..", or holding "\" or "/".
BOOL IsBadItemName(const wchar_t* name);
// TRUE when the path lies directly in the folder: it begins with the folder and its last "\" follows the
// folder's text (for "\" the path's only "\" is its first character). Compared without case, as the
// device's file system names files.
BOOL IsDirectChildOf(const wchar_t* path, const wchar_t* folder);
// The same after one trailing "\" of the path is removed.
BOOL IsDirectChildOfFolder(const wchar_t* path, const wchar_t* folder);

// "1.50 KB", "0.09 KB", "3.00 MB", "2.50 GB": kilobytes below 1 KB, two decimals cut, not rounded.
CString FormatFileSize(ULONGLONG size);
// The type column's text of a folder: "File folder", or the kind of storage volume it is the root of.
CString GetStorageTypeName(const wchar_t* path);
// The root folder of a network volume.
BOOL IsNetworkVolumeRoot(const wchar_t* path);

// Reads the "N/A" text and the locale's long date, short date and time formats; called at start-up.
void LoadFormatStrings();
const CString& GetNotAvailableText();
const wchar_t* GetLocaleLongDateFormat();
const wchar_t* GetLocaleShortDateFormat();
const wchar_t* GetLocaleTimeFormat();
