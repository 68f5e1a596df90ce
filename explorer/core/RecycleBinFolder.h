// Whether a folder is the recycle bin's own folder, which the panes leave out of folder listings.
#pragma once
#include <windows.h>

// TRUE when path differs, ignoring case, from the profile's "RecycleBinPath".
BOOL IsNotRecycleBinFolder(const wchar_t* path);
