// Device change notifications to hub operations.
#include "explorer/panels/DeviceChangeRelay.h"

#include "explorer/panels/ShellProcessor.h"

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
