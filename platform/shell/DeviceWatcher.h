// Watches the device folders windows registered and reports each change made there by any program as a
// shell change event; storage cards attached or removed at the root are drive events.
#pragma once
#include "platform/shell/WatchedFolders.h"

#include <functional>

namespace shell {

struct ChangeEvent {
    LONG event;          // one SHCNE_ value
    std::wstring item1;  // device path ("\Temp\a.txt"); the old path of a rename
    std::wstring item2;  // the new path of a rename; empty otherwise
};

// Watches these folders from now on (starting the watcher thread the first time) and returns once each
// folder not watched before is listed, so every later change there is reported; that costs what the new
// folders hold, nothing else. asked, when given, is the folder a window has just asked for: where it was
// watched already, it is looked at first, so what the watcher holds of it is no older than what the window
// reads next (changes found are reported then, on the caller's thread). Events arrive on the watcher's thread,
// to the latest receiver. FALSE when the device cannot be watched.
BOOL WatchDeviceFolders(const std::vector<WatchedFolder>& folders, std::function<void(const ChangeEvent&)> receiver,
                        const std::wstring& asked = std::wstring());
// Stops the thread and forgets every folder.
void StopDeviceWatcher();

// Test hook: the folders (upper-cased) listed by the watcher's last look at the device.
std::vector<std::wstring> DeviceWatcherListedFolders();
// Test hook: called on the watcher's thread with each folder (upper-cased) its looks read, once it is read.
void SetDeviceWatcherReadHook(std::function<void(const std::wstring&)> afterRead);

} // namespace shell
