// Whether a folder is the recycle bin's own folder, which the panes leave out of folder listings and whose
// items are not recycled again.
#pragma once
#include <windows.h>

// TRUE when path is not the profile's "RecycleBinPath" folder. Both are compared as the device compares
// resolved paths: every letter's case folded, "." and ".." steps and short names resolved, one trailing
// backslash of either ignored.
BOOL IsNotRecycleBinFolder(const wchar_t* path);
// TRUE when path is the bin folder or lies anywhere in it, compared alike or by what the folders are (a path
// through a link to the bin lies in it).
BOOL IsInRecycleBinFolder(const wchar_t* path);
// TRUE when path is the bin folder itself, by spelling or by what it is; cheaper than IsInRecycleBinFolder for
// a folder a walk found inside a folder known to lie outside the bin (a walk enters no link).
BOOL IsRecycleBinFolderItself(const wchar_t* path);
