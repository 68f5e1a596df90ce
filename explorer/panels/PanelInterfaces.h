// The interfaces between the panes and the rest of the explorer. A pane carries them as extra bases after its
// window class, in the order CFSEnumSink, CPanel, CShellListener, CRegChangeListener, CRegEnumSink; nothing
// casts between them except through that fixed order.
#pragma once
#include "explorer/core/RegEnumSink.h"
#include "explorer/panels/PanelRecords.h"

#include <utility>
#include <vector>

class CPanelOwner;

// How the main view drives a pane. Operations without a body are implemented by every pane; the others do
// nothing, or answer 0, unless a pane kind overrides them. The declaration order is the operation order.
class CPanel {
public:
    explicit CPanel(int paneId) : m_nPaneId(paneId) {}
    virtual ~CPanel() = default;

    virtual void Close() {}
    virtual void MoveWindow(const RECT& rect, BOOL repaint) = 0;
    virtual BOOL IsShown() = 0;
    virtual void Show(BOOL show) = 0;
    virtual void SelectAll() {}
    virtual void UnselectAll() {}
    virtual void InvertSelection() {}
    // Set on hidden panes when the font changed; the next Show applies the font.
    virtual void SetFontPending(BOOL pending) { m_bFontPending = pending; }
    // One item of the recycle bin's listing; TRUE when the pane added a row for it.
    virtual BOOL AddRecycledFile(const wchar_t* /*itemPath*/, const wchar_t* /*sourcePath*/,
                                 const WIN32_FIND_DATAW& /*findData*/)
    {
        return FALSE;
    }
    virtual BOOL AddRecycledFolder(const wchar_t* /*itemPath*/, const wchar_t* /*sourcePath*/,
                                   const WIN32_FIND_DATAW& /*findData*/)
    {
        return FALSE;
    }
    // After the settings sheet closed: both pane kinds re-apply their options.
    virtual void ReloadSettings() { ApplySettings(); }
    virtual void ApplySettings() {}
    virtual void ApplyFont() {}
    virtual void OpenFolder(const wchar_t* /*path*/) {}
    virtual void ShowRegistryRoot() {}
    virtual void ShowHKeyRoot(HKEY /*root*/) {}
    virtual void ShowRegistryKey(HKEY /*root*/, const wchar_t* /*keyPath*/) {}
    virtual void SelectRegistryPath(const wchar_t* /*keyPath*/) {}
    virtual void GoUp() {}
    virtual BOOL CanCut() { return FALSE; }
    virtual BOOL CanCopy() { return FALSE; }
    virtual BOOL CanDelete() { return FALSE; }
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void Delete() = 0;
    virtual void PasteShortcut() = 0;
    // Toolbar commands 32999 and 33000; no pane kind acts on them.
    virtual void SpareOperation1() {}
    virtual void SpareOperation2() {}
    virtual void Properties() = 0;
    virtual void NewFolder() = 0;
    virtual void Refresh() {}
    virtual BOOL CanGoUp() { return FALSE; }
    virtual BOOL CanGoBack() { return FALSE; }
    virtual BOOL CanGoForward() { return FALSE; }

    int m_nPaneId;                     // a PaneId
    CPanelOwner* m_pOwner = nullptr;   // given by the main view after creation
    BOOL m_bFontPending = TRUE;        // so that the first Show applies the font
};

// How the panes answer the main frame. The declaration order is the operation order.
class CPanelOwner {
public:
    virtual ~CPanelOwner() = default;

    // From a tree pane (1 or 2) after its selection changed.
    virtual void TreeSelectionChanged(int paneId, TREEITEMDATA* selection) = 0;
    // From a list pane (3 or 4) while its notify flag is set.
    virtual void ListLocationChanged(int paneId, NAVRECORD* location) = 0;
    // A file row was activated.
    virtual void OpenFile(const wchar_t* path) = 0;
    // A pane received the keyboard focus.
    virtual void SetActivePanel(int paneId) = 0;
    virtual int GetActivePanel() = 0;
    // A pane's location changed; Back, Forward and Up follow the active pane.
    virtual void UpdateNavButtons() = 0;
};

// Files renamed within one folder, as (old name, new name), in the order they were renamed.
using FileRenames = std::vector<std::pair<CString, CString>>;

// A folder's entries as the device's search lists them ("." and ".." left out), read at one time.
struct FolderListing {
    BOOL found = FALSE;  // the folder could be read
    std::vector<WIN32_FIND_DATAW> entries;
};

// Changes announced by the shell-change hub; paths are full paths, renames pass the old path then the new.
// The declaration order is the operation order.
class CShellListener {
public:
    virtual ~CShellListener() = default;

    virtual void DeviceRenamed(const wchar_t* /*newName*/) {}
    virtual void FileRenamed(const wchar_t* /*oldPath*/, const wchar_t* /*newPath*/) {}
    virtual void FileCreated(const wchar_t* /*path*/) {}
    virtual void FileDeleted(const wchar_t* /*path*/) {}
    virtual void FileChanged(const wchar_t* /*path*/) {}
    virtual void FolderRenamed(const wchar_t* /*oldPath*/, const wchar_t* /*newPath*/) {}
    virtual void FolderCreated(const wchar_t* /*path*/) {}
    virtual void FolderDeleted(const wchar_t* /*path*/) {}
    virtual void FolderChanged(const wchar_t* /*path*/) {}
    // Many entries of the folder changed at once (another program's changes, gathered): what shows the
    // folder's contents compares them with listing, the folder as read after the changes, instead of
    // following each change or reading the folder itself. renamed holds the files among them renamed within
    // the folder, so what marks a file can follow it to its new name.
    virtual void FolderContentsChanged(const wchar_t* /*folder*/, const FileRenames& /*renamed*/,
                                       const FolderListing& /*listing*/)
    {
    }
    // Nothing raises these two.
    virtual void SpareNotify1() {}
    virtual void SpareNotify2() {}
    virtual void DriveAdded(const wchar_t* /*volumePath*/) {}
    virtual void DriveRemoved(const wchar_t* /*volumePath*/) {}
    virtual void MediaInserted(const wchar_t* /*volumePath*/) {}
    virtual void MediaRemoved(const wchar_t* /*volumePath*/) {}
};

// Called by the registry-change broadcast list after the registry editor changed a key or value.
class CRegChangeListener {
public:
    virtual ~CRegChangeListener() = default;

    virtual void RegistryChanged() {}
};
