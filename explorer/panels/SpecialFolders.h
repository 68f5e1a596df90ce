// The built-in folder icon of a path: the device root, the special folders of the device and of each card,
// and the roots of storage volumes.
#pragma once
#include "platform/classlib/CString.h"

// Indices of the built-in folder icons in the panes' image lists (13, the ".." row, is not a folder kind).
enum FolderIconKind : int {
    eFolderIconRoot = 0,
    eFolderIconRootOpen = 1,
    eFolderIconPlain = 2,
    eFolderIconPlainOpen = 3,
    eFolderIconStorageCard = 4,
    eFolderIconMyDocuments = 5,
    eFolderIconMyMusic = 6,
    eFolderIconMyPictures = 7,
    eFolderIconWindows = 8,
    eFolderIconMyVideos = 9,
    eFolderIconProgramFiles = 10,
    eFolderIconAppData = 11,
    eFolderIconTemplates = 12,
    eFolderIconFileStore = 14,
    eFolderIconNetwork = 15,
};

// The icon kind of a folder; open chooses between the closed and the open root and plain folder. With the
// profile's PersonalizeFolderIcons off every folder is plain. The path may end in a backslash.
FolderIconKind GetSpecialFolderKind(CString path, BOOL open);
// The special-folder paths are fetched once per run; tests forget them to fetch them again.
void ForgetSpecialFolderPaths();
