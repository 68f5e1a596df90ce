// Device change notifications to hub operations.
#include "explorer/panels/DeviceChangeRelay.h"

#include "explorer/core/AppLog.h"
#include "explorer/panels/FolderListingReader.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ShellProcessor.h"
#include "platform/classlib/CWinApp.h"
#include "platform/device/DevicePaths.h"

#include <string>
#include <unordered_map>

namespace {

// The number of the last change passed to the hub (CeSHChangeNotifyChangeNumber).
DWORD g_lastPassed = 0;

// The folders a change of a file or folder is made in: the one that holds the item, and for a rename the
// one that holds the new name; none for cards and media.
int ChangedFolders(const FILECHANGEINFO& change, std::wstring folders[2])
{
    switch (change.wEventId) {
    case SHCNE_CREATE:
    case SHCNE_DELETE:
    case SHCNE_MKDIR:
    case SHCNE_RMDIR:
    case SHCNE_RENAMEITEM:
    case SHCNE_RENAMEFOLDER:
    case SHCNE_UPDATEDIR:
    case SHCNE_UPDATEITEM:
    case SHCNE_ATTRIBUTES:
        break;
    default:
        return 0;
    }
    int count = 0;
    for (DWORD_PTR item : {change.dwItem1, change.dwItem2}) {
        if (!item) continue;
        CString folder;
        GetFolderOfPath(reinterpret_cast<const wchar_t*>(item), folder);
        // Compared without case, as the device's names are.
        folder.MakeUpper();
        folders[count++] = (const wchar_t*)folder;
    }
    return count;
}

} // namespace

void RelayDeviceChange(const FILECHANGEINFO& change)
{
    CShellProcessor* hub = GetShellProcessor();
    if (!hub || !change.dwItem1) return;
    const CString first = reinterpret_cast<const wchar_t*>(change.dwItem1);
    const CString second = change.dwItem2 ? reinterpret_cast<const wchar_t*>(change.dwItem2) : L"";
    const BOOL folder = (change.dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    switch (change.wEventId) {
    case SHCNE_CREATE: hub->FileCreated(first); break;
    case SHCNE_DELETE: hub->FileDeleted(first); break;
    case SHCNE_MKDIR: hub->FolderCreated(first); break;
    case SHCNE_RMDIR: hub->FolderDeleted(first); break;
    case SHCNE_RENAMEITEM: hub->FileRenamed(first, second); break;
    case SHCNE_RENAMEFOLDER: hub->FolderRenamed(first, second); break;
    case SHCNE_UPDATEDIR: hub->FolderChanged(first); break;
    case SHCNE_UPDATEITEM:
    case SHCNE_ATTRIBUTES:
        if (folder) hub->FolderChanged(first);
        else hub->FileChanged(first);
        break;
    case SHCNE_DRIVEADD: hub->DriveAdded(first); break;
    case SHCNE_DRIVEREMOVED: hub->DriveRemoved(first); break;
    case SHCNE_MEDIAINSERTED: hub->MediaInserted(first); break;
    case SHCNE_MEDIAREMOVED: hub->MediaRemoved(first); break;
    default: break;
    }
}

void RelayDeviceChanges(const std::vector<const FILECHANGEINFO*>& changes)
{
    CShellProcessor* hub = GetShellProcessor();
    if (!hub) return;
    std::unordered_map<std::wstring, int> perFolder;
    std::unordered_map<std::wstring, CString> spelled;
    for (const FILECHANGEINFO* change : changes) {
        std::wstring folders[2];
        const int count = change && change->dwItem1 ? ChangedFolders(*change, folders) : 0;
        for (int i = 0; i < count; ++i) {
            ++perFolder[folders[i]];
            if (!spelled.count(folders[i])) {
                GetFolderOfPath(reinterpret_cast<const wchar_t*>(i == 0 ? change->dwItem1 : change->dwItem2),
                                spelled[folders[i]]);
            }
        }
    }
    // A folder read again covers its changes: one with many of them, or one whose read is still to come.
    std::unordered_map<std::wstring, bool> reread;
    for (const auto& folder : perFolder)
        reread[folder.first] = folder.second >= kManyFolderChanges || IsFolderReadPending(spelled[folder.first]);
    std::unordered_map<std::wstring, FileRenames> renamed;
    for (const FILECHANGEINFO* change : changes) {
        if (!change) continue;
        std::wstring folders[2];
        const int count = change->dwItem1 ? ChangedFolders(*change, folders) : 0;
        // A folder's own record always goes: a pane may show that folder, or the folder it went into.
        const bool folderRecord = change->wEventId == SHCNE_MKDIR || change->wEventId == SHCNE_RMDIR ||
                                  change->wEventId == SHCNE_RENAMEFOLDER || change->wEventId == SHCNE_UPDATEDIR;
        bool covered = count > 0 && !folderRecord;
        for (int i = 0; i < count; ++i) covered = covered && reread[folders[i]];
        if (!covered) RelayDeviceChange(*change);
        else if (change->wEventId == SHCNE_RENAMEITEM && count == 2 && folders[0] == folders[1])
            renamed[folders[0]].emplace_back(GetFileNamePart(reinterpret_cast<const wchar_t*>(change->dwItem1)),
                                             GetFileNamePart(reinterpret_cast<const wchar_t*>(change->dwItem2)));
    }
    // Asked after the folders' own records went: a pane whose folder was renamed or removed among them has
    // followed it first, so the contents of a folder that is gone read as nothing instead of sending the pane
    // away. A folder whose read is pending is read once more, after every record that came meanwhile.
    for (const auto& folder : reread)
        if (folder.second) ReadChangedFolder(spelled[folder.first], renamed[folder.first]);
}

void WatchPaneFolder(HWND window, const CString& folder, CString& watched)
{
    if (!window || CeSameDevicePath(folder, watched)) return;
    if (folder.IsEmpty()) {
        CeSHChangeNotifyDeregister(window);
        watched.Empty();
        return;
    }
    // The folder only: the watcher's work stays with the folders the panes hold.
    std::wstring path = (const wchar_t*)folder;
    const SHCHANGENOTIFYENTRY entry = {kFolderEvents, &path[0], FALSE};
    if (CeSHChangeNotifyRegister(window, &entry)) {
        watched = folder;
    } else {
        LogWarn(L"The folder %s cannot be watched for changes", folder.GetString());
        watched.Empty();
    }
}

void RelayWindowChanges(FILECHANGENOTIFY* notify)
{
    if (!notify) return;
    // Every record waiting for this thread's windows goes with it, in the order posted: one window's records
    // taken ahead of another's would pass a change before the ones made earlier.
    std::vector<FILECHANGENOTIFY*> records = {notify};
    MSG waiting;
    while (PeekMessageW(&waiting, nullptr, WM_FILECHANGEINFO, WM_FILECHANGEINFO, PM_REMOVE))
        if (waiting.lParam) records.push_back(reinterpret_cast<FILECHANGENOTIFY*>(waiting.lParam));
    // A change posted to several windows is passed once: the hub tells every pane, and a copy passed again
    // after later changes would undo them (a folder renamed and back, followed back to a name it left).
    std::vector<const FILECHANGEINFO*> changes;
    for (FILECHANGENOTIFY* record : records) {
        const DWORD number = CeSHChangeNotifyChangeNumber(record);
        if (number && number <= g_lastPassed) continue;
        if (number) g_lastPassed = number;
        changes.push_back(&record->fci);
    }
    RelayDeviceChanges(changes);
    for (FILECHANGENOTIFY* record : records) CeSHChangeNotifyFree(record);
    AfxServeWaitingInput();
}
