// Passes the device's change notifications (WM_FILECHANGEINFO records, made for changes by any program)
// to the shell-change hub, so that the panes follow changes they did not make themselves.
#pragma once
#include "platform/classlib/CString.h"
#include "platform/shell/ChangeNotify.h"

#include <vector>

// From this many changes in one folder among records that arrive together, the folder is read again instead.
constexpr int kManyFolderChanges = 32;

// Calls the hub operation of the record's event with its paths; events without one are ignored. Nothing
// happens without a hub. The record stays the caller's to free.
void RelayDeviceChange(const FILECHANGEINFO& change);

// Passes records that arrived together: one by one, in their order, except the records of files whose every
// path lies in a folder that is read again: one that holds kManyFolderChanges or more of their changes, or
// one whose read is still pending from earlier records. Such a folder is read on the folder reader's thread
// (ReadChangedFolder, with the renames of files within it) and announced as changed in its contents when
// read; it is asked after every folder's own record went, so a pane has followed its folder's rename or
// removal before it would take that folder's listing.
void RelayDeviceChanges(const std::vector<const FILECHANGEINFO*>& changes);

// What a pane watches: file and folder events in one folder and of the folder itself (cards and media are
// the frame's).
constexpr DWORD kFolderEvents = SHCNE_CREATE | SHCNE_DELETE | SHCNE_MKDIR | SHCNE_RMDIR | SHCNE_RENAMEITEM |
                                SHCNE_RENAMEFOLDER | SHCNE_UPDATEITEM | SHCNE_ATTRIBUTES | SHCNE_UPDATEDIR;

// Registers the window for the folder only, not what lies below it (empty: no folder), unless watched (the
// folder it watches now) holds it already; watched is the folder registered afterwards, empty when none.
void WatchPaneFolder(HWND window, const CString& folder, CString& watched);

// Passes the record a window received and every record waiting behind it for the thread's windows together
// (RelayDeviceChanges), then frees them: one by one, each would cost a search and a repaint, and waiting
// records are served before taps, so a tap would wait for all of them. Each change goes once, in the order it
// was made, however many of the windows it was posted to (CeSHChangeNotifyChangeNumber).
void RelayWindowChanges(FILECHANGENOTIFY* notify);
