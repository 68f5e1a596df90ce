// Copy and move. A file's data goes to a work file on its target's volume, which takes the target's name only
// when every byte was written; so a cancel, a failed read or write or a full card leaves neither a partial
// target nor a changed one, and a move deletes its source only after that.
#include "explorer/panels/FSGUI.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/DualProgressDialog.h"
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
#include "explorer/panels/ShellProcessor.h"
#include "explorer/resources/DialogIds.h"
#include "explorer/resources/FileOpsIds.h"
#include "explorer/storage/CopyTargets.h"
#include "explorer/storage/FileTransfer.h"
#include "explorer/storage/StorageErrors.h"
#include "explorer/storage/TransferBuffer.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/DevicePaths.h"

namespace {

constexpr UINT kCopyIcon = 359;
constexpr UINT kCopyIconHiRes = 360;
constexpr DWORD kFolderBytes = 1024;

BOOL IsDirectory(const wchar_t* path)
{
    DWORD attributes = CeGetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CString FilesWord(DWORD count)
{
    return LoadResourceString(count == 1 ? IDS_WORD_FILE : IDS_WORD_FILES);
}

int AskReplaceFile(const wchar_t* folder, const wchar_t* name, BOOL withAll)
{
    CString text = FileOpText(IDS_FO_REPLACE_FILE, folder, name);
    CString title = LoadResourceString(IDS_FO_REPLACE_TITLE);
    return withAll ? MsgBoxWarningYesNoAll(text, title, CString()) : MsgBoxWarningYesNo(text, title, CString(), 0);
}

BOOL IsSkip(UINT result)
{
    return result == eFileOpSkippedFile || result == eFileOpSkippedFolder || result == eFileOpSkippedAll;
}

// A result that leaves the item where it was because it could not go (not the user's answer, not a cancel).
BOOL DidNotGo(UINT result)
{
    return result != eFileOpDone && result != eFileOpCancelled && result != eFileOpReplaceDeclined && !IsSkip(result);
}

// A moved source that stays although its copy is complete.
void ReportSourceKept(const wchar_t* source, DWORD error)
{
    MsgBoxWarning(FileOpText(IDS_FO_SOURCE_NOT_REMOVED, source, (const wchar_t*)FormatErrorText(error)),
                  LoadResourceString(IDS_FO_FILE_COPY), CString(), 0);
}

// The state after a five-button answer; the result that ends this entry, or 0 to go on.
UINT TakeAnswer(int answer, UINT& state, UINT skipped)
{
    switch (answer) {
    case IDYES: return eFileOpDone;
    case IDYESTOALL: state = eCopyYesToAll; return eFileOpDone;
    case IDNO: return skipped;
    case IDNOTOALL: state = eCopyNoToAll; return eFileOpSkippedAll;
    default: state = eCopyCancelled; return eFileOpCancelled;
    }
}

} // namespace

UINT CFSGUI::CopyData(const wchar_t* source, const wchar_t* target, CCopyTargets& targets, BOOL replace,
                      const std::function<UINT()>& askReplace, CTransferProgress* progress)
{
    HANDLE from = CeCreateFile(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (from == INVALID_HANDLE_VALUE) return CopyFailed(source, FALSE, FALSE, GetLastError());
    // A read-only target is refused as the device refuses to truncate it.
    CString folder = FolderOfPath(target), name = GetFileNamePart(target), work;
    DWORD targetAttributes = targets.Existing(folder, name);
    HANDLE to = INVALID_HANDLE_VALUE;
    if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_READONLY))
        SetLastError(ERROR_ACCESS_DENIED);
    else
        to = targets.CreateWorkFile(folder, name, work);
    if (to == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        CeCloseHandle(from);
        return CopyFailed(source, FALSE, TRUE, error);
    }
    DWORD error = 0;
    TransferResult result = TransferFileData(from, to, progress, &error);
    CeCloseHandle(from);
    if (result != TransferResult::Done) {
        CeCloseHandle(to);
        DeleteFileW(work);
        return CopyFailed(source, result == TransferResult::Cancelled, FALSE, error);
    }
    UINT answer = eFileOpDone;
    if (!targets.Commit(to, folder, name, replace)) {
        // A target made by someone else since the folder was listed is asked about now.
        answer = GetLastError() == ERROR_ALREADY_EXISTS && !replace ? askReplace() : eFileOpTargetNotCreated;
        if (answer == eFileOpDone) {
            DWORD now = CeGetFileAttributes(target);
            BOOL writable = now == INVALID_FILE_ATTRIBUTES || !(now & FILE_ATTRIBUTE_READONLY);
            if (!writable) SetLastError(ERROR_ACCESS_DENIED);
            answer = writable && targets.Commit(to, folder, name, TRUE) ? eFileOpDone : eFileOpTargetNotCreated;
        }
    }
    error = GetLastError();
    CeCloseHandle(to);
    if (answer == eFileOpDone) return eFileOpDone;
    DeleteFileW(work);
    return answer == eFileOpTargetNotCreated ? CopyFailed(source, FALSE, TRUE, error) : answer;
}

UINT CFSGUI::CopyFailed(const wchar_t* source, BOOL cancelled, BOOL notCreated, DWORD error)
{
    if (cancelled) return eFileOpCancelled;
    // A target that finds no room on its card fails like data that does not fit: "Disk full".
    if (notCreated && error != ERROR_DISK_FULL) {
        MsgBoxError(LoadResourceString(IDS_FO_CREATE_TARGET), LoadResourceString(IDS_FO_ERROR),
                    LoadResourceString(IDS_FO_ERROR_COPYING_SUB), 0);
        return eFileOpTargetNotCreated;
    }
    MsgBoxError(FileOpText(IDS_FO_COPY_FAILED, source, (const wchar_t*)FormatErrorText(error)),
                LoadResourceString(IDS_FO_ERROR), LoadResourceString(IDS_FO_ERROR_COPYING_SUB), 0);
    return eFileOpTransferFailed;
}

BOOL CFSGUI::RemoveMovedSource(const wchar_t* source)
{
    if (DeleteFileItem(source)) {
        NotifyFileDeleted(source);
        return TRUE;
    }
    ReportSourceKept(source, GetLastError());
    return FALSE;
}

void CFSGUI::ReportNotCopied()
{
    if (m_notCopied.IsEmpty()) return;
    CString list;
    for (const CString& path : m_notCopied) list += path + L"\r\n";
    MsgBoxWarning(FileOpText(IDS_FO_NOT_COPIED, m_notCopied.GetSize(), (const wchar_t*)list),
                  LoadResourceString(IDS_FO_FILE_COPY), LoadResourceString(IDS_FO_ERROR_COPYING_SUB), 0);
    m_notCopied.RemoveAll();
}

BOOL CFSGUI::CopySelection(const CArrayClip& items, const CString& destination, BOOL move)
{
    CopySelectionResult(items, destination, move);
    return TRUE;
}

UINT CFSGUI::CopySelectionResult(const CArrayClip& selection, const wchar_t* destinationPath, BOOL move)
{
    if (selection.IsEmpty()) return 0;
    // Compared as the items they name: a move onto itself spelled with "." or ".." steps or a short name
    // would otherwise replace each file with its copy and then delete it.
    CArrayClip items;
    for (const ClipItem& item : selection) items.Add(ClipItem{item.kind, CeResolveDevicePath(item.path.str())});
    CString destination = CeResolveDevicePath(destinationPath);
    if (items.GetSize() == 1 && items[0].kind == eClipFile) return CopyOneFile(items[0].path, destination, move);
    for (const ClipItem& item : items) {
        if (item.kind == eClipFolder && CeIsSameOrInsideDevicePath(destination, item.path)) {
            MsgBoxError(FileOpText(IDS_FO_COPY_INTO_ITSELF, (const wchar_t*)item.path),
                        LoadResourceString(IDS_FO_COPY_FOLDER_TITLE), LoadResourceString(IDS_FO_COPY_FOLDER_SUB), 0);
            return 0;
        }
    }
    DWORD files = 0, folders = 0;
    ULONGLONG totalBytes = 0;
    for (const ClipItem& item : items) {
        if (item.kind == eClipFile) {
            ++files;
            int size = GetFileSize32(item.path);
            if (size != -1) totalBytes += (DWORD)size;
        } else if (item.kind == eClipFolder) {
            totalBytes += kFolderBytes;
            CountFolderItemsAndSize(item.path, folders, files, totalBytes);
        }
    }
    DWORD total = (DWORD)totalBytes, items_ = folders + files;
    CDlg_DualProgress window;
    OpenProgressWindow(window, kCopyIcon, kCopyIconHiRes, LoadResourceString(IDS_FO_FILE_COPY),
                       LoadResourceString(items.GetSize() == 1 ? IDS_FO_COPY_FOLDER_WAIT : IDS_FO_COPY_ITEMS_WAIT));
    window.SetTotalStatus(FileOpText(IDS_FO_COPIED_N, 0, (const wchar_t*)FilesWord(0), items_));
    window.SetTotalPos(0);
    window.SetTotalRange(total);
    window.SetItemStatus(CString());
    window.SetItemPos(0);
    window.SetItemRange(0);
    window.EnableCancel(TRUE);
    UINT state = eCopyAsk;
    DWORD bytes = 0, number = 0, done = 0;
    m_notCopied.RemoveAll();
    CCopyTargets targets(destination);
    for (const ClipItem& item : items) {
        if (item.kind != eClipFile && item.kind != eClipFolder) continue;
        CString folder = FolderOfPath(item.path), name = GetFileNamePart(item.path);
        if (IsInFolder(item.path, destination)) {
            if (move) continue;
            name = MakeCopyName(name, folder);
        }
        UINT r;
        BOOL failed;
        if (item.kind == eClipFile) {
            ++number;
            ULONGLONG size = 0;
            if (GetFileSize64(item.path, &size)) {
                r = _copyFile(targets, item.path, destination, name, (DWORD)size, bytes, total, move, state, &window,
                              number, files);
            } else {
                r = eFileOpSourceNotOpened;
                m_notCopied.Add(item.path);
            }
            failed = r == eFileOpSourceNotOpened || r == eFileOpTargetNotCreated;
        } else {
            r = _copyFolder(targets, item.path, destination, name, bytes, total, move, state, &window, number, files);
            // A folder gone since it was selected (or its destination) would otherwise pass unnoticed.
            failed = r == eFileOpNoSource || r == eFileOpNoDestination;
        }
        if (failed)
            MsgBoxError(FileOpText(IDS_FO_ERROR_COPYING, (const wchar_t*)item.path), LoadResourceString(IDS_FO_ERROR),
                        LoadResourceString(IDS_FO_ERROR_COPYING_SUB), 0);
        if (r == eFileOpCancelled) break;
        if (r != eFileOpDone) continue;
        ++done;
        window.SetTotalStatus(FileOpText(IDS_FO_COPIED_N, done, (const wchar_t*)FilesWord(done), items_));
    }
    window.ShowNow();
    window.DestroyWindow();
    ReportNotCopied();
    return 0;
}

UINT CFSGUI::CopyOneFile(const wchar_t* sourcePath, const wchar_t* destination, BOOL move)
{
    CString source = CeResolveDevicePath(sourcePath), dest = CeResolveDevicePath(destination);
    CString name = GetFileNamePart(source), folder = FolderOfPath(source);
    RemoveTrailingBackslash(dest);
    if (dest.IsEmpty()) dest = L"\\";
    if (CeSameDevicePath(folder, dest)) {
        if (move) return eFileOpDone;
        name = MakeCopyName(name, folder);
    }
    ULONGLONG size64 = 0;
    if (!GetFileSize64(source, &size64)) return eFileOpSourceNotOpened;
    CString target = JoinPath(dest, name);
    CCopyTargets targets(dest);
    auto ask = [&]() -> UINT { return AskReplaceFile(dest, name, FALSE) == IDYES ? eFileOpDone : eFileOpReplaceDeclined; };
    BOOL replace = targets.Existing(dest, name) != INVALID_FILE_ATTRIBUTES;
    if (replace && ask() != eFileOpDone) return eFileOpReplaceDeclined;
    DWORD size = (DWORD)size64;
    CDlg_Progress window;
    window.SetFile(name);
    window.SetFrom(folder);
    window.SetTo(dest);
    window.SetRange(size);
    PrepareFileProgress(window, IDS_PRG_TO, kCopyIcon, kCopyIconHiRes, LoadResourceString(IDS_FO_FILE_COPY),
                        LoadResourceString(IDS_FO_COPY_FILE_WAIT));
    window.SetPos(0);
    window.EnableCancel(TRUE);
    COneBarProgress progress(window, size, IDS_FO_COPIED_BYTES, TRUE);
    UINT r = CopyData(source, target, targets, replace, ask, &progress);
    window.DestroyWindow();
    if (r != eFileOpDone) return r;
    NotifyFileCreated(target);
    if (move) RemoveMovedSource(source);
    return eFileOpDone;
}

UINT CFSGUI::_copyFile(CCopyTargets& targets, const wchar_t* source, const wchar_t* destination, const wchar_t* name,
                       DWORD size, DWORD& bytes, DWORD total, BOOL move, UINT& state, CDlg_DualProgress* window,
                       DWORD number, DWORD count)
{
    // A Cancel seen while the last file's chunks were shown: an empty file has no chunk to look at it.
    if (window && !window->GoOn()) return eFileOpCancelled;
    auto ask = [&]() -> UINT {
        if (state == eCopyNoToAll) return eFileOpSkippedAll;
        if (state == eCopyYesToAll) return eFileOpDone;
        return TakeAnswer(AskReplaceFile(destination, name, TRUE), state, eFileOpSkippedFile);
    };
    BOOL replace = targets.Existing(destination, name) != INVALID_FILE_ATTRIBUTES;
    if (replace) {
        UINT r = ask();
        if (r != eFileOpDone) return r;
    }
    if (window) {
        window->SetItemRange(size);
        DWORD shown = size <= kTransferBufferSize ? size : 0;
        window->SetItemPos(shown);
        window->SetItemStatus(FileOpText(IDS_FO_COPIED_BYTES, shown, size));
        window->SetFile(CString(name) + FileOpText(IDS_OF_N_OF_M, number, count));
        window->SetFrom(FolderOfPath(source));
        window->SetTo(destination);
    }
    CTwoBarProgress progress(window, bytes, total, size, IDS_FO_COPIED_BYTES_TOTAL, IDS_FO_COPIED_BYTES, TRUE);
    CString target = JoinPath(destination, name);
    UINT r = CopyData(source, target, targets, replace, ask, &progress);
    if (r == eFileOpDone) {
        NotifyFileCreated(target);
        if (!move || RemoveMovedSource(source)) return eFileOpDone;
        r = eFileOpNotDeleted;
    }
    if (DidNotGo(r)) m_notCopied.Add(source);
    return r;
}

UINT CFSGUI::_copyFolder(CCopyTargets& targets, const wchar_t* sourcePath, const wchar_t* destinationPath,
                         const wchar_t* name, DWORD& bytes, DWORD total, BOOL move, UINT& state,
                         CDlg_DualProgress* window, DWORD& number, DWORD count)
{
    if (window && !window->GoOn()) return eFileOpCancelled;
    if (!sourcePath || !*sourcePath) return eFileOpNoSource;
    if (!destinationPath || !*destinationPath) return eFileOpNoDestination;
    CString source = sourcePath, destination = destinationPath;
    RemoveTrailingBackslash(source);
    RemoveTrailingBackslash(destination);
    // The folder itself did not go (what it holds is named by the walk below).
    auto notGone = [&](UINT r) {
        m_notCopied.Add(source);
        return r;
    };
    if (!IsDirectory(source)) return notGone(eFileOpNoSource);
    if (!destination.IsEmpty() && !IsDirectory(destination)) return notGone(eFileOpNoDestination);
    if (destination.IsEmpty()) destination = L"\\";
    CString target = JoinPath(destination, name);
    DWORD existing = targets.Existing(destination, name);
    BOOL merge = existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY);
    if (!merge) {
        const BOOL freed = targets.FreeName(destination, name);
        if (freed && CeCreateDirectory(target)) {
            targets.NoteNewFolder(target);
        } else {
            // A folder made by another program since the listing is merged like a listed one; the work
            // folder never is.
            DWORD now = freed ? CeGetFileAttributes(target) : INVALID_FILE_ATTRIBUTES;
            merge = now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY);
            if (!merge) {
                MsgBoxError(FileOpText(IDS_FO_CREATE_FOLDER_FAILED, (const wchar_t*)target),
                            LoadResourceString(IDS_FO_ERROR), LoadResourceString(IDS_FO_COPY_FOLDER_SUB), 0);
                return notGone(eFileOpFolderNotCreated);
            }
            targets.NoteFolder(target);
        }
    }
    if (merge) {
        if (state == eCopyNoToAll) return eFileOpSkippedAll;
        if (state != eCopyYesToAll) {
            int answer = MsgBoxWarningYesNoAll(FileOpText(IDS_FO_MERGE_FOLDER, name), LoadResourceString(IDS_FO_FILE_COPY),
                                               CString());
            UINT r = TakeAnswer(answer, state, eFileOpSkippedFolder);
            if (r != eFileOpDone) return r;
        }
    }
    NotifyFolderCreated(target);
    bytes += kFolderBytes;
    // A skipped entry (the user's answer) and an entry that could not go (named at the end) stay, and so does
    // a moved folder that holds them; the walk goes on with the next entry.
    UINT kept = eFileOpDone;
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(JoinPath(source, L"*.*"), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            CString entry = JoinPath(source, data.cFileName);
            LogNotice(L"%s", (const wchar_t*)entry);
            UINT r;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                r = _copyFolder(targets, entry, target, data.cFileName, bytes, total, move, state, window, number,
                                count);
            } else {
                ++number;
                r = _copyFile(targets, entry, target, data.cFileName, data.nFileSizeLow, bytes, total, move, state,
                              window, number, count);
            }
            if (r == eFileOpCancelled) {
                CeFindClose(search);
                return r;
            }
            if (kept == eFileOpDone) kept = r;
        } while (CeFindNextFile(search, &data));
        CeFindClose(search);
    }
    if (!move || kept != eFileOpDone) return kept;
    if (!RemoveFolder(source)) {
        ReportSourceKept(source, GetLastError());
        return notGone(eFileOpFolderNotRemoved);
    }
    NotifyFolderDeleted(source);
    return eFileOpDone;
}
