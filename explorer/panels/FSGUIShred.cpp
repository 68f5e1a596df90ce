// The shredder: every byte of a file overwritten in place (at least one pass, whatever the settings say),
// the name optionally scrubbed by 26 renames, then the file deleted. A file that cannot be opened or
// written is reported, never counted as shredded. Cancel is heeded before each file and each chunk: the
// file being shredded stays, partly overwritten, and no byte of a file after it is touched.
#include "explorer/panels/FSGUI.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/DualProgressDialog.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/ProgressDialog.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/FileOpProgress.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/panels/FolderWalks.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/resources/DialogIds.h"
#include "explorer/resources/FileOpsIds.h"
#include "explorer/storage/FileTransfer.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"

#include <cstdlib>
#include <cwchar>

namespace {

// A stored count of 0 becomes 1, so a file is never deleted without at least one round of
// overwriting. ShredBytesFor and OverwriteFile both read the count here, which keeps progress
// range and actual writes in step.
DWORD Passes()
{
    DWORD passes = GetProfileSettings().m_dwShredPasses;
    return passes == 0 ? 1 : passes;
}

// When set, this takes precedence over the pass count: OverwriteFile writes the file once with
// zeros and Passes() is not consulted.
BOOL ZeroFillOnly()
{
    return GetProfileSettings().m_bShredZeroFillOnly != 0;
}

// Only a count of exactly 1 takes the singular word; 0 and 2 both take the plural.
CString DeletedStatus(DWORD done, DWORD items)
{
    return FileOpText(IDS_FO_DELETED_N, done, (const wchar_t*)LoadResourceString(done == 1 ? IDS_WORD_FILE : IDS_WORD_FILES),
                items);
}

// The error code is a parameter because calls made between the failure and the message can replace
// the thread's last error. Callers capture it first.
void ReportShredFailure(const wchar_t* path, DWORD error)
{
    MsgBoxError(FileOpText(IDS_FO_SHRED_FAILED, path, (const wchar_t*)FormatErrorText(error)), LoadResourceString(IDS_FO_SHRED),
                CString(), 0);
}

// A file of a walk or a selection that stays: the platform's own words for one that could not be opened or
// written (read-only, a link), as a file shredded alone is told; the warning of a file in use otherwise.
void ReportNotShredded(const wchar_t* path, UINT result, DWORD error)
{
    if (result == eFileOpSourceNotOpened) ReportShredFailure(path, error);
    else ReportCannotDelete(path);
}

} // namespace

// Number of bytes OverwriteFile will write for a file of this size, used as the progress range. A
// 1000-byte file with 2 passes gives 1000 * 3 * 2 = 6000; with zero fill only it gives 1000. The
// factor 3 is the length of the patterns array in OverwriteFile, so the two must change together.
ULONGLONG ShredBytesFor(ULONGLONG size)
{
    return ZeroFillOnly() ? size : size * 3 * Passes();
}

// Overwrites the contents and leaves the file under its name; scrubbing and deleting are
// FinishShred's part. On FALSE the reason is in *error, so error must point to a real DWORD.
// ERROR_CANCELLED there means the user stopped, and callers test for it before they report a
// failure.
BOOL CFSGUI::OverwriteFile(const wchar_t* path, CTransferProgress* progress, DWORD* error)
{
    // OPEN_EXISTING keeps the file's length, where a truncating open would leave nothing to
    // overwrite. Sharing is for reading only, so the open fails while another handle has the file
    // open for writing.
    HANDLE file = CeCreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return FALSE;
    }
    LARGE_INTEGER length;
    ULONGLONG size = GetFileSizeEx(file, &length) ? (ULONGLONG)length.QuadPart : 0;
    TransferResult result = TransferResult::Done;
    if (ZeroFillOnly()) {
        result = WriteFilledData(file, size, 0, progress, error);
    } else {
        srand(GetTickCount());
        // One pass runs through all three fills in this order, so 2 passes write the file six
        // times.
        const int patterns[] = {0x00, 0xFF, kRandomFill};
        // An empty file has nothing to overwrite, and its passes would write nothing that Cancel could stop.
        for (DWORD pass = 0; size > 0 && pass < Passes() && result == TransferResult::Done; ++pass) {
            for (int fill : patterns) {
                // Each fill leaves the file pointer at the end of what it wrote. Without going
                // back to offset 0, the next fill would be appended and the file would grow while
                // the first bytes kept their earlier fill.
                LARGE_INTEGER start = {};
                if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
                    *error = GetLastError();
                    result = TransferResult::WriteFailed;
                    break;
                }
                result = WriteFilledData(file, size, fill, progress, error);
                // This leaves only the inner loop; the outer loop ends because its condition tests
                // result as well.
                if (result != TransferResult::Done) break;
            }
        }
    }
    if (result == TransferResult::Cancelled) *error = ERROR_CANCELLED;
    // The data must reach the card before the name goes.
    if (result == TransferResult::Done && !CeFlushFileBuffers(file)) {
        *error = GetLastError();
        result = TransferResult::WriteFailed;
    }
    // The close stands first in the condition so that it runs whatever happened before. Its own
    // failure counts only when all went well until then, which keeps the first error for the
    // caller.
    if (!CeCloseHandle(file) && result == TransferResult::Done) {
        *error = GetLastError();
        result = TransferResult::WriteFailed;
    }
    return result == TransferResult::Done;
}

// Renames the file 26 times, with every character of the name except dots replaced by A, then B,
// up to Z: ab.txt becomes AA.AAA and ends as ZZ.ZZZ. The path is updated after each successful
// rename, so even when one fails it holds the name the file has now.
UINT CFSGUI::_scrubFileName(CString& path)
{
    // In \Docs\ab.txt the last backslash is at index 5, so the name starts at 6. Without a
    // backslash ReverseFind gives -1, the sum is 0 and nothing is renamed.
    const int name = path.ReverseFind(L'\\') + 1;
    if (name == 0) return eFileOpNoSource;
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        CString next = path;
        for (int i = name; i < next.GetLength(); ++i)
            if (next[i] != L'.') next.SetAt(i, letter);
        if (!CeMoveFile(path, next)) return eFileOpScrubFailed;
        path = next;
    }
    return eFileOpDone;
}

// Call it only after OverwriteFile has succeeded. A failed scrub does not prevent the delete: path
// then holds the last name reached, and that is the file deleted. The caller's string is changed,
// so callers pass a copy and keep the original path for their notices.
BOOL CFSGUI::FinishShred(CString& path)
{
    if (GetProfileSettings().m_bShredFileNames) _scrubFileName(path);
    return DeleteFileItem(path);
}

// Shreds a single file with its own question, window and messages. ShredSelection comes here when
// the selection resolves to one file.
UINT CFSGUI::ShredFile(const wchar_t* path)
{
    LogTrace(L"CFSGUI::ShredFile: %s ...", path);
    CString name = GetFileNamePart(path), folder;
    GetFolderOfPath(path, folder);
    if (MsgBoxWarningYesNo(FileOpText(IDS_FO_CONFIRM_SHRED_FILE, (const wchar_t*)name), LoadResourceString(IDS_FO_SHRED),
                           LoadResourceString(IDS_FO_CONFIRM_PERMANENT), 0) != IDYES)
        return eFileOpCancelled;
    ULONGLONG size = 0;
    // A trial open for writing, so that a file that refuses it is reported before the progress
    // window appears.
    HANDLE probe = CeCreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        LogNotice(L"Error opening file");
        ReportShredFailure(path, error);
        return eFileOpSourceNotOpened;
    }
    // The trial handle must be closed before OverwriteFile opens the file: it has write access,
    // which that open's read-only sharing would not tolerate.
    CeCloseHandle(probe);
    GetFileSize64(path, &size);
    LogTrace(L"CFSGUI::ShredFile filesize: %d", (DWORD)size);
    DWORD range = (DWORD)ShredBytesFor(size);
    CDlg_Progress window;
    OpenFileProgress(window, IDS_PRG_TO, kFileOpIcon, kFileOpIconHiRes, LoadResourceString(IDS_FO_SHREDDING),
                     LoadResourceString(IDS_FO_SHREDDING_WAIT));
    window.SetFile(name);
    window.SetFrom(folder);
    window.SetRange(range);
    window.SetPos(0);
    COneBarProgress progress(window, range, IDS_FO_SHREDDED_BYTES, TRUE);
    DWORD error = 0;
    BOOL written = OverwriteFile(path, &progress, &error);
    window.DestroyWindow();
    // The user's own stop needs no message. The file keeps its name, since FinishShred has not
    // run.
    if (!written && error == ERROR_CANCELLED) return eFileOpCancelled;
    if (!written) {
        ReportShredFailure(path, error);
        return eFileOpSourceNotOpened;
    }
    // The warning names the file as it is called after scrubbing, while the deletion notice
    // carries the original path.
    CString last = path;
    if (!FinishShred(last)) ReportCannotDelete(GetFileNamePart(last));
    else NotifyFileDeleted(path);
    LogTrace(L"CFSGUI::ShredFile.");
    return eFileOpDone;
}

// The question is asked here because ShredSelection asks none of its own for a folder; the folder
// then goes through it as a selection of one item.
void CFSGUI::ShredFolder(const wchar_t* path)
{
    if (MsgBoxWarningYesNo(FileOpText(IDS_FO_CONFIRM_SHRED_FOLDER, (const wchar_t*)GetFileNamePart(path)),
                           LoadResourceString(IDS_FO_SHRED), LoadResourceString(IDS_FO_CONFIRM_PERMANENT), 0) != IDYES)
        return;
    CArrayClip items;
    items.Add(ClipItem{eClipFolder, path});
    ShredSelection(items);
}

// Counts everything first to size the bars, then shreds item by item. A file that fails is
// reported and the next item follows; Cancel ends the loop. Apart from a lone file, whose result
// is ShredFile's, the return value is 0 in every case.
UINT CFSGUI::ShredSelection(const CArrayClip& selection)
{
    LogTrace(L"void CFSGUI::ShredSelection(const CArrayClip& arrData)");
    if (selection.IsEmpty()) return 0;
    const CArrayClip items = ResolvedItems(selection);
    if (items.GetSize() == 1 && items[0].kind == eClipFile) return ShredFile(items[0].path);
    DWORD folders = 0, files = 0;
    ULONGLONG bytes64 = 0;
    for (const ClipItem& item : items) {
        if (item.kind == eClipFile) {
            ++files;
            int size = GetFileSize32(item.path);
            // A size of -1 adds nothing to the total, though the file is still counted and tried.
            // The cast stops other negative values from sign-extending into a huge 64-bit number.
            if (size != -1) bytes64 += (DWORD)size;
        } else if (item.kind == eClipFolder) {
            CountFolderItemsAndSize(item.path, folders, files, bytes64);
        }
    }
    DWORD itemsTotal = folders + files, total = (DWORD)ShredBytesFor(bytes64);
    LogNotice(L"ShredSelection total items: %d,   total size: %d", itemsTotal, total);
    CDlg_DualProgress window;
    BOOL oneFolder = items.GetSize() == 1;
    OpenProgressWindow(window, kFileOpIcon, kFileOpIconHiRes, LoadResourceString(IDS_FO_SHREDDING),
                       LoadResourceString(oneFolder ? IDS_FO_SHRED_FOLDER_WAIT : IDS_FO_SHREDDING_WAIT));
    window.SetTotalStatus(DeletedStatus(0, itemsTotal));
    window.SetTotalPos(0);
    window.SetTotalRange(total);
    window.SetItemStatus(CString());
    window.SetItemPos(0);
    window.SetItemRange(0);
    LogNotice(L"Begin shredding the items: %d", items.GetSize());
    // Both are passed by reference down through the folder recursion, so one running pair serves
    // the whole selection.
    DWORD bytes = 0, done = 0;
    for (int i = 0; i < items.GetSize() && window.GoOn(); ++i) {
        const ClipItem& item = items[i];
        LogNotice(L"Shredding item: %d", i);
        UINT r;
        if (item.kind == eClipFile) {
            LogNotice(L"Shredding(%d) file: %s ...", i, (const wchar_t*)item.path);
            r = _shredFile(item.path, bytes, total, &window);
            if (r == eFileOpCancelled) break;
            if (r != eFileOpDone) {
                ReportNotShredded(item.path, r, GetLastError());
                continue;
            }
            LogNotice(L"Shredding(%d) file: %s done.", i, (const wchar_t*)item.path);
            ++done;
            NotifyFileDeleted(item.path);
        } else if (item.kind == eClipFolder) {
            LogNotice(L"Shredding(%d) folder: %s done.", i, (const wchar_t*)item.path);
            r = _shredFolder(item.path, bytes, total, &window, done);
            if (r == eFileOpCancelled) break;
            if (r != eFileOpDone) continue;
            NotifyFolderDeleted(item.path);
        } else {
            continue;
        }
        window.SetTotalStatus(DeletedStatus(done, itemsTotal));
    }
    window.DestroyWindow();
    return 0;
}

// Shreds one file of a larger job without showing messages; the caller reports from the result
// code and the last error. window may be null, in which case no bar is set and Cancel is not
// checked here.
UINT CFSGUI::_shredFile(const wchar_t* path, DWORD& bytes, DWORD total, CDlg_DualProgress* window)
{
    LogTrace(L"CFSGUI::_shredFile: %s ...", path);
    if (window && !window->GoOn()) return eFileOpCancelled;
    ULONGLONG size = 0;
    if (!GetFileSize64(path, &size)) {
        LogNotice(L"Error opening file: %s", path);
        return eFileOpSourceNotOpened;
    }
    LogTrace(L"CFSGUI::_shredFile filesize: %d", (DWORD)size);
    if (window) {
        window->SetItemRange((DWORD)ShredBytesFor(size));
        window->SetItemPos(0);
        window->SetTotalStatus(FileOpText(IDS_FO_SHRED_FILE_LINE, path));
    }
    CTwoBarProgress progress(window, bytes, total, 0, IDS_FO_SHREDDED_BYTES, 0, TRUE);
    DWORD error = 0;
    if (!OverwriteFile(path, &progress, &error)) {
        if (error == ERROR_CANCELLED) return eFileOpCancelled;
        LogNotice(L"Error opening file: %s", path);
        // Closing the file and logging may have replaced the last error, so it is set again just
        // before the return for the caller's GetLastError().
        SetLastError(error);
        return eFileOpSourceNotOpened;
    }
    CString last = path;
    if (!FinishShred(last)) return eFileOpNotDeleted;
    LogTrace(L"CFSGUI::_shredFile.");
    return eFileOpDone;
}

// Works depth first: files are shredded and subfolders removed by their own call before this
// folder is removed, as a folder must be empty by then.
UINT CFSGUI::_shredFolder(const wchar_t* folderPath, DWORD& bytes, DWORD total, CDlg_DualProgress* window, DWORD& done)
{
    LogTrace(L"CFSGUI::_shredFolder: %s", folderPath);
    if (window && !window->GoOn()) return eFileOpCancelled;
    CString folder;
    UINT r = WalkFolder(folderPath, folder, [&](const CString& entry, BOOL isFolder) {
        // A failure inside a subfolder is passed up without another message, because the inner
        // call has already reported the file.
        if (isFolder) return _shredFolder(entry, bytes, total, window, done);
        UINT result = _shredFile(entry, bytes, total, window);
        if (result == eFileOpDone) {
            ++done;
            NotifyFileDeleted(entry);
        } else if (result != eFileOpCancelled) {
            // The folder stays; the user learns which file stopped it, and why.
            ReportNotShredded(entry, result, GetLastError());
        }
        return result;
    });
    // After a failure or Cancel the folder is left in place with whatever it still holds.
    if (r != eFileOpDone) return r;
    LogNotice(L"delete %s", (const wchar_t*)folder);
    if (RemoveFolder(folder)) return eFileOpDone;
    LogNotice(L"!!! %s", (const wchar_t*)FormatErrorText(GetLastError()));
    return eFileOpFolderNotRemoved;
}
