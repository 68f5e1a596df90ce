// The list pane's shell-change handling: single rows of a folder listing follow the changes announced by
// the hub, without a new fill. Only paths directly in the shown folder count, compared without case. A
// shown recycle bin is listed again (RecycleBinChanged), a shown archive when it changed (ZipArchiveChanged),
// the shown folder renamed or removed is followed (FollowShownFolder). The listed folder is watched for changes
// by other programs, which reach the hub through this window.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/panels/DeviceChangeRelay.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ZipPaneActions.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

namespace {

// The directory entry of a path, as a folder search finds it.
BOOL FindEntry(const wchar_t* path, WIN32_FIND_DATAW& entry)
{
    HANDLE search = CeFindFirstFile(path, &entry);
    if (search == INVALID_HANDLE_VALUE) return FALSE;
    CeFindClose(search);
    return TRUE;
}

// The length of the folder part of path when it is the folder or lies below it, compared as the device compares
// paths; -1 otherwise. The root counts for nothing: it is never renamed or removed.
int MatchedFolderLength(const CString& path, const wchar_t* folder)
{
    CString f = folder ? folder : L"";
    RemoveTrailingBackslash(f);
    const int length = f.GetLength();
    return length >= 2 && CeIsSameOrInsideDevicePath(path, f) ? length : -1;
}

} // namespace

void CListPanel::WatchFolder(const CString& folder)
{
    WatchPaneFolder(m_hWnd, folder, m_strWatched);
}

void CListPanel::OnDeviceChange(FILECHANGENOTIFY* notify)
{
    RelayWindowChanges(notify);
}

void CListPanel::FileRenamed(const wchar_t* oldPath, const wchar_t* newPath)
{
    if (m_eState == eListRecycle) return RecycleBinChanged(newPath, FALSE);
    if (m_eState == eListZIP) {
        // Renamed away, or another file renamed over it.
        ZipArchiveChanged(oldPath);
        return ZipArchiveChanged(newPath);
    }
    if (m_eState != eListFS) return;
    const BOOL fromHere = IsDirectChildOf(oldPath, m_strFolder);
    const BOOL toHere = IsDirectChildOf(newPath, m_strFolder);
    if (fromHere && toHere) {
        const int row = FindFileRow(GetFileNamePart(oldPath));
        if (row < 0) {
            FileCreated(newPath);
            return;
        }
        RenameRow(row, GetFileNamePart(newPath));
        RefreshRowIcon(row);
    } else if (fromHere) {
        // Moved out of the folder: its row would name a file that is not here.
        const int row = FindFileRow(GetFileNamePart(oldPath));
        if (row >= 0) RemoveRow(row);
    } else if (toHere) {
        FileCreated(newPath);
    }
}

void CListPanel::FileCreated(const wchar_t* path)
{
    if (m_eState == eListRecycle) return RecycleBinChanged(path, FALSE);
    if (m_eState == eListZIP) return ZipArchiveChanged(path);
    if (m_eState != eListFS || !IsDirectChildOf(path, m_strFolder)) return;
    const CString name = GetFileNamePart(path);
    if (name.IsEmpty() || FindFileRow(name) >= 0 || FindFolderRow(name) >= 0) return;
    WIN32_FIND_DATAW entry;
    if (!FindEntry(path, entry) || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    if (!AddFSEntry(entry)) return;
    SetItemCountFromRows();
    RedrawItems(m_rows.GetCount() - 1, m_rows.GetCount() - 1);
    // The new row shows the placeholder until the worker has looked up its icon.
    QueueVisibleIcons(FALSE);
}

int CListPanel::FindChangedFileRow(const wchar_t* path) const
{
    if (m_eState != eListFS) {
        LogNotice(L"bad list state: %d", (int)m_eState);
        return -1;
    }
    if (!IsDirectChildOf(path, m_strFolder)) return -1;
    const CString name = GetFileNamePart(path);
    if (name.IsEmpty()) {
        LogNotice(L"empty file name");
        return -1;
    }
    const int row = FindFileRow(name);
    if (row < 0) LogNotice(L"missing file in the current list");
    return row;
}

void CListPanel::FileDeleted(const wchar_t* path)
{
    if (m_eState == eListRecycle) return RecycleBinChanged(path, TRUE);
    if (m_eState == eListZIP) return ZipArchiveChanged(path);
    const int row = FindChangedFileRow(path);
    if (row >= 0) RemoveRow(row);
}

void CListPanel::FileChanged(const wchar_t* path)
{
    if (m_eState == eListRecycle) return RecycleBinChanged(path, FALSE);
    if (m_eState == eListZIP) return ZipArchiveChanged(path);
    const int row = FindChangedFileRow(path);
    if (row >= 0) RefreshRow(row);
}

BOOL CListPanel::FollowShownFolder(const wchar_t* oldPath, const wchar_t* newPath)
{
    if (m_eState == eListZIP && m_pZipArchive) {
        // The archive cannot be read under its old path: the folder that holds it now, or the nearest one left.
        const CString holder = GetArchiveFolder(m_pZipArchive);
        const int length = MatchedFolderLength(holder, oldPath);
        if (length < 0) return FALSE;
        CString renamed = newPath ? newPath : L"";
        RemoveTrailingBackslash(renamed);
        FillFolderAndNotify(newPath ? renamed + holder.Mid(length) : holder, FALSE);
        return TRUE;
    }
    if (m_eState != eListFS) return FALSE;
    const int length = MatchedFolderLength(m_strFolder, oldPath);
    if (length < 0) return FALSE;
    CString folder = m_strFolder;
    if (newPath) {
        CString renamed = newPath;
        RemoveTrailingBackslash(renamed);
        folder = renamed + m_strFolder.Mid(length);
        // Back and Forward follow the rename too.
        for (int i = 0; i < m_history.GetCount(); ++i) {
            NAVRECORD& record = m_history[i];
            const int at = record.kind == eItemFolder ? MatchedFolderLength(record.path, oldPath) : -1;
            if (at >= 0) record.path = renamed + record.path.Mid(at);
        }
        // Renamed on or removed since this record was made (records that waited together): the one that tells
        // where it went follows, as the folder is watched under this name. Read now, the name would be taken
        // for a folder removed and the list would be left in the parent for good.
        if (!CeSameDevicePath(NearestExistingFolder(folder), folder)) {
            m_strFolder = folder;
            WatchFolder(m_strFolder);
            return TRUE;
        }
        // The same folder under its new name: its rows keep their marks, an open rename with what was typed.
        RelistInPlace([&] {
            FillFolderAndNotify(folder, FALSE);
            return m_eState == eListFS && CeSameDevicePath(m_strFolder, folder);
        });
        return TRUE;
    }
    FillFolderAndNotify(folder, FALSE);
    return TRUE;
}

void CListPanel::FolderRenamed(const wchar_t* oldPath, const wchar_t* newPath)
{
    if (m_eState == eListRecycle) return RecycleBinChanged(newPath, FALSE);
    if (FollowShownFolder(oldPath, newPath)) return;
    if (m_eState != eListFS) return;
    const BOOL fromHere = IsDirectChildOfFolder(oldPath, m_strFolder);
    const BOOL toHere = IsDirectChildOfFolder(newPath, m_strFolder);
    CString oldName, newName;
    GetLastPathComponent(oldPath, oldName);
    GetLastPathComponent(newPath, newName);
    const int row = fromHere ? FindFolderRow(oldName) : -1;
    if (fromHere && toHere) {
        if (row >= 0) RenameRow(row, newName);
        else FolderCreated(newPath);
    } else if (fromHere) {
        if (row >= 0) RemoveRow(row);
    } else if (toHere) {
        FolderCreated(newPath);
    }
}

void CListPanel::FolderCreated(const wchar_t* path)
{
    if (m_eState == eListRecycle) return RecycleBinChanged(path, FALSE);
    if (m_eState != eListFS || !IsDirectChildOfFolder(path, m_strFolder)) return;
    CString name;
    GetLastPathComponent(path, name);
    if (name.IsEmpty() || FindFolderRow(name) >= 0 || FindFileRow(name) >= 0) return;
    WIN32_FIND_DATAW entry;
    CString exact = path;
    RemoveTrailingBackslash(exact);
    if (!FindEntry(exact, entry) || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    if (!AddFSEntry(entry)) return;
    SetItemCountFromRows();
    RedrawItems(m_rows.GetCount() - 1, m_rows.GetCount() - 1);
    QueueVisibleIcons(FALSE);
}

int CListPanel::FindChangedFolderRow(const wchar_t* path) const
{
    if (m_eState != eListFS) {
        LogNotice(L"bad list state: %d", (int)m_eState);
        return -1;
    }
    if (!IsDirectChildOfFolder(path, m_strFolder)) return -1;
    CString name;
    GetLastPathComponent(path, name);
    return FindFolderRow(name);
}

void CListPanel::FolderDeleted(const wchar_t* path)
{
    if (m_eState == eListRecycle) return RecycleBinChanged(path, TRUE);
    if (FollowShownFolder(path, nullptr)) return;
    const int row = FindChangedFolderRow(path);
    if (row >= 0) RemoveRow(row);
}

void CListPanel::DriveRemoved(const wchar_t* path)
{
    FollowShownFolder(path, nullptr);
}

void CListPanel::FolderChanged(const wchar_t* path)
{
    const int row = FindChangedFolderRow(path);
    if (row >= 0) RefreshRow(row);
}

void CListPanel::FolderContentsChanged(const wchar_t* folder, const FileRenames& renamed, const FolderListing& listing)
{
    if (m_eState == eListRecycle) return RecycleBinChanged(folder, TRUE);
    CString changed = folder;
    RemoveTrailingBackslash(changed);
    if (m_eState == eListZIP) {
        // The shown archive may be among the changes: listed again when it was replaced, changed or went.
        if (!m_pZipArchive || !CeSameDevicePath(changed, GetArchiveFolder(m_pZipArchive))) return;
        const BOOL opened = m_pZipArchive->Open();
        m_pZipArchive->Close();
        if (!opened || !IsZipListingCurrent()) RefreshZip();
        return;
    }
    // A read that found the folder gone tells nothing of it: the folder's own record, renamed or removed, comes
    // to this list's watch and moves it. Listed again now, a folder renamed would be taken for one removed.
    if (m_eState != eListFS || !listing.found) return;
    CString shown = m_strFolder;
    RemoveTrailingBackslash(shown);
    if (CeSameDevicePath(changed, shown)) RelistFolder(FALSE, renamed, &listing);
}
