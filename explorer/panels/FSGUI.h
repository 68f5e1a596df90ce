// The file operations the user starts from the panes, the recycle-bin view and the clipboard: rename, new
// folder, shortcuts, delete, recycle, copy and move, shred. Each asks before data could be lost, shows a
// progress window for long work, reports every failure in the explorer's message box and announces every
// change to the shell-change hub. Every operation either finishes or leaves its source as it was: a move
// deletes a source only after its copy is complete and closed, a failed or cancelled copy removes its
// partial target.
#pragma once
#include "explorer/core/ClipboardStore.h"
#include "platform/classlib/CArray.h"
#include "platform/classlib/CString.h"

#include <functional>

class CDlg_Progress;
class CDlg_DualProgress;

// Results of the per-item helpers. A copy's walk stops at a cancel (12) and goes on after any other result:
// after a skip (13, 14, 15, the user's answer) as after an item that could not go, which the end of the
// operation names; other walks stop at the first result that is not 0.
enum FileOpResult : UINT {
    eFileOpDone = 0,
    eFileOpNoSource = 2,
    eFileOpNoDestination = 3,
    eFileOpReplaceDeclined = 4,
    eFileOpFolderNotCreated = 5,
    eFileOpSourceNotOpened = 6,
    eFileOpTargetNotCreated = 7,
    eFileOpNotDeleted = 8,
    eFileOpFolderNotRemoved = 9,
    eFileOpAttributesNotSet = 10,
    eFileOpScrubFailed = 11,
    eFileOpCancelled = 12,
    eFileOpSkippedFile = 13,
    eFileOpSkippedFolder = 14,
    eFileOpSkippedAll = 15,
    eFileOpTransferFailed = 16,  // a read or write of the data failed; reported, partial target removed
    eFileOpDiskFull = 17,        // the destination is full: the copy's walk stops (one box at its end)
};

// The answers "Yes to all" and "No to all" remembered across one CopySelection.
enum CopyAnswerState : UINT {
    eCopyAsk = 0,
    eCopyYesToAll = 3,
    eCopyNoToAll = 5,
    eCopyCancelled = 6,
};

class CFSGUI : public CClipboardTarget {
public:
    // Publishes itself (GetFSGUI) until destroyed.
    CFSGUI();
    ~CFSGUI() override;
    CFSGUI(const CFSGUI&) = delete;
    CFSGUI& operator=(const CFSGUI&) = delete;

    BOOL RenameFile(const wchar_t* oldPath, const wchar_t* newPath);
    BOOL RenameFolder(const wchar_t* oldPath, const wchar_t* newPath);
    // The rename the user types in place, in the list or the tree: the item keeps its folder, and a name that
    // would put it elsewhere ("\" or "/", "." or "..") is refused with a beep, the item keeping its name.
    BOOL RenameInFolder(const wchar_t* oldPath, const wchar_t* name, bool folder);
    BOOL CreateNewFolder(const wchar_t* parent, CString& name);
    BOOL CreateShortcuts(const CArrayClip& items, const CString& folder) override;
    BOOL RecycleFile(const wchar_t* path);
    BOOL RecycleFolder(const wchar_t* path);
    void DeleteFilePermanently(const wchar_t* path);
    void DeleteFolderPermanently(const wchar_t* path);
    void DeleteBinItemFile(const wchar_t* itemPath, const wchar_t* displayName);
    BOOL DeleteSelection(const CArrayClip& items) override;
    BOOL RecycleSelection(const CArrayClip& items) override;

    // Copy and move; FALSE when nothing went because the folder or the single file went meanwhile (said so).
    BOOL CopySelection(const CArrayClip& items, const CString& destination, BOOL move) override;
    // The result of CopyOneFile for a single file, else 0.
    UINT CopySelectionResult(const CArrayClip& items, const wchar_t* destination, BOOL move);
    UINT CopyOneFile(const wchar_t* source, const wchar_t* destination, BOOL move);

    // Shredder.
    UINT ShredFile(const wchar_t* path);
    void ShredFolder(const wchar_t* path);
    UINT ShredSelection(const CArrayClip& items);

    // Encrypt and Decrypt of the panes' menus. The commands (password dialog, progress window, run) live above
    // the panes and are handed in with SetCryptCommands; until then CanCrypt is FALSE and both do nothing.
    // TRUE when the encrypted or the plain file was made.
    using CryptCommand = BOOL (*)(const wchar_t* path);
    void SetCryptCommands(CryptCommand encrypt, CryptCommand decrypt);
    BOOL CanCrypt() const { return m_encrypt && m_decrypt; }
    BOOL Encrypt(const wchar_t* path);
    BOOL Decrypt(const wchar_t* path);

    // What a confirmed properties sheet requested (GetFilePropChange): the attributes, then a rename
    // when the name was really changed. For a folder the attributes go also to every file below it, under a
    // progress window; a file that refuses them stops the update and is reported. FALSE on any failure.
    BOOL ApplyFileProperties(const wchar_t* path);
    BOOL ApplyFolderProperties(const wchar_t* folder);

    // Helpers, public for the tests.
    UINT _deleteFile(const wchar_t* path, CDlg_Progress* window);
    UINT _deleteFolder(const wchar_t* folder, DWORD& deleted, DWORD total, CDlg_Progress* window);
    // The copy of one file or folder below an operation's targets; size is the source's, from the walk that
    // found it.
    UINT _copyFile(class CCopyTargets& targets, const wchar_t* source, const wchar_t* destination, const wchar_t* name,
                   DWORD size, DWORD& bytes, DWORD total, BOOL move, UINT& state, CDlg_DualProgress* window,
                   DWORD number, DWORD count);
    UINT _copyFolder(class CCopyTargets& targets, const wchar_t* source, const wchar_t* destination,
                     const wchar_t* name, DWORD& bytes, DWORD total, BOOL move, UINT& state, CDlg_DualProgress* window,
                     DWORD& number, DWORD count);
    UINT _shredFile(const wchar_t* path, DWORD& bytes, DWORD total, CDlg_DualProgress* window);
    UINT _shredFolder(const wchar_t* folder, DWORD& bytes, DWORD total, CDlg_DualProgress* window, DWORD& done);
    UINT _applyItemAttributes(const wchar_t* path);
    UINT _applyAttributesRecursive(const wchar_t* folder, DWORD& count, DWORD total, CDlg_Progress* window);
    // Renames the file 26 times (every character of its name but dots replaced by 'A', then 'B' ... 'Z');
    // path follows the file's name.
    UINT _scrubFileName(CString& path);

private:
    // Why an item did not go: the platform's error and the words for its box or its line at the end.
    struct CopyFailure {
        DWORD error = 0;
        CString why;
    };
    // The copy of one file's data into its target, which holds the data only when complete: eFileOpDone, or
    // no target was made or changed and the result says why (failure filled, no box; nothing for a cancel
    // or a declined replace). replace: the user agreed to replace a listed target; askReplace asks about a
    // target that turned up since the listing.
    UINT CopyData(const wchar_t* source, const wchar_t* target, class CCopyTargets& targets, BOOL replace,
                  const std::function<UINT()>& askReplace, class CTransferProgress* progress, CopyFailure& failure);
    // Notes an item of a walk that did not go, for the box at the end; a full destination gives
    // eFileOpDiskFull, which stops the walk, any other result comes back as it is.
    UINT NoteNotCopied(const wchar_t* source, UINT result, const CopyFailure& failure);
    // Whether the folder a paste goes to is there; a folder that went since it was chosen (moved or removed by
    // another program) is said to be gone, and nothing is pasted anywhere else.
    static BOOL PasteFolderIsThere(const wchar_t* folder);
    // Deletes a moved file's source; FALSE with failure filled when it stays (the copy is complete).
    BOOL RemoveMovedSource(const wchar_t* source, CopyFailure& failure);
    // The end of a copy or move: one box for a full destination, one naming every other item that did not
    // go (nothing when everything went).
    void ReportNotCopied();
    // Overwrites the file in place with the shredder's passes; FALSE when it could not be opened or written.
    BOOL OverwriteFile(const wchar_t* path, class CTransferProgress* progress, DWORD* error);
    // Scrubs the name (when asked) and deletes the file; the name it last had is left in path.
    BOOL FinishShred(CString& path);

    CryptCommand m_encrypt = nullptr;
    CryptCommand m_decrypt = nullptr;
    // The sources that did not go in the running copy or move (a failure, not the user's answer), each with
    // why; the box of a full destination that ended it.
    CStringArray m_notCopied;
    CString m_diskFull;
};

CFSGUI* GetFSGUI();

// A text of the string table formatted with the arguments.
CString FileOpText(UINT id, ...);
// The folder that holds a path, without a trailing backslash ("\" for an item of the root).
CString FolderOfPath(const wchar_t* path);
CString JoinPath(const wchar_t* folder, const wchar_t* name);
// The items with their paths resolved (CeResolveDevicePath): a command resolves its selection once, at its
// entry, and hands the resolved paths down to every walk and device call.
CArrayClip ResolvedItems(const CArrayClip& items);
// Calls visit with every entry of a folder (its full path and whether the walk goes into it, below);
// the next entry is fetched before visit runs, so visit may delete the entry. eFileOpNoSource when the path
// is empty or no folder, else the first result of visit that is not 0 (the walk ends there). folder gets
// the path without its trailing backslash.
UINT WalkFolder(const wchar_t* path, CString& folder, const std::function<UINT(const CString&, BOOL)>& visit);
// The entry of a walk is a folder to go into: a folder that is no link (CeWalkEnters). A link is an item
// of its own, which the device's calls refuse to change or remove, so a walk never reaches past it.
// The warning that a file cannot be deleted because another program uses it.
void ReportCannotDelete(const wchar_t* name);

// Bytes the shredder writes over a file of this size with the profile's settings (at least one pass).
ULONGLONG ShredBytesFor(ULONGLONG size);
