// The ZIP commands as the list and the tree start them: archives looked up in the archive cache, the folder
// that holds an archive, and "Extract To" through the folder picker that the frame installs (the picker is a
// dialog, a layer above the panes). Each reports to the user through CZipGUI.
#pragma once
#include "explorer/storage/ZipFile.h"
#include "platform/classlib/CArray.h"

// Asks for a folder, starting at initial; TRUE and the chosen folder on OK.
using ZipFolderPicker = BOOL (*)(HWND parent, const wchar_t* initial, CString& chosen);
void SetZipFolderPicker(ZipFolderPicker picker);
BOOL HasZipFolderPicker();

// The cache's archive of the path when it opens and holds at least one entry, else NULL. The reader is
// closed again: the tree stays and the file is free for others.
CZipFile* OpenBrowsableArchive(const wchar_t* path);
// OpenBrowsableArchive for a command on the archive as a whole; when it gives NULL the user is told why: the
// archive is gone (or a folder has its name), or the file does not read as an archive.
CZipFile* OpenArchiveForCommand(const wchar_t* path);
// The folder holding the archive a node belongs to ("\" for an archive in the root).
CString GetArchiveFolder(const CZipFile* archive);

// Archives and entries are named by path (an entry by its path below the archive's root, "dir\\file.txt"):
// the command reads the archive as it is when it runs, after any question or picker.
void PaneExtractArchive(const wchar_t* archivePath, const wchar_t* target);
void PaneTestArchive(const wchar_t* archivePath);
void PaneExtractItem(const wchar_t* archivePath, const wchar_t* entryPath, const wchar_t* target);
// The picker opens at initial; nothing happens on Cancel or without a picker.
void PaneExtractArchiveTo(HWND parent, const wchar_t* archivePath, const wchar_t* initial);
// The picker opens in the archive's folder.
void PaneExtractItemTo(HWND parent, const wchar_t* archivePath, const wchar_t* entryPath);
void PaneAddFileToArchive(const wchar_t* path);
void PaneAddFolderToArchive(const wchar_t* path);
void PaneAddSelectionToArchive(const CStringArray& names, const wchar_t* folder);
