// Folders read again after many outside changes, on a thread of their own: the user-interface thread never
// waits for a folder of thousands to be listed. Each listing is handed to the hub's FolderContentsChanged on
// the thread that asked (its messages carry it), with the renames gathered for it.
#pragma once
#include "explorer/panels/PanelInterfaces.h"
#include "platform/classlib/CString.h"

// Asks for the folder to be read and announced; renamed: files renamed within it, in order. A folder whose
// read has not started takes the renames into it; one being read, or read and not yet announced, is read
// once more after that listing is announced, so the last announcement follows the last change.
void ReadChangedFolder(const CString& folder, const FileRenames& renamed);

// TRUE from the folder's ReadChangedFolder until its last announcement: changes in it are covered by an
// announcement to come.
BOOL IsFolderReadPending(const CString& folder);

// A change in the folder that the panes were told of one by one (the program's own, or a folder's own
// record): a listing of the folder read before it would take it back. Such a listing is dropped unannounced
// and the folder read again.
void FolderChangedOutsideRead(const CString& folder);

// Reads the folder's entries as the device lists them; stops early (found stays FALSE) when stop turns true.
FolderListing ListFolder(const CString& folder, const volatile bool* stop = nullptr);
