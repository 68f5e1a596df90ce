// The records that travel between the panes, the main view, the frame and the file operations.
#pragma once
#include "explorer/core/NavRecord.h"

#include <commctrl.h>

// The pane id every pane stores and passes in owner calls. Tree A drives list A, tree B drives list B.
enum PaneId : int {
    ePaneTreeA = 1,
    ePaneTreeB = 2,
    ePaneListA = 3,
    ePaneListB = 4,
};

// One numbering for list rows and tree nodes (also the kind of a NAVRECORD); 1 is not used.
enum ItemKind : int {
    eItemNone = 0,
    eItemFolder = 2,          // the tree's root "\" node is a folder node
    eItemParent = 3,          // ".." of a file-system listing
    eItemFile = 4,
    eItemZip = 5,             // ".zip" file, browsable like a folder
    eItemZipParent = 6,       // ".." inside a ZIP listing
    eItemZipFolder = 7,
    eItemZipFile = 8,
    eItemRegRoot = 9,         // the tree's registry root node
    eItemHKey = 10,           // one of the four root keys
    eItemRegKey = 11,
    eItemRegValue = 12,       // list rows only
    eItemRegParent = 13,      // ".." of a registry listing
    eItemRecycleBin = 14,     // the tree's Recycle Bin root node
    eItemRecycledFolder = 15, // list rows only
    eItemRecycledFile = 16,   // list rows only
};

// TRUE for the ".." rows of the file-system, ZIP and registry listings.
BOOL IsParentKind(int kind);

// TRUE for the kinds whose label may be edited in place (folder, file, ZIP file, registry key and value).
BOOL IsLabelEditable(int kind);

// The list pane's mode.
enum ListState : int {
    eListNone = 0,    // empty pane
    eListFS = 1,      // file-system folder
    eListREG = 2,     // registry key or the list of root keys
    eListRecycle = 3, // recycle bin
    eListZIP = 4,     // folder inside a ZIP archive
};

// One list row, owned by the list pane's row array.
struct LISTITEM {
    ItemKind kind = eItemNone;
    // Files and folders: the full name found on disk; other modes: the name their rows show.
    CString name;
    // FSITEMINFO for kinds 2-5, RBITEMINFO for 15 and 16, ZIPNODEINFO for 6-8, a registry value record for 10-13.
    void* detail = nullptr;
};

// Detail of a file-system row.
struct FSITEMINFO {
    DWORD attributes = 0;
    ULONGLONG size = 0; // bytes; for a folder ~0 until its total size arrives
    CString name;   // the full name found on disk
    FILETIME created = {};
    FILETIME accessed = {};
    FILETIME written = {};
    int icon = -1; // index into the panes' shared image lists; -1 until looked up
    CString attrText;
    CString typeText;
};

// Detail of a recycle-bin row: the recycled item's find data, where the item lies in the bin and the full
// path it came from.
struct RBITEMINFO : FSITEMINFO {
    CString itemPath;
    CString sourcePath;
};

// Detail of a tree folder node.
struct TREEFOLDERINFO {
    CString path; // full path
    CString name;
};

// Detail of a tree file node.
struct TREEFILEINFO {
    DWORD extensionClass = 0; // 0 no extension, 1 another, 2 ".zip"
    CString folder;           // the folder that holds the file
    CString name;
};

// The data of a tree node, owned by the tree pane.
struct TREEITEMDATA {
    ItemKind kind = eItemNone;
    int image = 18; // closed; 18 is the image lists' default icon
    int selectedImage = 18;
    CString label;
    DWORD filled = 0;                 // 1 once the node's children exist
    HTREEITEM placeholder = nullptr;  // the empty child that shows the expand button of an unfilled node
    void* data = nullptr;             // the detail record of the kind
};

// Kind 0, both images 18, empty label, filled, placeholder and data 0; data is not freed.
void ResetTreeItemData(TREEITEMDATA& record);
