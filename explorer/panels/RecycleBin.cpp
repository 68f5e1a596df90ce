/*
 * Moves files and folders into the bin folder as items, lists the top level of the bin for a pane
 * and restores single file items. A file passes CheckSource and PrepareFileItem, then WriteItem
 * creates the item and calls back into CopyDataIn for the data; MoveFolderToBin walks a folder and
 * sends its files down the same path. The header, both descriptors and m_lastError are members
 * these steps share, so one CRecycleBin can run only one operation at a time, and an error code
 * has to be read before the next call replaces it.
 */
#include "explorer/panels/RecycleBin.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/DualProgressDialog.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/ProgressDialog.h"
#include "explorer/core/RecycleBinFolder.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/FileOpProgress.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/panels/FolderWalks.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelInterfaces.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/resources/DialogIds.h"
#include "explorer/resources/FileOpsIds.h"
#include "explorer/storage/FileTransfer.h"
#include "explorer/storage/StorageErrors.h"
#include "explorer/storage/TransferBuffer.h"
#include "explorer/storage/WorkFile.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"
#include "platform/device/DevicePaths.h"

namespace {

CRecycleBin* g_pRecycleBin = nullptr;

constexpr int kNameAttempts = 100;

CString BinFolder()
{
    return GetProfileSettings().m_strRecycleBinPath;
}

CString FilesWord(DWORD count)
{
    // Only a count of 1 takes the singular; 0 takes the plural.
    return LoadResourceString(count == 1 ? IDS_WORD_FILE : IDS_WORD_FILES);
}

// A temporary name in the folder (made unique by creating it empty; it is removed again).
BOOL FreshName(const wchar_t* folder, CString& name)
{
    name = CreateFreshFile(folder, L"");
    if (name.IsEmpty()) return FALSE;
    // The file is deleted again because only its name is wanted. From here on another caller could
    // take that name, so the callers create exclusively and try again on a collision.
    CeDeleteFile(name);
    return TRUE;
}

// A fresh descriptor with the find data of the path as found now and the path as its source.
BOOL DescribeSource(const wchar_t* path, RBITEMDESCR* descriptor)
{
    InitItemDescriptor(descriptor);
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(path, &data);
    if (search == INVALID_HANDLE_VALUE) return FALSE;
    CeFindClose(search);
    WIN32_FIND_DATAW& kept = descriptor->findData;
    // The fields are copied one by one, so those left out keep the values InitItemDescriptor gave
    // them.
    kept.dwFileAttributes = data.dwFileAttributes;
    kept.ftCreationTime = data.ftCreationTime;
    kept.ftLastAccessTime = data.ftLastAccessTime;
    kept.ftLastWriteTime = data.ftLastWriteTime;
    kept.nFileSizeHigh = data.nFileSizeHigh;
    kept.nFileSizeLow = data.nFileSizeLow;
    lstrcpynW(kept.cFileName, data.cFileName, MAX_PATH);
    // lstrcpynW cuts at kRbPathChars - 1 characters without reporting it. CheckHoldable has
    // refused longer paths before this point, so the recorded source path is whole.
    lstrcpynW(descriptor->sourcePath, path, kRbPathChars);
    return TRUE;
}

// The date and time of a file time in the user's short formats.
CString FormatFileTime(const FILETIME& time)
{
    FILETIME local;
    SYSTEMTIME st;
    wchar_t date[64] = L"", clock[64] = L"";
    // A file time is in UTC and has to become local before it is split into date and clock. A time
    // that cannot be converted gives an empty text.
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &st)) return CString();
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 64);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, clock, 64);
    return CString(date) + L" " + clock;
}

} // namespace

HANDLE CreateRecycleItemFile(const wchar_t* folder, CString& path)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        CString name;
        if (!FreshName(folder, name)) return INVALID_HANDLE_VALUE;
        // Swaps the last three characters for the item extension, so the fresh name must end in a
        // three-letter one: "\Bin\ab12.tmp" would become "\Bin\ab12.wrb".
        name = name.Left(name.GetLength() - 3) + L"wrb";
        // CREATE_NEW fails on an existing file instead of emptying it, and share mode 0 keeps
        // others from opening the item while it is being written.
        HANDLE item = CeCreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (item != INVALID_HANDLE_VALUE) {
            path = name;
            return item;
        }
        DWORD error = GetLastError();
        // Only a name collision is worth another attempt. Any other error, such as a full volume,
        // ends the loop at once instead of recurring up to kNameAttempts times.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

BOOL CreateRecycleItemFolder(const wchar_t* folder, CString& path)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        CString name;
        if (!FreshName(folder, name)) return FALSE;
        // Drops the dot and the three-letter extension, so "\Bin\ab12.tmp" would give the folder
        // "\Bin\ab12".
        name = name.Left(name.GetLength() - 4);
        if (CeCreateDirectory(name)) {
            path = name;
            return TRUE;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
    }
    return FALSE;
}

CRecycleBin::CRecycleBin()
{
    InitItemHeader(&m_header);
    InitItemDescriptor(&m_fileDescriptor);
    InitItemDescriptor(&m_folderDescriptor);
    g_pRecycleBin = this;
}

CRecycleBin::~CRecycleBin()
{
    // Withdraws the pointer only while it still names this object, so destroying an older bin does
    // not hide one built after it.
    if (g_pRecycleBin == this) g_pRecycleBin = nullptr;
}

CRecycleBin* GetRecycleBin()
{
    return g_pRecycleBin;
}

UINT CRecycleBin::CheckSource(const wchar_t* path, BOOL refuseSystem, BOOL refuseReadOnly, BOOL refuseRom,
                               BOOL walked)
{
    if (!path || !*path) return eRecycleEmptyPath;
    if (!walked && IsInRecycleBinFolder(path)) return eRecycleInBin;
    DWORD attributes = CeGetFileAttributes(path);
    // This test has to precede the flag tests: INVALID_FILE_ATTRIBUTES has every bit set, so a
    // missing file would otherwise pass for a folder, a system file and so on.
    if (attributes == INVALID_FILE_ATTRIBUTES) return eRecycleMissing;
    // Asked before the folder test, so a link to a folder is refused as a link and not reported as
    // a folder.
    if (CheckHoldable(path, attributes) != eRecycleDone) return eRecycleRefused;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return eRecycleIsFolder;
    if (refuseSystem && (attributes & FILE_ATTRIBUTE_SYSTEM)) return eRecycleSystem;
    if (refuseReadOnly && (attributes & FILE_ATTRIBUTE_READONLY)) return eRecycleReadOnly;
    if (refuseRom && (attributes & CE_FILE_ATTRIBUTE_INROM)) return eRecycleInRom;
    return eRecycleDone;
}

UINT CRecycleBin::CheckHoldable(const wchar_t* path, DWORD attributes)
{
    // kRbPathChars includes the terminating null, so a path of kRbPathChars - 1 characters is the
    // longest that fits. An item that can be held sets m_lastError to 0, which clears the error of
    // an earlier entry in a walk.
    m_lastError = CeIsLink(attributes) ? ERROR_DEVICE_LINK : wcslen(path) >= kRbPathChars ? ERROR_FILENAME_EXCED_RANGE : 0;
    return m_lastError ? eRecycleRefused : eRecycleDone;
}

BOOL CRecycleBin::PrepareFileItem(const wchar_t* path)
{
    InitItemHeader(&m_header);
    return DescribeSource(path, &m_fileDescriptor);
}

// Copies the source into the open item; the item stays open, the source is closed.
UINT CRecycleBin::CopyDataIn(HANDLE item, CTransferProgress& progress)
{
    HANDLE from =
        CeCreateFile(m_fileDescriptor.sourcePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (from == INVALID_HANDLE_VALUE) {
        m_lastError = GetLastError();
        return eRecycleUnreadable;
    }
    TransferResult result = TransferFileData(from, item, &progress, &m_lastError);
    CeCloseHandle(from);
    if (result == TransferResult::Cancelled) return eRecycleCancelled;
    if (result != TransferResult::Done) return eRecycleCopyFailed;
    // A source that changed size while it was copied: the descriptor is written again with the bytes copied,
    // so the item restores what it holds.
    LARGE_INTEGER end{}, start{};
    // The descriptor lies directly behind the header, so rewriting it starts at kRbHeaderSize.
    start.QuadPart = kRbHeaderSize;
    WIN32_FIND_DATAW& kept = m_fileDescriptor.findData;
    // Moving by zero from the current position changes nothing and returns where the copy ended.
    if (SetFilePointerEx(item, LARGE_INTEGER{}, &end, FILE_CURRENT)) {
        // What lies before kRbItemDataOffset is header and descriptor. If 5000 bytes were recorded
        // and the source grew to 5200, the position is kRbItemDataOffset + 5200, copied is 5200,
        // and the two size fields become 0 and 5200.
        const ULONGLONG copied = (ULONGLONG)end.QuadPart - kRbItemDataOffset;
        if (copied == ((ULONGLONG)kept.nFileSizeHigh << 32 | kept.nFileSizeLow)) return eRecycleDone;
        kept.nFileSizeHigh = (DWORD)(copied >> 32);
        kept.nFileSizeLow = (DWORD)copied;
        if (SetFilePointerEx(item, start, nullptr, FILE_BEGIN) && WriteItemDescriptor(item, m_fileDescriptor))
            return eRecycleDone;
    }
    // Reached when a seek or the second descriptor write fails. The item would then record a wrong
    // size, which Restore rejects, so the copy counts as failed and WriteItem removes the item.
    m_lastError = GetLastError();
    return eRecycleCopyFailed;
}

// Writes the prepared item (header, descriptor, data through fill) into a new item file of the folder, and
// deletes the source once the item is whole and closed; anything less removes the item again.
template <class Fill>
UINT CRecycleBin::WriteItem(const wchar_t* path, const wchar_t* folder, Fill fill)
{
    CString itemPath;
    HANDLE item = CreateRecycleItemFile(folder, itemPath);
    if (item == INVALID_HANDLE_VALUE) {
        m_lastError = GetLastError();
        return eRecycleNoItem;
    }
    UINT result = eRecycleCopyFailed;
    // fill runs with the item positioned behind the descriptor, where the data belongs. It sets
    // m_lastError itself, so the error is fetched here only when the header or descriptor could
    // not be written.
    if (WriteItemHeader(item, m_header) && WriteItemDescriptor(item, m_fileDescriptor)) result = fill(item);
    else m_lastError = GetLastError();
    // Closing can still fail to store the data, so it decides over success too. An earlier failure
    // keeps its own code and error.
    if (!CeCloseHandle(item) && result == eRecycleDone) {
        m_lastError = GetLastError();
        result = eRecycleCopyFailed;
    }
    if (result != eRecycleDone) {
        // The delete comes after the close because the item was opened without sharing.
        CeDeleteFile(itemPath);
        return result;
    }
    // When the source cannot be deleted the finished item is kept, so the file then exists in both
    // places and eRecycleSourceKept tells the caller so.
    if (!CeDeleteFile(path)) {
        m_lastError = GetLastError();
        return eRecycleSourceKept;
    }
    NotifyFileDeleted(path);
    return eRecycleDone;
}

UINT CRecycleBin::RecycleFile(const wchar_t* path, BOOL refuseSystem, BOOL refuseReadOnly, BOOL refuseRom)
{
    m_lastError = 0;
    UINT check = CheckSource(path, refuseSystem, refuseReadOnly, refuseRom);
    if (check != eRecycleDone) return check;
    // Tries to open the source before anything is created, so an unreadable file leaves no trace
    // in the bin and shows no progress window.
    HANDLE probe = CeCreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        m_lastError = GetLastError();
        return eRecycleUnreadable;
    }
    // Closed again because CopyDataIn opens the source itself and WriteItem later deletes it.
    CeCloseHandle(probe);
    if (!PrepareFileItem(path)) return eRecycleMissing;
    return WriteItem(path, BinFolder(), [&](HANDLE item) {
        DWORD size = m_fileDescriptor.findData.nFileSizeLow;
        CDlg_Progress window;
        OpenFileProgress(window, IDS_PRG_SIZE, kFileOpIcon, kFileOpIconHiRes, LoadResourceString(IDS_RB_MOVING),
                         FileOpText(IDS_RB_MOVING_FILE, (const wchar_t*)GetFileNamePart(path)));
        window.SetFile(m_fileDescriptor.findData.cFileName);
        window.SetFrom(FolderOfPath(path));
        window.SetTo(FormatFileSize(size));
        window.SetRange(size);
        window.SetPos(0);
        COneBarProgress progress(window, size, IDS_RB_MOVED_BYTES, TRUE);
        UINT r = CopyDataIn(item, progress);
        window.DestroyWindow();
        return r;
    });
}

UINT CRecycleBin::MoveFileToBin(const wchar_t* path, const wchar_t* destination, DWORD& bytesMoved,
                                CDlg_DualProgress* window, DWORD& filesMoved, DWORD filesTotal, BOOL walked)
{
    m_lastError = 0;
    // Asked before the file is touched, so a cancel between two files leaves the next one whole in
    // its place.
    if (window && !window->GoOn()) return eRecycleMoveCancelled;
    UINT check = CheckSource(path, TRUE, TRUE, TRUE, walked);
    if (check != eRecycleDone) return check;
    if (!PrepareFileItem(path)) return eRecycleIsFolder;
    return WriteItem(path, destination, [&](HANDLE item) {
        DWORD size = m_fileDescriptor.findData.nFileSizeLow;
        if (window) {
            window->SetItemRange(size);
            // A file that fits one transfer buffer is shown as complete from the start; a larger
            // one starts at 0 and is advanced by the progress object.
            BOOL oneChunk = size <= kTransferBufferSize;
            window->SetItemPos(oneChunk ? size : 0);
            window->SetItemStatus(FileOpText(IDS_RB_MOVED_BYTES, oneChunk ? size : 0, size));
            window->EnableCancel(TRUE);
            window->SetFile(CString(m_fileDescriptor.findData.cFileName) + FileOpText(IDS_OF_N_OF_M, filesMoved, filesTotal));
            window->SetFrom(FolderOfPath(path));
        }
        CTwoBarProgress progress(window, bytesMoved, 0, size, 0, IDS_RB_MOVED_BYTES, TRUE);
        UINT r = CopyDataIn(item, progress);
        // The walks stop on eRecycleMoveCancelled, not on eRecycleCancelled, so the code is
        // translated here. The casts give all returns of the lambda the one type UINT that its
        // deduced result needs.
        if (r == eRecycleCancelled) return (UINT)eRecycleMoveCancelled;
        if (r == eRecycleUnreadable) return (UINT)eRecycleIsFolder;
        if (r == eRecycleDone && window)
            window->SetTotalStatus(FileOpText(IDS_RB_MOVED_FILES, filesMoved, (const wchar_t*)FilesWord(filesMoved), filesTotal));
        return r;
    });
}

void CRecycleBin::Refuse(const wchar_t* path, UINT code)
{
    // Call this directly after the failed move: the texts for a refused item and a failed copy are
    // built from m_lastError, which the next entry overwrites.
    m_refused.Add(CString(path) + L": " + DescribeRecycleCode(code, m_lastError));
}

UINT CRecycleBin::MoveFolderToBin(const wchar_t* folder, const wchar_t* destination, DWORD& bytesMoved,
                                  CDlg_DualProgress* window, DWORD& filesMoved, DWORD filesTotal, BOOL walked)
{
    if (window && !window->GoOn()) return eRecycleMoveCancelled;
    if (walked ? IsRecycleBinFolderItself(folder) : IsInRecycleBinFolder(folder)) return eRecycleInBin;
    if (CheckHoldable(folder, CeGetFileAttributes(folder)) != eRecycleDone) return eRecycleRefused;
    if (!DescribeSource(folder, &m_folderDescriptor)) return eRecycleIsFolder;
    WIN32_FIND_DATAW data;
    CString recycled;
    if (!CreateRecycleItemFolder(destination, recycled)) return eRecycleNoItem;
    // The descriptor has to be on disk before the walk starts, because a nested call fills the
    // same m_folderDescriptor with its own folder.
    if (!WriteFolderDescriptor(recycled, m_folderDescriptor)) {
        CeRemoveDirectory(recycled);
        return eRecycleNoItem;
    }
    HANDLE search = CeFindFirstFile(JoinPath(folder, L"*.*"), &data);
    // A search that finds nothing counts as done: the recycled folder then holds its descriptor
    // alone, and the caller goes on to remove the source folder.
    if (search == INVALID_HANDLE_VALUE) return eRecycleDone;
    UINT result = eRecycleDone;
    do {
        CString entry = JoinPath(folder, data.cFileName);
        UINT r;
        // A linked folder is not entered. It takes the file branch, where CheckHoldable refuses it
        // and it is added to the report.
        if (CeWalkEnters(data.dwFileAttributes)) {
            // The new recycled folder becomes the destination, so the bin mirrors the source tree.
            // Enumerate reads only the top level, so just the outermost folder appears in the
            // list.
            r = MoveFolderToBin(entry, recycled, bytesMoved, window, filesMoved, filesTotal, TRUE);
            // eRecycleDone means the walk reached its end, not that the folder is empty, since
            // refused entries do not alter the result. The notification is therefore tied to
            // RemoveFolder succeeding.
            if (r == eRecycleDone && RemoveFolder(entry)) NotifyFolderDeleted(entry);
            else if (r != eRecycleDone && r != eRecycleMoveCancelled) Refuse(entry, r);
        } else {
            // Counted before the move, so the status can number the file at work; a refused file
            // keeps its number.
            ++filesMoved;
            r = MoveFileToBin(entry, recycled, bytesMoved, window, filesMoved, filesTotal, TRUE);
            if (r != eRecycleDone && r != eRecycleMoveCancelled) Refuse(entry, r);
        }
        // A cancel travels up through every level. Items already finished stay in the bin, and no
        // folder above is removed because the callers do that only on eRecycleDone.
        if (r == eRecycleMoveCancelled) {
            result = eRecycleMoveCancelled;
            break;
        }
    } while (CeFindNextFile(search, &data));
    // The search is closed before returning because the caller then removes this very folder.
    CeFindClose(search);
    return result;
}

// Walks the selection twice: first to add up files and bytes for the total bar, then to move them.
// The result is 0 in every case, so a caller learns what stayed behind from GetRefused.
UINT CRecycleBin::RecycleSelection(const CArrayClip& items)
{
    m_refused.RemoveAll();
    if (items.IsEmpty()) return 0;
    DWORD filesTotal = 0, folders = 0;
    ULONGLONG bytesTotal = 0;
    for (const ClipItem& item : items) {
        if (item.path.IsEmpty()) continue;
        if (item.kind == eClipFile) {
            ++filesTotal;
            int size = GetFileSize32(item.path);
            // The cast keeps a size above 2 GB from counting as negative: 3,000,000,000 bytes sit
            // in the int as -1,294,967,296 and become 3,000,000,000 again. Only -1 stands for no
            // size.
            if (size != -1) bytesTotal += (DWORD)size;
        } else if (item.kind == eClipFolder) {
            CountFolderItemsAndSize(item.path, folders, filesTotal, bytesTotal,
                                    CeResolveDevicePath(BinFolder().str()).c_str());
        }
    }
    CDlg_DualProgress window;
    OpenProgressWindow(window, kFileOpIcon, kFileOpIconHiRes,
                       LoadResourceString(items.GetSize() == 1 ? IDS_DELETING : IDS_DELETING_SEVERAL),
                       LoadResourceString(IDS_DELETING_WAIT));
    window.SetTo(LoadResourceString(IDS_RB_RECYCLE_BIN));
    CString status;
    FormatResourceString(status, IDS_RB_MOVED_FILES, 0, (const wchar_t*)FilesWord(0), filesTotal);
    window.SetTotalStatus(status);
    window.SetTotalRange((DWORD)bytesTotal);
    window.SetTotalPos(0);
    window.SetItemStatus(CString());
    window.SetItemRange(0);
    window.SetItemPos(0);
    DWORD bytesMoved = 0, filesMoved = 0;
    for (const ClipItem& item : items) {
        if (item.path.IsEmpty()) continue;
        UINT r;
        if (item.kind == eClipFolder) {
            r = MoveFolderToBin(item.path, BinFolder(), bytesMoved, &window, filesMoved, filesTotal);
            if (r == eRecycleDone && RemoveFolder(item.path)) NotifyFolderDeleted(item.path);
            else if (r != eRecycleDone && r != eRecycleMoveCancelled) Refuse(item.path, r);
        } else if (item.kind == eClipFile) {
            ++filesMoved;
            r = MoveFileToBin(item.path, BinFolder(), bytesMoved, &window, filesMoved, filesTotal);
            if (r != eRecycleDone && r != eRecycleMoveCancelled) Refuse(item.path, r);
        } else {
            // No move was made for another kind and r has no value, so the cancel test below must
            // be skipped.
            continue;
        }
        if (r == eRecycleMoveCancelled) break;
    }
    // The progress window goes before the report box opens. A cancelled run gets here too and
    // still reports what was refused up to then.
    window.DestroyWindow();
    if (!m_refused.IsEmpty()) {
        CString list, text;
        for (const CString& line : m_refused) list += line + L"\r\n";
        FormatResourceString(text, IDS_RB_REFUSED_INSIDE, m_refused.GetSize(), (const wchar_t*)list);
        MsgBoxWarning(text, LoadResourceString(IDS_RB_RECYCLE_BIN), LoadResourceString(IDS_RB_ERROR_SUBTITLE), 0);
    }
    return 0;
}

void CRecycleBin::Enumerate(CPanel* pane)
{
    if (!pane) return;
    CString bin = BinFolder();
    if (!IsFolder(bin)) {
        // A missing bin is created on the first listing; being new, it has nothing to show.
        CeCreateDirectory(bin);
        return;
    }
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(JoinPath(bin, L"*.*"), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        CString path = JoinPath(bin, data.cFileName);
        RBITEMDESCR descriptor;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The shortest path below the root, such as "\a", has two characters, so a shorter
            // source path marks a record with no usable origin. Folders without a readable
            // descriptor are passed over as well.
            if (ReadFolderDescriptor(path, &descriptor) && wcslen(descriptor.sourcePath) >= 2)
                pane->AddRecycledFolder(path, descriptor.sourcePath, descriptor.findData);
            continue;
        }
        HANDLE item = CeCreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // An item still being written was opened without sharing, so it cannot be opened here and
        // does not show up half finished.
        if (item == INVALID_HANDLE_VALUE) continue;
        RBITEMHEADER header;
        // The reads must stay in this order, since the descriptor follows the header in the file;
        // the && chain stops at the first part that does not fit.
        if (ReadItemHeader(item, &header) && IsValidItemHeader(header) && header.kind == eRbKindFile &&
            ReadItemDescriptor(item, &descriptor) && wcslen(descriptor.sourcePath) >= 2)
            pane->AddRecycledFile(path, descriptor.sourcePath, descriptor.findData);
        CeCloseHandle(item);
    } while (CeFindNextFile(search, &data));
    CeFindClose(search);
}

UINT CRecycleBin::Restore(const wchar_t* itemPath, const wchar_t* destination)
{
    if (!itemPath || !*itemPath) return eRestoreEmptyPath;
    // The handle stays open until the data is copied, so every return before that point has to
    // close it.
    HANDLE item = CeCreateFile(itemPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (item == INVALID_HANDLE_VALUE) return eRestoreNoItemFile;
    RBITEMHEADER header;
    RBITEMDESCR descriptor;
    // The item is checked in full before the user is asked anything. The recorded name is joined
    // to the destination, so it must be a bare name, and the size check relies on CopyDataIn
    // having corrected the size of a source that changed.
    if (!ReadItemHeader(item, &header) || !IsValidItemHeader(header) || header.kind != eRbKindFile ||
        !ReadItemDescriptor(item, &descriptor) || !IsRestorableDescriptor(descriptor) ||
        !IsPlainItemName(descriptor.findData.cFileName) || !HoldsRecordedSize(item, descriptor)) {
        CeCloseHandle(item);
        return eRestoreBadItem;
    }
    CString name = descriptor.findData.cFileName;
    CString target = JoinPath(destination, name);
    auto reportWhy = [&](const CString& why) {
        CString text;
        FormatResourceString(text, IDS_RB_NOT_RESTORED, (const wchar_t*)name, (const wchar_t*)why);
        MsgBoxError(text, LoadResourceString(IDS_RB_RESTORE), LoadResourceString(IDS_RB_RESTORE_SUBTITLE), 0);
    };
    // Reads m_lastError at the moment of the call, so it has to be set first; that is why the
    // read-only branch below assigns an error by hand.
    auto reportNotRestored = [&] { reportWhy(FormatErrorText(m_lastError)); };
    // A folder of the item's name is not a file to overwrite: told as the copy tells it, nothing asked.
    if (IsFolder(target)) {
        CeCloseHandle(item);
        m_lastError = ERROR_ALREADY_EXISTS;
        reportWhy(FileOpText(IDS_FO_FOLDER_IN_THE_WAY, (const wchar_t*)target));
        return eRestoreNoTarget;
    }
    if (FileExists(target)) {
        CString title;
        FormatResourceString(title, IDS_RB_LAST_MODIFIED, (const wchar_t*)FormatFileTime(descriptor.findData.ftLastWriteTime));
        if (MsgBoxQuestionYesNo(LoadResourceString(IDS_RB_OVERWRITE), title, CString(), 0) != IDYES) {
            CeCloseHandle(item);
            return eRestoreDeclined;
        }
        // A read-only file is refused as the copy refuses it: the device does not replace it.
        const DWORD attributes = CeGetFileAttributes(target);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            CeCloseHandle(item);
            m_lastError = ERROR_ACCESS_DENIED;
            reportNotRestored();
            return eRestoreNoTarget;
        }
    }
    // The data goes to a new file beside the target; the target is replaced only by a whole copy.
    CString temporary;
    // Placing the temporary file in the destination folder lets the last step be a rename within
    // one folder instead of a second copy.
    HANDLE out = CreateRecycleItemFile(destination, temporary);
    if (out == INVALID_HANDLE_VALUE) {
        CeCloseHandle(item);
        return eRestoreNoTarget;
    }
    CDlg_Progress window;
    OpenFileProgress(window, IDS_PRG_SIZE, kFileOpIcon, kFileOpIconHiRes, LoadResourceString(IDS_RB_RESTORE),
                     LoadResourceString(IDS_RB_RESTORING_WAIT));
    DWORD size = descriptor.findData.nFileSizeLow;
    window.SetFile(name);
    window.SetFrom(descriptor.sourcePath);
    window.SetTo(FormatFileSize(size));
    window.SetRange(size);
    window.SetPos(0);
    COneBarProgress progress(window, size, IDS_RB_RESTORED_BYTES, TRUE);
    TransferResult result = TransferFileData(item, out, &progress, &m_lastError);
    CeCloseHandle(item);
    // The file must be closed before it can be renamed or deleted, and the result is kept because
    // a failed close means the data may not be stored.
    BOOL closed = CeCloseHandle(out);
    window.DestroyWindow();
    // A finished transfer with a failed close falls through to the last branch: Done with closed
    // FALSE gives eRestoreCopyFailed.
    UINT code = result == TransferResult::Done && closed ? eRestoreDone
                : result == TransferResult::Cancelled  ? eRestoreCancelled
                                                       : eRestoreCopyFailed;
    // The replace flag is needed for a target the user agreed to overwrite. If the move fails, the
    // old target remains and the temporary file is deleted below.
    if (code == eRestoreDone && !CeMoveFile(temporary, target, MOVEFILE_REPLACE_EXISTING)) {
        m_lastError = GetLastError();
        code = eRestoreNoTarget;
    }
    if (code != eRestoreDone) {
        CeDeleteFile(temporary);
        // A cancel was the user's own choice and gets no message; the other failures are reported
        // here.
        if (code != eRestoreCancelled) reportNotRestored();
        return code;
    }
    NotifyFileCreated(target);
    // The item file is still in the bin after a successful restore; nothing here deletes it, so
    // that is up to the caller.
    return eRestoreDone;
}

CString CRecycleBin::DescribeRecycleCode(UINT code, DWORD error)
{
    CString text;
    switch (code) {
    case eRecycleSystem: return LoadResourceString(IDS_RB_WHY_SYSTEM);
    case eRecycleReadOnly: return LoadResourceString(IDS_RB_WHY_READ_ONLY);
    case eRecycleInRom: return LoadResourceString(IDS_RB_WHY_ROM);
    // These three share one text because MoveFileToBin returns eRecycleIsFolder for a source it
    // cannot find or open as well.
    case eRecycleMissing:
    case eRecycleIsFolder:
    case eRecycleUnreadable: return LoadResourceString(IDS_RB_WHY_UNREADABLE);
    case eRecycleNoItem: return LoadResourceString(IDS_RB_WHY_NO_ITEM);
    case eRecycleSourceKept: return LoadResourceString(IDS_RB_WHY_SOURCE_KEPT);
    case eRecycleInBin: return LoadResourceString(IDS_RB_WHY_IN_BIN);
    case eRecycleRefused:
        FormatResourceString(text, IDS_RB_WHY_REFUSED, (const wchar_t*)GetSystemErrorText(error));
        return text;
    case eRecycleCopyFailed:
        FormatResourceString(text, IDS_RB_WHY_COPY_FAILED, (const wchar_t*)FormatErrorText(error));
        return text;
    // Codes without a text of their own, eRecycleEmptyPath among them, give an empty string.
    default: return text;
    }
}
