// Counting and sizing what a folder holds, through the device's folder search (which never returns "."
// and ".."), for the folder-size column and the progress bars of long operations.
#pragma once
#include "platform/classlib/CString.h"

// Adds the sizes of every file below the folder, at any depth, to total (64 bits: folders past 4 GB).
void GetFolderSize(const wchar_t* folder, ULONGLONG& total);
// Adds the number of folders and of files below the folder, at any depth, to the counts.
void CountFolderItems(const wchar_t* folder, DWORD& folders, DWORD& files);
// CountFolderItems that also adds every file's size to bytes. A folder below it that is leaveOut (a resolved
// device path, compared as the device compares paths) or lies in it is not counted, with all it holds.
void CountFolderItemsAndSize(const wchar_t* folder, DWORD& folders, DWORD& files, ULONGLONG& bytes,
                             const wchar_t* leaveOut = nullptr);
