// Which directory entries the panes show, and the item kind of an entry or a path.
#pragma once
#include "explorer/panels/PanelRecords.h"

struct FATFINDDATA;

// The profile's show options applied to an entry of a folder search (list pane and tree pane) or of the
// raw FAT walker; TRUE when the entry is shown.
BOOL IsVisibleInList(const WIN32_FIND_DATAW& entry);
BOOL IsVisibleInListFAT(const FATFINDDATA& entry);
BOOL IsVisibleInTree(const WIN32_FIND_DATAW& entry);
BOOL IsVisibleInTreeFAT(const FATFINDDATA& entry);
// IsVisibleInTree for the directory entry of a path; FALSE when it cannot be found.
BOOL IsPathVisibleInTree(const wchar_t* path);

// 0 no "." in the name, 2 the text from the last "." is ".zip" (any case), else 1.
int GetExtensionClass(const wchar_t* name);
// eItemFolder for a folder, eItemZip for a ".zip" file, else eItemFile.
ItemKind GetItemKind(DWORD attributes, const wchar_t* name);
ItemKind GetItemKindFromFindData(const WIN32_FIND_DATAW& entry);
ItemKind GetItemKindFromFATEntry(const FATFINDDATA& entry);
// From the path's attributes: 0 when they cannot be read, else as GetItemKindFromFindData.
int GetPathKind(const wchar_t* path);
// -1 when a is earlier, 0 when equal, 1 when later.
int CompareFileTime64(const FILETIME& a, const FILETIME& b);
