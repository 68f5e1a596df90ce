// What the folder popup tree tells the field it drops down from.
#pragma once
#include <windows.h>

class CFolderPickSink {
public:
    virtual ~CFolderPickSink() = default;
    // A folder, or (when files are listed) a file, was picked in the tree; the full path.
    virtual void FolderPicked(const wchar_t* path) = 0;
    virtual void FilePicked(const wchar_t* path) = 0;
    // The tree is to be hidden.
    virtual void ClosePopup() = 0;
};
