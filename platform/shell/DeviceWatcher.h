// Watches the whole device file system and reports each change made by any program as a shell change
// event; storage cards attached or removed at the root are drive events.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

namespace shell {

struct ChangeEvent {
    LONG event;          // one SHCNE_ value
    std::wstring item1;  // device path ("\Temp\a.txt"); the old path of a rename
    std::wstring item2;  // the new path of a rename; empty otherwise
};

// Starts the watcher thread over the device root and returns once it has taken its first listing, so every
// later change is reported; events arrive on that thread. FALSE when the root cannot be watched. A second
// Start while running only replaces the receiver.
BOOL StartDeviceWatcher(std::function<void(const ChangeEvent&)> receiver);
// Stops the thread and closes every folder watch.
void StopDeviceWatcher();

} // namespace shell
