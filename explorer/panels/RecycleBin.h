// The explorer's own recycle bin: a folder (the profile's "RecycleBinPath") holding one item file per
// recycled file and one sub-folder per recycled folder (formats in RecycleBinFormat.h). Items are created
// exclusively, under names no other item has; a source goes only after its item is written whole and
// closed, and a partial item is removed again; a restore writes a temporary file beside the target and
// puts it in place only when every byte arrived, so the item stays until the file is back whole.
#pragma once
#include "explorer/core/ClipboardStore.h"
#include "explorer/panels/RecycleBinFormat.h"
#include "platform/classlib/CArray.h"

class CPanel;
class CDlg_Progress;
class CDlg_DualProgress;

enum RecycleCode : UINT {
    eRecycleDone = 0,
    eRecycleEmptyPath = 1,
    eRecycleMissing = 2,
    eRecycleIsFolder = 3,        // MoveFileToBin: also a source that cannot be found or opened for copying
    eRecycleMoveCancelled = 4,   // MoveFileToBin, MoveFolderToBin
    eRecycleSystem = 7,
    eRecycleReadOnly = 8,
    eRecycleInRom = 9,
    eRecycleUnreadable = 10,
    eRecycleNoItem = 11,
    eRecycleCancelled = 12,      // RecycleFile
    eRecycleSourceKept = 13,
    eRecycleCopyFailed = 14,     // a read or write of the data failed; the source stays
    eRecycleInBin = 15,          // the bin folder itself or an item in it: it stays where it is
    eRecycleRefused = 16,        // a link, or a path longer than an item records: it stays (GetLastErrorCode says which)
};

enum RestoreCode : UINT {
    eRestoreDone = 0,
    eRestoreEmptyPath = 1,
    eRestoreBadItem = 3,
    eRestoreDeclined = 4,
    eRestoreNoItemFile = 5,
    eRestoreNoTarget = 6,
    eRestoreCancelled = 12,
    eRestoreCopyFailed = 14,     // the data could not be written whole; nothing was changed
};

class CRecycleBin {
public:
    // Publishes itself (GetRecycleBin) until destroyed.
    CRecycleBin();
    virtual ~CRecycleBin();
    CRecycleBin(const CRecycleBin&) = delete;
    CRecycleBin& operator=(const CRecycleBin&) = delete;

    UINT RecycleFile(const wchar_t* path, BOOL refuseSystem, BOOL refuseReadOnly, BOOL refuseRom);
    // Moves a selection into the bin under a two-bar window; the files that stayed behind are reported in
    // one box at the end.
    UINT RecycleSelection(const CArrayClip& items);
    // A walk leaves the bin folder where it is (a folder holding the bin keeps it, and the rest goes into the
    // bin), so the bin never moves into itself and the items it holds stay restorable. `walked`: the entry was
    // found by the walk of a folder already known to lie outside the bin, so only a folder that is the bin
    // itself is left (a walk enters no link); a file is not asked again.
    UINT MoveFileToBin(const wchar_t* path, const wchar_t* destination, DWORD& bytesMoved, CDlg_DualProgress* window,
                       DWORD& filesMoved, DWORD filesTotal, BOOL walked = FALSE);
    UINT MoveFolderToBin(const wchar_t* folder, const wchar_t* destination, DWORD& bytesMoved,
                         CDlg_DualProgress* window, DWORD& filesMoved, DWORD filesTotal, BOOL walked = FALSE);
    void Enumerate(CPanel* pane);
    UINT Restore(const wchar_t* itemPath, const wchar_t* destination);

    // The message a recycle code stands for (empty for 0, 4 and 12).
    static CString DescribeRecycleCode(UINT code, DWORD error);
    // The platform's error behind the last code that was not 0 (0 when none was reported).
    DWORD GetLastErrorCode() const { return m_lastError; }
    // The files of the last RecycleSelection that stayed where they were, with the reason.
    const CStringArray& GetRefused() const { return m_refused; }

private:
    UINT CheckSource(const wchar_t* path, BOOL refuseSystem, BOOL refuseReadOnly, BOOL refuseRom, BOOL walked = FALSE);
    // eRecycleRefused for what the bin cannot hold as it is: a link (the device acts on none) or a path an
    // item's record cannot hold whole; else eRecycleDone.
    UINT CheckHoldable(const wchar_t* path, DWORD attributes);
    BOOL PrepareFileItem(const wchar_t* path);
    UINT CopyDataIn(HANDLE item, class CTransferProgress& progress);
    template <class Fill>
    UINT WriteItem(const wchar_t* path, const wchar_t* folder, Fill fill);
    void Refuse(const wchar_t* path, UINT code);

    RBITEMHEADER m_header;
    RBITEMDESCR m_fileDescriptor;
    RBITEMDESCR m_folderDescriptor;
    DWORD m_lastError = 0;
    CStringArray m_refused;
};

CRecycleBin* GetRecycleBin();

// Creates a new, empty item file ("....wrb") in the folder, never over an existing file; its handle (open
// for writing) and path, or INVALID_HANDLE_VALUE.
HANDLE CreateRecycleItemFile(const wchar_t* folder, CString& path);
// Creates a new recycled folder in the folder; FALSE when none could be made.
BOOL CreateRecycleItemFolder(const wchar_t* folder, CString& path);
