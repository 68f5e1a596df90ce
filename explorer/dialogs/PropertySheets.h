// The property sheets of a file and of a folder: the "General" page and the cluster-chain page in the
// settings sheet's frame; when the person confirms, the file operations apply what the General page
// requested (attributes, a new name).
#pragma once
#include "platform/classlib/CWnd.h"

// TRUE when the sheet was confirmed and every requested change succeeded.
BOOL ShowFileProperties(const wchar_t* path, CWnd* parent);
// FALSE only for the root of a network volume (nothing is shown); TRUE otherwise.
BOOL ShowFolderProperties(const wchar_t* path);
