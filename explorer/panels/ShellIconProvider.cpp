// The folder field's icon provider.
#include "explorer/panels/ShellIconProvider.h"

#include "explorer/core/PathHelpers.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/resources/PanelHelperIds.h"
#include "platform/device/DevicePaths.h"

#include <commctrl.h>

namespace {

// The small and large icon resources of the fixed images, in index order.
const struct {
    // The row number is the image's index in both lists, so the rows must keep the order of the
    // ShellIcon values.
    UINT small;
    UINT large;
} kImages[eShellIconCount] = {
    {IDI_PANE_FILE, IDI_PANE_FILE_L},
    {IDI_PANE_FOLDER, IDI_PANE_FOLDER_L},
    {IDI_PANE_FOLDER_OPEN, IDI_PANE_FOLDER_OPEN_L},
    {IDI_PANE_APP_DATA, IDI_PANE_APP_DATA_L},
    {IDI_PANE_WINDOWS, IDI_PANE_WINDOWS_L},
    {IDI_PANE_MY_PICTURES, IDI_PANE_MY_PICTURES_L},
    {IDI_PANE_PROGRAM_FILES, IDI_PANE_PROGRAM_FILES_L},
    {IDI_PANE_MY_VIDEOS, IDI_PANE_MY_VIDEOS_L},
    {IDI_PANE_MY_DOCUMENTS, IDI_PANE_MY_DOCUMENTS_L},
    {IDI_PANE_MY_MUSIC, IDI_PANE_MY_MUSIC_L},
    {IDI_PANE_TEMPLATES, IDI_PANE_TEMPLATES_L},
    {IDI_PANE_ROOT, IDI_PANE_ROOT_L},
    {IDI_PANE_ROOT_OPEN, IDI_PANE_ROOT_OPEN_L},
};

// The special folders in the order they are compared, with their images.
const struct {
    // Row i goes with m_special[i]. My Documents must stay first, since GetFolderIcon builds the
    // paths of its child folders from entry 0.
    int csidl;
    int icon;
} kSpecial[] = {{CE_CSIDL_PERSONAL, eShellIconMyDocuments},
                {CE_CSIDL_PROGRAM_FILES, eShellIconProgramFiles},
                {CE_CSIDL_WINDOWS, eShellIconWindows},
                {CE_CSIDL_MYMUSIC, eShellIconMyMusic},
                {CE_CSIDL_APPDATA, eShellIconAppData}};

// Folders of the documents folder with images of their own.
const struct {
    // Starts with a backslash because it is appended to the documents path, whose own trailing one
    // has been removed.
    const wchar_t* name;
    int icon;
} kDocumentsChildren[] = {{L"\\My Pictures", eShellIconMyPictures},
                          {L"\\My Videos", eShellIconMyVideos},
                          {L"\\Templates", eShellIconTemplates}};

HICON LoadIconOfSize(UINT id, int size)
{
    // Loaded without sharing, so the caller must destroy the icon. The result is null when the
    // resource can't be loaded.
    return (HICON)LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0);
}

// Adds the icon to the list (an empty image when it is missing, so the indices stay fixed).
void AddIcon(CImageList& list, HICON icon, int size)
{
    // The icon stays the caller's to destroy; only the substitute loaded below is released here.
    if (icon) {
        list.Add(icon);
        return;
    }
    HICON blank = LoadIconOfSize(IDI_PANE_FILE, size);
    list.Add(blank);
    if (blank) DestroyIcon(blank);
}

} // namespace

CShellIconProvider::CShellIconProvider()
{
    // The sizes follow the screen's resolution when the provider is built and stay fixed for its
    // lifetime.
    const int smallSize = ScaleForDpi(16), largeSize = ScaleForDpi(32);
    m_small.Create(smallSize, smallSize, ILC_COLOR32 | ILC_MASK, eShellIconCount, 10);
    m_large.Create(largeSize, largeSize, ILC_COLOR32 | ILC_MASK, eShellIconCount, 10);
    // Each pass adds one image to both lists, which keeps an index valid for either of them.
    for (const auto& image : kImages) {
        HICON small = LoadIconOfSize(image.small, smallSize), large = LoadIconOfSize(image.large, largeSize);
        AddIcon(m_small, small, smallSize);
        AddIcon(m_large, large, largeSize);
        if (small) DestroyIcon(small);
        if (large) DestroyIcon(large);
    }
    for (int i = 0; i < 5; ++i) {
        wchar_t path[MAX_PATH] = L"";
        // A folder the device doesn't report leaves its entry empty, and GetFolderIcon passes over
        // empty entries.
        if (CeGetSpecialFolderPath(nullptr, path, kSpecial[i].csidl, FALSE)) m_special[i] = path;
        RemoveTrailingBackslash(m_special[i]);
    }
}

int CShellIconProvider::GetFolderIcon(const wchar_t* path, BOOL open, DWORD flags)
{
    CString folder = path;
    // The root is tested before the trailing backslash is removed, since the backslash is its
    // whole path.
    if (folder == L"\\") return open ? eShellIconRootOpen : eShellIconRoot;
    const int plain = open ? eShellIconFolderOpen : eShellIconFolder;
    // Without the flag a special folder looks like any other, but the root has already been given
    // its own image.
    if (!(flags & eFolderIconSpecial)) return plain;
    RemoveTrailingBackslash(folder);
    // These images have no open variant, so `open` makes no difference from here on unless the
    // plain image is returned.
    for (int i = 0; i < 5; ++i)
        if (!m_special[i].IsEmpty() && CeSameDevicePath(folder, m_special[i])) return kSpecial[i].icon;
    // Without a documents path the child names alone would match folders such as "\My Pictures" in
    // the root.
    if (m_special[0].IsEmpty()) return plain;
    for (const auto& child : kDocumentsChildren)
        if (CeSameDevicePath(folder, m_special[0] + child.name)) return child.icon;
    return plain;
}

int CShellIconProvider::GetFileIcon(const wchar_t* path)
{
    HIMAGELIST panelSmall = GetPanelSmallImageList(), panelLarge = GetPanelLargeImageList();
    // Nothing is remembered on this path, so a later call can still find the real icon once the
    // panes' lists exist.
    if (!panelSmall || !panelLarge) return eShellIconFile;
    const int panelIndex = GetFileIconIndex(path);
    // Files that share an image in the panes share one entry here, so the lists grow with the
    // number of different images and not with the number of files.
    auto known = m_byPanelIndex.find(panelIndex);
    if (known != m_byPanelIndex.end()) return known->second;
    HICON small = ImageList_GetIcon(panelSmall, panelIndex, ILD_NORMAL);
    HICON large = ImageList_GetIcon(panelLarge, panelIndex, ILD_NORMAL);
    int index = eShellIconFile;
    if (small && large) {
        // One index is returned for both lists, so the two additions must land at the same place.
        // The first file type normally gets 13, after the fixed images 0 to 12; otherwise the
        // plain file image is used.
        int s = m_small.Add(small), l = m_large.Add(large);
        if (s == l && s >= 0) index = s;
    }
    // ImageList_GetIcon creates a new icon on each call, so both are destroyed whether or not they
    // were added.
    if (small) DestroyIcon(small);
    if (large) DestroyIcon(large);
    // A fallback is remembered too, so an image that could not be copied isn't tried again for
    // each file.
    m_byPanelIndex[panelIndex] = index;
    return index;
}
