// Path splitting for the panes, the workers and the file operations. Paths have a leading backslash and no
// trailing one, except the root "\". Each function empties its output before writing it.
#pragma once
#include "platform/classlib/CString.h"

// The last component: "" for "", "\" for "\", "b" for "\a\b\" (one trailing backslash ignored); "" without
// any backslash.
void GetLastPathComponent(const wchar_t* path, CString& out);
// The part below the volume root: "\a\b" for "\Storage Card\a\b", "\" for "\Storage Card"; "" for a path
// that is empty or has no leading backslash.
void GetPathInVolume(const wchar_t* path, CString& out);
// The folder that holds the path: "\" for "\a"; a path ending in a backslash unchanged; "" without any
// backslash.
void GetFolderOfPath(const wchar_t* path, CString& out);
// The parent: "\a" for "\a\b\", "\" for "\a", "" for the root or anything shorter than two characters; a
// path without any backslash unchanged.
void GetParentFolder(const wchar_t* path, CString& out);
// TRUE when the path lies directly in the folder (one trailing backslash of the folder ignored), compared
// as the device's file system compares paths (CeSameDevicePath).
BOOL IsInFolder(const wchar_t* path, const wchar_t* folder);
// The folder of a device path when it exists, else its nearest parent that does ("\" at the last), so a folder
// removed or renamed meanwhile gives way to what is left of it; a path not from the root comes back unchanged.
CString NearestExistingFolder(const wchar_t* path);
// The path up to its last "." (the whole path without one) followed by the extension, which brings its dot.
void ReplaceExtension(CString& path, const wchar_t* extension);
