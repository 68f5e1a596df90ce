// Rename, new folder, shortcuts, recycle and delete.
#include "explorer/panels/FSGUI.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/ProgressDialog.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/panels/FileOpProgress.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/panels/FolderWalks.h"
#include "explorer/panels/FreeNames.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/RecycleBin.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/resources/DialogIds.h"
#include "explorer/resources/FileOpsIds.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/shell/Shortcut.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

namespace {

// Carries out rename, new folder, shortcut, recycle and delete commands, reporting failures in
// message boxes and announcing changes through the Notify calls. Deleting a selection takes two
// passes: a count that sets the progress range, then a removal in which WalkFolder feeds
// _deleteFolder, which calls itself for subfolders and _deleteFile for other entries. These
// helpers return FileOpResult codes and leave the cause in the thread's last error, so a caller
// must read it before making other calls. GetFSGUI hands out the object constructed last, through
// a pointer that owns nothing.
CFSGUI* g_pFSGUI = nullptr;

// TRUE only for Yes; every other answer counts as a refusal.
BOOL Confirm(UINT textId, const wchar_t* name, UINT titleId)
{
    return MsgBoxWarningYesNo(FileOpText(textId, name), LoadResourceString(titleId), LoadResourceString(IDS_FO_CONFIRM_DELETE),
                              0) == IDYES;
}

BOOL Rename(const wchar_t* oldPath, const wchar_t* typedPath, UINT textId, UINT subtitleId, bool folder)
{
    // A new name is stored without its trailing dots and spaces: the item is renamed to, and announced by, the
    // name it stores. A name of dots and spaces only would name the folder itself and is refused, and so is a
    // name holding a character the device reserves (the host takes a ':' into a name).
    const CString newPath = CeNewNameAsStored(typedPath).c_str();
    CString typedFolder, storedFolder;
    GetFolderOfPath(typedPath, typedFolder);
    GetFolderOfPath(newPath, storedFolder);
    BOOL renamed = FALSE;
    // Were a name of dots cut from "\Docs\..." to "\Docs", the folders would differ ("\" against
    // "\Docs"); were it cut to "\Docs\", the name part would be empty. Either way the rename stops
    // here.
    if (!CeSameDevicePath(storedFolder, typedFolder) || GetFileNamePart(newPath).IsEmpty() ||
        HoldsReservedNameChar(GetFileNamePart(typedPath))) {
        // No device call has failed at this point, so the error is set by hand for the shared
        // report below, which reads GetLastError.
        SetLastError(ERROR_INVALID_NAME);
    } else {
        // An unchanged name succeeds without a move or an announcement. The comparison is
        // case-sensitive, so "a.txt" to "A.txt" still goes on to MoveFileItem.
        if (!wcscmp(oldPath, newPath)) return TRUE;
        renamed = MoveFileItem(oldPath, newPath);
    }
    if (renamed) {
        if (folder) NotifyFolderRenamed(oldPath, newPath);
        else NotifyFileRenamed(oldPath, newPath);
        return TRUE;
    }
    // Turned into text first, because loading the strings for the box could change the last error.
    CString error = FormatErrorText(GetLastError());
    MsgBoxError(FileOpText(textId, oldPath, typedPath, (const wchar_t*)error), LoadResourceString(IDS_FO_RENAME_ERROR),
                LoadResourceString(subtitleId), 0);
    return FALSE;
}

CString DeletedStatus(DWORD deleted, DWORD total)
{
    // The word follows the deleted count and not the total: 1 of 5 takes the singular, 0 of 5 and
    // 2 of 5 the plural.
    return FileOpText(IDS_FO_DELETED_N, deleted, (const wchar_t*)LoadResourceString(deleted == 1 ? IDS_WORD_FILE : IDS_WORD_FILES),
                total);
}

} // namespace

// The variadic arguments are not checked against the placeholders of the text. Number, order and
// types must match the string table entry, and a CString has to be cast to const wchar_t* as the
// callers do.
CString FileOpText(UINT id, ...)
{
    va_list args;
    va_start(args, id);
    CString format = LoadResourceString(id), text;
    text.FormatV(format, args);
    va_end(args);
    return text;
}

CString FolderOfPath(const wchar_t* path)
{
    CString folder;
    GetFolderOfPath(path, folder);
    RemoveTrailingBackslash(folder);
    // For an item of the root nothing is left once the backslash is removed, so the root is put
    // back.
    return folder.IsEmpty() ? CString(L"\\") : folder;
}

CString JoinPath(const wchar_t* folder, const wchar_t* name)
{
    CString path = folder;
    AppendPathComponent(path, name);
    return path;
}

// Builds a new list with the same kinds and order; the caller's list is not changed.
CArrayClip ResolvedItems(const CArrayClip& items)
{
    CArrayClip resolved;
    for (const ClipItem& item : items) resolved.Add(ClipItem{item.kind, CeResolveDevicePath(item.path.str())});
    return resolved;
}

UINT WalkFolder(const wchar_t* path, CString& folder, const std::function<UINT(const CString&, BOOL)>& visit)
{
    if (!path || !*path) return eFileOpNoSource;
    folder = path;
    RemoveTrailingBackslash(folder);
    DWORD attributes = CeGetFileAttributes(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return eFileOpNoSource;
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(JoinPath(folder, L"*.*"), &data);
    // A search that cannot start is treated as a folder without entries: visit never runs, and
    // _deleteFolder goes straight on to removing the folder.
    if (search == INVALID_HANDLE_VALUE) return eFileOpDone;
    UINT result = eFileOpDone;
    for (BOOL more = TRUE; more && result == eFileOpDone;) {
        // The path and the enter flag are both taken from data before CeFindNextFile overwrites it
        // with the following entry.
        CString entry = JoinPath(folder, data.cFileName);
        const BOOL enters = CeWalkEnters(data.dwFileAttributes);
        more = CeFindNextFile(search, &data);
        result = visit(entry, enters);
    }
    // Closing the search may change the last error, and callers such as DeleteSelection still need
    // the one that visit left.
    DWORD error = GetLastError();
    CeFindClose(search);
    SetLastError(error);
    return result;
}

void ReportCannotDelete(const wchar_t* name)
{
    MsgBoxWarning(FileOpText(IDS_FO_CANNOT_DELETE, name), LoadResourceString(IDS_FO_DELETE), CString(), 0);
}

CFSGUI::CFSGUI()
{
    g_pFSGUI = this;
}

CFSGUI::~CFSGUI()
{
    // An object that has been replaced by a newer one must not clear the newer one's pointer when
    // it is destroyed.
    if (g_pFSGUI == this) g_pFSGUI = nullptr;
}

CFSGUI* GetFSGUI()
{
    return g_pFSGUI;
}

BOOL CFSGUI::RenameFile(const wchar_t* oldPath, const wchar_t* newPath)
{
    return Rename(oldPath, newPath, IDS_FO_RENAME_FILE_FAILED, IDS_FO_RENAME_FILE_SUB, false);
}

BOOL CFSGUI::RenameFolder(const wchar_t* oldPath, const wchar_t* newPath)
{
    return Rename(oldPath, newPath, IDS_FO_RENAME_FOLDER_FAILED, IDS_FO_RENAME_FOLDER_SUB, true);
}

BOOL CFSGUI::RenameInFolder(const wchar_t* oldPath, const wchar_t* name, bool folder)
{
    if (IsBadItemName(name)) {
        MessageBeep(MB_ICONWARNING);
        return FALSE;
    }
    const CString newPath = JoinPath(FolderOfPath(oldPath), name);
    return folder ? RenameFolder(oldPath, newPath) : RenameFile(oldPath, newPath);
}

// name is output only: empty when parent is null or empty, otherwise the name that was tried, even
// if the folder could not be created.
BOOL CFSGUI::CreateNewFolder(const wchar_t* parent, CString& name)
{
    name.Empty();
    if (!parent || !*parent) return FALSE;
    name = MakeNewFolderName(parent);
    CString path = parent;
    AppendPathComponent(path, name);
    if (CeCreateDirectory(path)) {
        NotifyFolderCreated(path);
        return TRUE;
    }
    MsgBoxError(FileOpText(IDS_FO_CREATE_FOLDER_FAILED, (const wchar_t*)path), LoadResourceString(IDS_FO_CREATE_FOLDER),
                LoadResourceString(IDS_FO_CREATE_FOLDER_SUB), 0);
    return FALSE;
}

BOOL CFSGUI::PasteFolderIsThere(const wchar_t* folder)
{
    const DWORD attributes = CeGetFileAttributes(folder);
    // A file that now holds the folder's name counts as gone too.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return TRUE;
    MsgBoxWarning(FileOpText(IDS_FO_PASTE_TARGET_GONE, folder), LoadResourceString(IDS_FO_ERROR), CString(), 0);
    return FALSE;
}

// FALSE only when the folder is not there. A shortcut that fails gets its own box and the loop
// goes on, so TRUE does not mean that all were made.
BOOL CFSGUI::CreateShortcuts(const CArrayClip& items, const CString& folder)
{
    if (!PasteFolderIsThere(folder)) return FALSE;
    for (const ClipItem& item : items) {
        if (item.kind != eClipFile && item.kind != eClipFolder) continue;
        // A shortcut to an item that went (renamed or removed since it was copied) would point at nothing.
        if (CeGetFileAttributes(item.path) == INVALID_FILE_ATTRIBUTES) {
            MsgBoxWarning(FileOpText(IDS_FO_SHORTCUT_SOURCE_GONE, (const wchar_t*)item.path),
                          LoadResourceString(IDS_FO_ERROR), CString(), 0);
            continue;
        }
        CString name = MakeShortcutName(item.path, folder) + L".lnk";
        CString path = folder;
        AppendPathComponent(path, name);
        // The quotes keep a path with spaces in one piece; without them "\My Documents\a.txt"
        // could be read as "\My" followed by arguments.
        CString target = L"\"";
        target += item.path;
        target += L"\"";
        if (CeSHCreateShortcut(path, target)) {
            NotifyFileCreated(path);
            continue;
        }
        // The rest are made still; the user learns which was not, and why.
        MsgBoxError(FileOpText(IDS_FO_SHORTCUT_FAILED, (const wchar_t*)name, (const wchar_t*)FormatErrorText(GetLastError())),
                    LoadResourceString(IDS_FO_ERROR), CString(), 0);
    }
    return TRUE;
}

// TRUE when the file was recycled and also when the user said No, so it is no proof that the file
// went. FALSE means no bin, a cancel or a failure, and only the failure brings up a box here.
BOOL CFSGUI::RecycleFile(const wchar_t* path)
{
    if (!Confirm(IDS_FO_CONFIRM_DELETE_FILE, GetFileNamePart(path), IDS_FO_DELETE)) return TRUE;
    CRecycleBin* bin = GetRecycleBin();
    if (!bin) return FALSE;
    UINT code = bin->RecycleFile(path, TRUE, TRUE, TRUE);
    if (code == eRecycleDone) return TRUE;
    // The file stays where it was; the user is told why.
    if (code != eRecycleCancelled) {
        // The bin's own error: its clean-up after a failure changes the thread's.
        DWORD error = bin->GetLastErrorCode();
        MsgBoxWarning(FileOpText(IDS_RB_NOT_RECYCLED, (const wchar_t*)GetFileNamePart(path),
                           (const wchar_t*)CRecycleBin::DescribeRecycleCode(code, error)),
                      LoadResourceString(IDS_RB_RECYCLE_BIN), LoadResourceString(IDS_RB_ERROR_SUBTITLE), 0);
    }
    return FALSE;
}

// Returns TRUE whether the user declined, the folder went or the recycling failed, since the
// outcome of neither branch is looked at.
BOOL CFSGUI::RecycleFolder(const wchar_t* path)
{
    if (!Confirm(IDS_FO_CONFIRM_DELETE_FOLDER, GetFileNamePart(path), IDS_DELETING)) return TRUE;
    CClipboardStore* store = GetClipboardStore();
    if (store) {
        store->BeginSelection();
        store->AddFolder(path);
        store->DumpSelection();
        store->RecycleSelection();
    } else {
        CArrayClip items;
        items.Add(ClipItem{eClipFolder, path});
        RecycleSelection(items);
    }
    return TRUE;
}

BOOL CFSGUI::RecycleSelection(const CArrayClip& items)
{
    CRecycleBin* bin = GetRecycleBin();
    if (!bin) return FALSE;
    bin->RecycleSelection(ResolvedItems(items));
    // Says only that there was a bin to ask; what became of the items is not passed on.
    return TRUE;
}

void CFSGUI::DeleteFilePermanently(const wchar_t* path)
{
    if (!Confirm(IDS_FO_CONFIRM_DELETE_FILE, GetFileNamePart(path), IDS_FO_DELETE)) return;
    if (DeleteFileItem(path)) NotifyFileDeleted(path);
    else ReportCannotDelete(GetFileNamePart(path));
}

void CFSGUI::DeleteFolderPermanently(const wchar_t* path)
{
    if (!Confirm(IDS_FO_CONFIRM_DELETE_FOLDER, GetFileNamePart(path), IDS_FO_DELETE)) return;
    CArrayClip items;
    // As a list of one, the folder gets the counting, progress window and error box of
    // DeleteSelection.
    items.Add(ClipItem{eClipFolder, path});
    DeleteSelection(items);
}

// Asks nothing first. The deletion and its announcement use itemPath, while a failure is reported
// under displayName.
void CFSGUI::DeleteBinItemFile(const wchar_t* itemPath, const wchar_t* displayName)
{
    if (DeleteFileItem(itemPath)) NotifyFileDeleted(itemPath);
    else ReportCannotDelete(displayName);
}

// Asks no question itself and returns TRUE on every path, even after a cancel or a failure. A file
// that fails is reported and passed over, a folder that fails ends the run, and what was deleted
// before stays deleted.
BOOL CFSGUI::DeleteSelection(const CArrayClip& selection)
{
    if (selection.IsEmpty()) return TRUE;
    // Resolved once, so that the count and the deletion work on the same paths.
    const CArrayClip items = ResolvedItems(selection);
    DWORD folders = 0, files = 0;
    for (const ClipItem& item : items) {
        if (item.kind == eClipFile) ++files;
        else if (item.kind == eClipFolder) CountFolderItems(item.path, folders, files);
    }
    DWORD total = folders + files, deleted = 0;
    CDlg_Progress window;
    OpenFileProgress(window, IDS_PRG_SIZE, kFileOpIcon, kFileOpIconHiRes, LoadResourceString(IDS_DELETING),
                     LoadResourceString(IDS_DELETING_WAIT));
    window.SetRange(total);
    window.SetStatus(DeletedStatus(0, total));
    window.SetPos(0);
    for (const ClipItem& item : items) {
        UINT r;
        if (item.kind == eClipFile) {
            r = _deleteFile(item.path, &window);
            if (r == eFileOpCancelled) break;
            if (r != eFileOpDone) {
                // The cause follows the box's words, as for a folder.
                const CString why = FormatErrorText(GetLastError());
                MsgBoxError(FileOpText(IDS_FO_ERROR_DELETING, (const wchar_t*)item.path) + L"\r\n\r\n" + why,
                            LoadResourceString(IDS_FO_ERROR), LoadResourceString(IDS_FO_ERROR_DELETING_SUB), 0);
                continue;
            }
            ++deleted;
        } else if (item.kind == eClipFolder) {
            // deleted goes in by reference and rises with each file of the walk, so the count runs
            // on across items: after one file and then a folder holding three files it stands at
            // 4.
            r = _deleteFolder(item.path, deleted, total, &window);
            if (r == eFileOpCancelled) break;
            if (r != eFileOpDone) {
                // The selection stops here, and the user is told where and why.
                DWORD error = GetLastError();
                LogLastError(error);
                // This branch returns early, so it closes the progress window itself, before the
                // error box opens.
                window.DestroyWindow();
                MsgBoxError(FileOpText(IDS_FO_FOLDER_NOT_DELETED, (const wchar_t*)item.path,
                                 (const wchar_t*)FormatErrorText(error)),
                            LoadResourceString(IDS_FO_ERROR), LoadResourceString(IDS_FO_ERROR_DELETING_SUB), 0);
                return TRUE;
            }
        } else {
            continue;
        }
        window.SetStatus(DeletedStatus(deleted, total));
        window.SetPos(deleted);
    }
    window.DestroyWindow();
    return TRUE;
}

UINT CFSGUI::_deleteFile(const wchar_t* path, CDlg_Progress* window)
{
    // A cancel is noticed here, before the file is touched. window may be null, and then there is
    // neither progress nor cancelling.
    if (window && !window->GoOn()) return eFileOpCancelled;
    if (window) {
        window->SetFile(GetFileNamePart(path));
        window->SetFrom(FolderOfPath(path));
        // The size has to be read before the deletion; it takes the line that a copy uses for its
        // destination.
        window->SetTo(FormatFileSize((ULONGLONG)(LONGLONG)GetFileSize32(path)));
    }
    if (!DeleteFileItem(path)) return eFileOpNotDeleted;
    NotifyFileDeleted(path);
    return eFileOpDone;
}

// Works depth first, so a folder's contents are gone when its own turn comes: \A with x.txt and a
// folder B holding y.txt goes as x.txt, y.txt, B, A if x.txt is found first. A cancel or failure
// at any depth ends every level above it, and those folders stay.
UINT CFSGUI::_deleteFolder(const wchar_t* folderPath, DWORD& deleted, DWORD total, CDlg_Progress* window)
{
    CString folder;
    UINT r = WalkFolder(folderPath, folder, [&](const CString& entry, BOOL isFolder) {
        // A link to a folder arrives with isFolder FALSE and goes to _deleteFile, so what it
        // points to is not walked.
        if (isFolder) return _deleteFolder(entry, deleted, total, window);
        UINT result = _deleteFile(entry, window);
        if (result == eFileOpDone) {
            ++deleted;
            if (window) {
                window->SetStatus(DeletedStatus(deleted, total));
                window->SetPos(deleted);
            }
        }
        return result;
    });
    if (r != eFileOpDone) return r;
    LogNotice(L"delete %s", (const wchar_t*)folder);
    if (RemoveFolder(folder)) {
        NotifyFolderDeleted(folder);
        return eFileOpDone;
    }
    // Logging and formatting may change the last error, so it is saved and set again for
    // DeleteSelection, which shows it to the user.
    DWORD error = GetLastError();
    LogNotice(L"!!! %s", (const wchar_t*)FormatErrorText(error));
    SetLastError(error);
    return eFileOpFolderNotRemoved;
}
