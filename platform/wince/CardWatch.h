// Changes made in a card's folder tree since its room was counted: each folder gets a watch just before the
// count lists it, so whatever is written there during or after the count is reported, by this process or
// by any other program.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCardWatch {
public:
    CCardWatch();
    ~CCardWatch();
    CCardWatch(const CCardWatch&) = delete;
    CCardWatch& operator=(const CCardWatch&) = delete;

    // Watches the names and sizes of one folder's own entries (not its sub-folders'). A folder that cannot
    // be watched leaves the watch blind: every later question says others changed the tree.
    void Watch(const std::wstring& folder);

    // Whether the tree changed in ways `ours` does not claim since the watches were set or this was last
    // asked. Each change is handed to ours as the entry's path (the watched folder's path and the name) and
    // its FILE_ACTION_*; a folder that is claimed as new gets a watch of its own. Lost changes, and a blind
    // watch, make it TRUE. Never waits.
    bool OthersChanged(const std::function<bool(const std::wstring& path, DWORD action)>& ours);

private:
    struct Folder;
    bool Arm(Folder& folder);

    HANDLE m_port;
    std::vector<std::unique_ptr<Folder>> m_folders;  // the completion key is the index
    bool m_blind = false;
};
