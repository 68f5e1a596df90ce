// Watches of the folders a pane shows besides the one its own window watches (a window holds one watch), each
// through a message-only window of its own whose changes reach the hub as the pane's own do.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

class CFolderWatchSet {
public:
    CFolderWatchSet() = default;
    ~CFolderWatchSet();
    CFolderWatchSet(const CFolderWatchSet&) = delete;
    CFolderWatchSet& operator=(const CFolderWatchSet&) = delete;

    // Watches these folders from now on and no others: a folder newly named is listed before the return, one
    // no longer named is let go.
    void Watch(const std::vector<CString>& folders);

private:
    struct FolderWatch {
        HWND window;
        CString watched;
    };
    std::map<std::wstring, FolderWatch> m_watches;  // upper-cased folder -> its window
};
