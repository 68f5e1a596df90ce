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
#include "explorer/storage/TargetFile.h"
#include "explorer/storage/TransferBuffer.h"
#include "platform/card/StorageCard.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"
#include "platform/device/DevicePaths.h"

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

BOOL IsDiskFull(DWORD error)
{
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

BOOL IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A moved link is refused before anything is copied: the device would refuse to remove it afterwards.
BOOL IsLinkMoved(const wchar_t* source, BOOL move)
{
    return move && CeIsLink(CeGetFileAttributes(source));
}

CString LinkWhy()
{
    return FormatErrorText(ERROR_DEVICE_LINK);
}

// Why a file could not take its target's name: a folder holds it.
CString FolderInTheWay(const wchar_t* target)
{
    return FileOpText(IDS_FO_FOLDER_IN_THE_WAY, target);
}

// Why a target could not be made: the platform's error, after "Create Destination File".
CString TargetNotMade(DWORD error)
{
    return LoadResourceString(IDS_FO_CREATE_TARGET) + L": " + FormatErrorText(error);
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
                      const std::function<UINT()>& askReplace, CTransferProgress* progress, CopyFailure& failure)
{
    auto failed = [&](UINT result, DWORD error, const CString& why) {
        failure = CopyFailure{error, why};
        return result;
    };
    HANDLE from = CeCreateFile(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (from == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return failed(eFileOpSourceNotOpened, error, FormatErrorText(error));
    }
    CString folder = FolderOfPath(target), name = GetFileNamePart(target);
    CTargetFile file(targets, folder, name);
    auto notMade = [&](DWORD error) {
        CeCloseHandle(from);
        return failed(eFileOpTargetNotCreated, error, TargetNotMade(error));
    };
    // A file a card cannot hold is refused before a byte is written, not when its write reaches the limit.
    LARGE_INTEGER sourceBytes{};
    if (GetFileSizeEx(from, &sourceBytes) && !CeCardHoldsFileSize(target, (ULONGLONG)sourceBytes.QuadPart)) {
        CeCloseHandle(from);
        return failed(eFileOpTransferFailed, ERROR_FILE_TOO_LARGE, FormatErrorText(ERROR_FILE_TOO_LARGE));
    }
    // A read-only target is refused as the device refuses to truncate it.
    const DWORD targetAttributes = targets.Existing(folder, name);
    if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_READONLY))
        return notMade(ERROR_ACCESS_DENIED);
    // A target the listing says is missing is made in place where a work file would cost room (on a card).
    BOOL made;
    if (!replace && targets.WritesInPlace(folder)) {
        made = file.CreateNew();
        if (!made && GetLastError() == ERROR_FILE_EXISTS) {
            // Made by someone else since the folder was listed: asked about now.
            const DWORD now = CeGetFileAttributes(target);
            if (IsFolder(now)) {
                CeCloseHandle(from);
                return failed(eFileOpTargetNotCreated, ERROR_ALREADY_EXISTS, FolderInTheWay(target));
            }
            const UINT answer = askReplace();
            if (answer != eFileOpDone) {
                CeCloseHandle(from);
                return answer;
            }
            if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_READONLY)) return notMade(ERROR_ACCESS_DENIED);
            replace = TRUE;
            made = file.CreateReplacement(TRUE);
        }
    } else {
        made = file.CreateReplacement(replace);
    }
    if (!made) return notMade(GetLastError());
    DWORD error = 0;
    TransferResult result = TransferFileData(from, file.Handle(), progress, &error);
    CeCloseHandle(from);
    if (result == TransferResult::Cancelled) return eFileOpCancelled;
    if (result != TransferResult::Done) return failed(eFileOpTransferFailed, error, FormatErrorText(error));
    if (file.Commit()) return eFileOpDone;
    error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS || replace) return failed(eFileOpTargetNotCreated, error, TargetNotMade(error));
    // A target made by someone else since the folder was listed is asked about now.
    const UINT answer = askReplace();
    if (answer != eFileOpDone) return answer;
    const DWORD now = CeGetFileAttributes(target);
    if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_READONLY))
        return failed(eFileOpTargetNotCreated, ERROR_ACCESS_DENIED, TargetNotMade(ERROR_ACCESS_DENIED));
    file.AllowReplace();
    if (file.Commit()) return eFileOpDone;
    error = GetLastError();
    return failed(eFileOpTargetNotCreated, error, TargetNotMade(error));
}

UINT CFSGUI::NoteNotCopied(const wchar_t* source, UINT result, const CopyFailure& failure)
{
    if (!DidNotGo(result)) return result;
    // A full destination ends the walk: every later file would fail alike.
    if (IsDiskFull(failure.error)) {
        m_diskFull = FileOpText(IDS_FO_DISK_FULL_STOPPED, source, (const wchar_t*)failure.why);
        return eFileOpDiskFull;
    }
    m_notCopied.Add(CString(source) + L": " + failure.why);
    return result;
}

BOOL CFSGUI::RemoveMovedSource(const wchar_t* source, CopyFailure& failure)
{
    if (DeleteFileItem(source)) {
        NotifyFileDeleted(source);
        return TRUE;
    }
    const DWORD error = GetLastError();
    failure = CopyFailure{error, FileOpText(IDS_FO_WHY_SOURCE_KEPT, (const wchar_t*)FormatErrorText(error))};
    return FALSE;
}

void CFSGUI::ReportNotCopied()
{
    // One box per cause: the full destination that ended the operation, then every other item that did not go.
    if (!m_diskFull.IsEmpty())
        MsgBoxError(m_diskFull, LoadResourceString(IDS_FO_ERROR), LoadResourceString(IDS_FO_ERROR_COPYING_SUB), 0);
    m_diskFull.Empty();
    if (m_notCopied.IsEmpty()) return;
    CString list;
    for (const CString& line : m_notCopied) list += line + L"\r\n";
    MsgBoxWarning(FileOpText(IDS_FO_NOT_COPIED, m_notCopied.GetSize(), (const wchar_t*)list),
                  LoadResourceString(IDS_FO_FILE_COPY), LoadResourceString(IDS_FO_ERROR_COPYING_SUB), 0);
    m_notCopied.RemoveAll();
}

BOOL CFSGUI::CopySelection(const CArrayClip& items, const CString& destination, BOOL move)
{
    if (!PasteFolderIsThere(destination)) return FALSE;
    return CopySelectionResult(items, destination, move) != eFileOpSourceNotOpened;
}

UINT CFSGUI::CopySelectionResult(const CArrayClip& selection, const wchar_t* destinationPath, BOOL move)
{
    if (selection.IsEmpty()) return 0;
    // Compared as the items they name: a move onto itself spelled with "." or ".." steps or a short name
    // would otherwise replace each file with its copy and then delete it.
    const CArrayClip items = ResolvedItems(selection);
    CString destination = CeResolveDevicePath(destinationPath);
    if (items.GetSize() == 1 && items[0].kind == eClipFile) return CopyOneFile(items[0].path, destination, move);
    for (const ClipItem& item : items) {
        if (item.kind == eClipFolder && CeIsWithinDeviceFolder(destination, item.path)) {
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
    m_diskFull.Empty();
    CCopyTargets targets(destination);
    for (const ClipItem& item : items) {
        if (item.kind != eClipFile && item.kind != eClipFolder) continue;
        CString folder = FolderOfPath(item.path), name = GetFileNamePart(item.path);
        if (IsInFolder(item.path, destination)) {
            if (move) continue;
            name = MakeCopyName(name, folder);
        }
        UINT r;
        if (item.kind == eClipFile) {
            ++number;
            ULONGLONG size = 0;
            if (GetFileSize64(item.path, &size)) {
                r = _copyFile(targets, item.path, destination, name, (DWORD)size, bytes, total, move, state, &window,
                              number, files);
            } else {
                const DWORD error = GetLastError();
                r = NoteNotCopied(item.path, eFileOpSourceNotOpened, CopyFailure{error, FormatErrorText(error)});
            }
        } else {
            r = _copyFolder(targets, item.path, destination, name, bytes, total, move, state, &window, number, files);
        }
        // Whatever did not go is named once, in the box at the end.
        if (r == eFileOpCancelled || r == eFileOpDiskFull) break;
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
    auto report = [&](UINT result, const CopyFailure& failure) {
        MsgBoxError(FileOpText(IDS_FO_COPY_FAILED, (const wchar_t*)source, (const wchar_t*)failure.why),
                    LoadResourceString(IDS_FO_ERROR), LoadResourceString(IDS_FO_ERROR_COPYING_SUB), 0);
        return result;
    };
    ULONGLONG size64 = 0;
    if (!GetFileSize64(source, &size64)) {
        // Renamed or removed by another program since it was cut or copied: said, nothing is made.
        const DWORD error = GetLastError();
        return report(eFileOpSourceNotOpened, CopyFailure{error, FormatErrorText(error)});
    }
    if (IsLinkMoved(source, move)) return report(eFileOpSourceNotOpened, CopyFailure{ERROR_DEVICE_LINK, LinkWhy()});
    CString target = JoinPath(dest, name);
    CCopyTargets targets(dest);
    const DWORD existing = targets.Existing(dest, name);
    if (IsFolder(existing))
        return report(eFileOpTargetNotCreated, CopyFailure{ERROR_ALREADY_EXISTS, FolderInTheWay(target)});
    auto ask = [&]() -> UINT { return AskReplaceFile(dest, name, FALSE) == IDYES ? eFileOpDone : eFileOpReplaceDeclined; };
    BOOL replace = existing != INVALID_FILE_ATTRIBUTES;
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
    CopyFailure failure;
    UINT r = CopyData(source, target, targets, replace, ask, &progress, failure);
    window.DestroyWindow();
    if (DidNotGo(r)) return report(r, failure);
    if (r != eFileOpDone) return r;
    NotifyFileCreated(target);
    if (move && !RemoveMovedSource(source, failure))
        MsgBoxWarning(FileOpText(IDS_FO_SOURCE_NOT_REMOVED, (const wchar_t*)source,
                                 (const wchar_t*)FormatErrorText(failure.error)),
                      LoadResourceString(IDS_FO_FILE_COPY), CString(), 0);
    return eFileOpDone;
}

UINT CFSGUI::_copyFile(CCopyTargets& targets, const wchar_t* source, const wchar_t* destination, const wchar_t* name,
                       DWORD size, DWORD& bytes, DWORD total, BOOL move, UINT& state, CDlg_DualProgress* window,
                       DWORD number, DWORD count)
{
    CString target = JoinPath(destination, name);
    const DWORD existing = targets.Existing(destination, name);
    // A Cancel seen while the last file's chunks were shown: a file with data is looked at before its first
    // chunk is written (nothing of it is kept then); an empty file, or one that would be asked about, now.
    if (window && (size == 0 || existing != INVALID_FILE_ATTRIBUTES) && !window->GoOn()) return eFileOpCancelled;
    if (IsFolder(existing))
        return NoteNotCopied(source, eFileOpTargetNotCreated, CopyFailure{ERROR_ALREADY_EXISTS, FolderInTheWay(target)});
    if (IsLinkMoved(source, move))
        return NoteNotCopied(source, eFileOpSourceNotOpened, CopyFailure{ERROR_DEVICE_LINK, LinkWhy()});
    auto ask = [&]() -> UINT {
        if (state == eCopyNoToAll) return eFileOpSkippedAll;
        if (state == eCopyYesToAll) return eFileOpDone;
        return TakeAnswer(AskReplaceFile(destination, name, TRUE), state, eFileOpSkippedFile);
    };
    BOOL replace = existing != INVALID_FILE_ATTRIBUTES;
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
    CopyFailure failure;
    UINT r = CopyData(source, target, targets, replace, ask, &progress, failure);
    if (r == eFileOpDone) {
        NotifyFileCreated(target);
        if (!move || RemoveMovedSource(source, failure)) return eFileOpDone;
        r = eFileOpNotDeleted;
    }
    return NoteNotCopied(source, r, failure);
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
    auto notGone = [&](UINT r, DWORD error, const CString& why) { return NoteNotCopied(source, r, CopyFailure{error, why}); };
    auto missing = [&](UINT r) {
        const DWORD error = GetLastError() ? GetLastError() : ERROR_DIRECTORY;
        return notGone(r, error, FormatErrorText(error));
    };
    const DWORD sourceAttributes = CeGetFileAttributes(source);
    // The device acts on no link: the copy would hold what it points to, and a move could not remove it.
    if (CeIsLink(sourceAttributes)) return notGone(eFileOpSourceNotOpened, ERROR_DEVICE_LINK, LinkWhy());
    if (!IsFolder(sourceAttributes)) return missing(eFileOpNoSource);
    if (!destination.IsEmpty() && !IsDirectory(destination)) return missing(eFileOpNoDestination);
    if (destination.IsEmpty()) destination = L"\\";
    CString target = JoinPath(destination, name);
    DWORD existing = targets.Existing(destination, name);
    BOOL merge = IsFolder(existing);
    if (!merge) {
        const BOOL freed = targets.FreeName(destination, name);
        if (freed && CeCreateDirectory(target)) {
            targets.NoteNewFolder(target);
        } else {
            // A folder made by another program since the listing is merged like a listed one; the work
            // folder never is.
            const DWORD error = GetLastError();
            merge = freed && IsFolder(CeGetFileAttributes(target));
            if (!merge) {
                const CString why = FileOpText(IDS_FO_CREATE_FOLDER_FAILED, (const wchar_t*)target);
                return notGone(eFileOpFolderNotCreated, error,
                               IsDiskFull(error) ? why + L": " + FormatErrorText(error) : why);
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
    // a moved folder that holds them; the walk goes on with the next entry, unless the destination is full.
    UINT kept = eFileOpDone;
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(JoinPath(source, L"*.*"), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            CString entry = JoinPath(source, data.cFileName);
            LogNotice(L"%s", (const wchar_t*)entry);
            UINT r;
            // A link goes to the folder's copy, which refuses it.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || CeIsLink(data.dwFileAttributes)) {
                r = _copyFolder(targets, entry, target, data.cFileName, bytes, total, move, state, window, number,
                                count);
            } else {
                ++number;
                r = _copyFile(targets, entry, target, data.cFileName, data.nFileSizeLow, bytes, total, move, state,
                              window, number, count);
            }
            if (r == eFileOpCancelled || r == eFileOpDiskFull) {
                CeFindClose(search);
                return r;
            }
            if (kept == eFileOpDone) kept = r;
        } while (CeFindNextFile(search, &data));
        CeFindClose(search);
    }
    if (!move || kept != eFileOpDone) return kept;
    if (!RemoveFolder(source)) {
        const DWORD error = GetLastError();
        return notGone(eFileOpFolderNotRemoved, error,
                       FileOpText(IDS_FO_WHY_SOURCE_KEPT, (const wchar_t*)FormatErrorText(error)));
    }
    NotifyFolderDeleted(source);
    return eFileOpDone;
}
