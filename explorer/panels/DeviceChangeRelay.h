// Passes the device's change notifications (WM_FILECHANGEINFO records, made for changes by any program)
// to the shell-change hub, so that the panes follow changes they did not make themselves.
#pragma once
#include "platform/shell/ChangeNotify.h"

#include <vector>

// From this many changes in one folder among records that arrive together, the folder is read again instead.
constexpr int kManyFolderChanges = 32;

// Calls the hub operation of the record's event with its paths; events without one are ignored. Nothing
// happens without a hub. The record stays the caller's to free.
void RelayDeviceChange(const FILECHANGEINFO& change);

// Passes records that arrived together. A folder that holds kManyFolderChanges or more of their changes is
// announced once, first, as changed in its contents (FolderContentsChanged); the other records are passed
// one by one, in their order, except the records of files whose every path lies in such a folder.
void RelayDeviceChanges(const std::vector<const FILECHANGEINFO*>& changes);
