// Shell change notifications: windows register for file, folder, attribute and storage-card changes made
// by any program on the device and receive one WM_FILECHANGEINFO per change.
#pragma once
#include <windows.h>

// The message: wParam 0, lParam the FILECHANGENOTIFY record, which the receiver frees with
// CeSHChangeNotifyFree.
#define WM_FILECHANGEINFO (WM_APP + 0x0101)

#ifndef SHCNE_RENAMEITEM
#define SHCNE_RENAMEITEM 0x00000001L
#define SHCNE_CREATE 0x00000002L
#define SHCNE_DELETE 0x00000004L
#define SHCNE_MKDIR 0x00000008L
#define SHCNE_RMDIR 0x00000010L
#define SHCNE_MEDIAINSERTED 0x00000020L
#define SHCNE_MEDIAREMOVED 0x00000040L
#define SHCNE_DRIVEREMOVED 0x00000080L
#define SHCNE_DRIVEADD 0x00000100L
#define SHCNE_ATTRIBUTES 0x00000800L
#define SHCNE_UPDATEDIR 0x00001000L
#define SHCNE_UPDATEITEM 0x00002000L
#define SHCNE_RENAMEFOLDER 0x00020000L
#define SHCNE_ALLEVENTS 0x7FFFFFFFL
#define SHCNF_PATH 0x0005
#endif

// One change. The items are device paths (wide strings) held in the same allocation as the record;
// they are pointer-sized here, where the device's are 32-bit words.
struct FILECHANGEINFO {
    DWORD cbSize;
    LONG wEventId;
    ULONG uFlags;        // SHCNF_PATH
    DWORD_PTR dwItem1;   // path; the old path of a rename
    DWORD_PTR dwItem2;   // the new path of a rename; 0 otherwise
    DWORD dwAttributes;  // of the item as it is now (0 when it is gone)
    FILETIME ftModified;
    ULONG nFileSize;
};

struct FILECHANGENOTIFY {
    DWORD dwRefCount;
    FILECHANGEINFO fci;
};

// What a window wants: an event mask, a folder (NULL: the whole device) and whether its subfolders count.
struct SHCHANGENOTIFYENTRY {
    DWORD dwEventMask;
    LPWSTR pszWatchDir;
    BOOL fRecursive;
};

// Registers the window (entry NULL: every event anywhere on the device); registering again replaces the
// entry. FALSE with ERROR_INVALID_WINDOW_HANDLE for no window, or when the device cannot be watched. A window
// told of its folder's rename is told of what happens under the new name until it registers again.
BOOL CeSHChangeNotifyRegister(HWND window, const SHCHANGENOTIFYENTRY* entry);
// Ends a registration; FALSE with ERROR_NOT_FOUND when the window has none. The last one stops the watcher.
BOOL CeSHChangeNotifyDeregister(HWND window);
// Releases a record received with WM_FILECHANGEINFO; NULL and records not handed out here are ignored.
void CeSHChangeNotifyFree(FILECHANGENOTIFY* notify);
// The number of the change a record tells of, until the record is freed: the records one change posts to
// several windows share it, and a change made later has a greater one. 0 for a record not handed out here.
DWORD CeSHChangeNotifyChangeNumber(const FILECHANGENOTIFY* notify);

// Test hook: the number of records handed out and not yet freed.
int CeSHChangeNotifyOutstanding();
