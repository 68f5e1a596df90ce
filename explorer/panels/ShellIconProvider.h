// The folder field's own icon provider: two image lists (16 and 32 pixels, scaled for the screen) holding
// thirteen folder images at fixed indices, then the icons of file types as they are first needed.
#pragma once
#include "explorer/panels/IconProvider.h"

#include <map>

// Fixed indices of the provider's lists.
enum ShellIcon : int {
    eShellIconFile = 0,
    eShellIconFolder = 1,
    eShellIconFolderOpen = 2,
    eShellIconAppData = 3,
    eShellIconWindows = 4,
    eShellIconMyPictures = 5,
    eShellIconProgramFiles = 6,
    eShellIconMyVideos = 7,
    eShellIconMyDocuments = 8,
    eShellIconMyMusic = 9,
    eShellIconTemplates = 10,
    eShellIconRoot = 11,
    eShellIconRootOpen = 12,
    eShellIconCount = 13,
};

class CShellIconProvider : public CIconProvider {
public:
    CShellIconProvider();

    CImageList* GetSmallImageList() override { return &m_small; }
    CImageList* GetLargeImageList() override { return &m_large; }
    // "\" gives the root images; with flags bit 0x2 the special folders their own; else the plain folder.
    int GetFolderIcon(const wchar_t* path, BOOL open, DWORD flags) override;
    // The icon the panes show for the file (shortcut targets, programs, registered types), copied into
    // this provider's lists once per image; 0 when the panes' lists do not exist.
    int GetFileIcon(const wchar_t* path) override;

private:
    CImageList m_small, m_large;
    // My Documents, Program Files, Windows, My Music, Application Data.
    CString m_special[5];
    std::map<int, int> m_byPanelIndex;
};
