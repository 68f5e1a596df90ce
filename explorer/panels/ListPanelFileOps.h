// The file operations the list pane starts from its menus and label edits. They report to the user
// themselves; while no file operations object exists, CanRunFileOps is FALSE, the menu entries are greyed
// and these calls do nothing.
#pragma once
#include "platform/classlib/CString.h"

class CListPanel;

BOOL CanRunFileOps();
// TRUE when renamed (or when both paths are equal).
BOOL PaneRenameItem(const wchar_t* oldPath, const wchar_t* name, BOOL folder);
// Creates "New Folder" (or "New Folder (2)", ...) in the folder; the new folder's name comes back.
BOOL PaneCreateNewFolder(const wchar_t* folder, CString& name);
void PaneDeleteItem(const wchar_t* path, BOOL folder, BOOL recycle);
void PaneShredItem(const wchar_t* path, BOOL folder);
// Encryption: the commands exist once the program handed them to the file operations.
BOOL CanRunCrypt();
void PaneCryptFile(const wchar_t* path, BOOL decrypt);
BOOL CanShowProperties();
void PaneShowProperties(const wchar_t* path, BOOL folder, CListPanel* pane);
// Asks whether to delete the selected items; TRUE on Yes.
BOOL PaneConfirmDelete(int count);
