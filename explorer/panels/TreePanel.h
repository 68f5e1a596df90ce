// CTreePanel: the explorer's tree pane. Top-level nodes: the device ("\", labelled with the device name), the
// registry with its four root keys, and the Recycle Bin; below the device its folders, optionally files,
// and ZIP archives. The main view drives it through CPanel; selections go to the owner. Everything runs on
// the user-interface thread. The file-system nodes live in TreePanel*.cpp; the registry and archive nodes
// in TreePanelRegistry.cpp and TreePanelArchive.cpp.
#pragma once
#include "explorer/panels/FolderWatchSet.h"
#include "explorer/panels/PanelInterfaces.h"
#include "explorer/storage/FSEnumSink.h"
#include "platform/classlib/CArray.h"
#include "platform/classlib/CTreeCtrl.h"

#include <map>
#include <vector>

class CZipFile;
class CZipNode;

class CTreePanel : public CTreeCtrl,
                   public CFSEnumSink,
                   public CPanel,
                   public CShellListener,
                   public CRegChangeListener,
                   public CRegEnumSink {
public:
    explicit CTreePanel(int paneId);
    ~CTreePanel() override;

    // Creates the tree window (lines, buttons, label editing as the profile says) as a child of the parent.
    BOOL CreatePane(CWnd* parent, const RECT& rect, UINT id);
    // The same with the look the host chooses: its border, lines, buttons and single-expand bits.
    BOOL CreatePane(CWnd* parent, const RECT& rect, UINT id, DWORD lookBits);

    // CPanel
    void MoveWindow(const RECT& rect, BOOL repaint) override;
    BOOL IsShown() override { return m_bShown; }
    void Show(BOOL show) override;
    void ApplySettings() override;
    void ApplyFont() override;
    void OpenFolder(const wchar_t* path) override;
    void GoUp() override;
    BOOL CanCut() override;
    BOOL CanCopy() override;
    BOOL CanDelete() override { return CanCut(); }
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    void PasteShortcut() override;
    void Properties() override;
    void NewFolder() override;
    void Refresh() override;
    BOOL CanGoUp() override;
    BOOL CanGoBack() override { return m_nHistoryPos > 1; }
    BOOL CanGoForward() override { return m_nHistoryPos < (int)m_history.size(); }

    // CShellListener: the file-system changes.
    void DeviceRenamed(const wchar_t* newName) override;
    void FileRenamed(const wchar_t* oldPath, const wchar_t* newPath) override;
    void FileCreated(const wchar_t* path) override;
    void FileDeleted(const wchar_t* path) override;
    void FolderRenamed(const wchar_t* oldPath, const wchar_t* newPath) override;
    void FolderCreated(const wchar_t* path) override;
    void FolderDeleted(const wchar_t* path) override;
    void FolderContentsChanged(const wchar_t* folder, const FileRenames& renamed, const FolderListing& listing) override;
    void DriveAdded(const wchar_t* volumePath) override { FolderCreated(volumePath); }
    void DriveRemoved(const wchar_t* volumePath) override { FolderDeleted(volumePath); }

    // CPanel: the registry nodes (TreePanelRegistry.cpp).
    void ShowRegistryRoot() override;
    void ShowHKeyRoot(HKEY root) override;
    void ShowRegistryKey(HKEY root, const wchar_t* keyPath) override;
    void SelectRegistryPath(const wchar_t* keyPath) override;

    // CRegEnumSink: the subkeys of the key being expanded become key nodes; values add nothing.
    BOOL EnumRegKey(REGENUMITEM* item) override;
    BOOL EnumRegValue(REGENUMITEM* item, DWORD registryType) override;

    // CFSEnumSink: the entries of the folder being expanded become children of the current node.
    BOOL EnumItemFATFS(FATFINDDATA* entry, const wchar_t* folder) override;
    BOOL EnumItemFS(WIN32_FIND_DATAW* entry, const wchar_t* folder) override;

    // Called by the main view.
    void CreateRoots();
    void StopWorker();
    void SetActiveLook(BOOL active);
    void GoBack();
    void GoForward();
    void ShowLocation(const NAVRECORD& location);
    void GetSelectedFolder(int& kind, CString& path);

    // Node lookups by path: GetFolderNode opens nodes on the way; the visible lookups only search nodes
    // whose children exist. Zero when not found.
    HTREEITEM GetFolderNode(const wchar_t* path);
    HTREEITEM GetVisibleFolderInTree(const wchar_t* path);
    HTREEITEM GetVisibleFileInTree(const wchar_t* path);
    TREEITEMDATA* GetNodeRecord(HTREEITEM node) const;
    HTREEITEM GetDeviceNode() const { return m_hDeviceNode; }
    HTREEITEM GetRegistryNode() const { return m_hRegistryNode; }
    HTREEITEM GetRootKeyNode(HKEY root) const;
    // The key node below the root-key node by its path; fills the nodes on the way. Zero when not found.
    HTREEITEM OpenKeyPath(HTREEITEM rootNode, const wchar_t* path);
    // Removes the key nodes below a filled key node whose keys no longer exist.
    void DropGoneKeys(HTREEITEM node);
    HTREEITEM GetCurrentNode() const { return m_hCurrentNode; }
    // The full path of a folder or file node; empty for other kinds.
    CString GetNodePath(HTREEITEM node) const;
    // The folder a paste on the selected node goes into: the folder itself, or a file's or archive's folder;
    // FALSE for other kinds.
    BOOL GetPasteFolder(CString* folder) const;
    COLORREF GetBackgroundColor() const { return m_crBackground; }

    // Node filling.
    void FillNode(HTREEITEM node);
    void ExpandFolder(HTREEITEM node);
    void CollapseFolder(HTREEITEM node);
    // The paths of the nodes below node, each starting with the oldLength characters of its old path, start with
    // base instead.
    void RebaseNodePaths(HTREEITEM node, int oldLength, const CString& base);
    HTREEITEM OpenFolderChild(HTREEITEM node, const wchar_t* name);
    void SortChildren(HTREEITEM node);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    // Roots and nodes (TreePanelFill.cpp).
    void CreateDeviceRoot();
    void CreateRecycleBinRoot();
    HTREEITEM InsertNode(HTREEITEM parent, TREEITEMDATA* record, BOOL mayHaveChildren);
    void AddEntry(const CString& parent, const wchar_t* name, DWORD attributes);
    HTREEITEM AddFolderNode(HTREEITEM parent, const CString& path);
    HTREEITEM AddFileNode(HTREEITEM parent, const CString& path);
    void EmptyNode(HTREEITEM node);
    // Takes a node and its children out after a change (TreePanelShell.cpp): a selection on or below it goes
    // to its parent, never to a neighbour, and an open menu of it gives its command to nothing.
    void RemoveNode(HTREEITEM node);
    BOOL IsWithin(HTREEITEM node, HTREEITEM ancestor) const;
    // Watches the folder that holds the selected folder or file node, so what another program changes beside
    // it (a sibling removed, added or renamed) reaches the tree; the list watches the folder it shows only.
    void WatchSelectedNodeFolder(HTREEITEM node);
    // Every expanded folder node follows the disk: its folder is watched besides the selected node's.
    void WatchExpandedFolders();
    CString m_strWatched;
    CFolderWatchSet m_expandedWatches;
    // Shows the menu of the held or selected node; its command acts on that node only while it exists.
    void ShowNodeMenu(HTREEITEM node, const POINT& at, LRESULT* shown);
    HTREEITEM m_hMenuNode = nullptr;
    BOOL m_bMenuNodeGone = FALSE;
    void FreeRecord(TREEITEMDATA* record);
    void MarkNoChildren(HTREEITEM node);
    HTREEITEM FindFolderChild(HTREEITEM node, const wchar_t* name) const;
    // The node of a folder path from the device node, opening the nodes on the way or only searching filled ones.
    HTREEITEM WalkFolderPath(const wchar_t* path, BOOL openOnTheWay);
    HTREEITEM FindFileChild(HTREEITEM node, const wchar_t* name) const;
    static int CALLBACK CompareNodes(LPARAM a, LPARAM b, LPARAM ignoreCase);
    void DumpTreeNode(HTREEITEM node);


    // Registry nodes (TreePanelRegistry.cpp).
    void CreateRegistryRoots();
    HTREEITEM InsertKeyNode(HTREEITEM parent, HKEY root, ItemKind kind, const wchar_t* path, const wchar_t* label,
                            BOOL hasChildren);
    void ExpandKey(HTREEITEM node);
    HTREEITEM FindKeyChild(HTREEITEM node, const wchar_t* name) const;
    void SelectAndExpand(HTREEITEM node);
    // Registry locations of the history, the owner and the pending location; FALSE for other kinds.
    BOOL ShowRegistryLocation(const NAVRECORD& location);
    BOOL GetRegistryLocation(HTREEITEM node, NAVRECORD& location) const;
    HTREEITEM m_hRegistryNode = nullptr;
    CString m_strCurrentKeyPath;

    // Archive nodes, their menus and commands (TreePanelArchive.cpp).
    static BOOL ArchiveMayHaveChildren(const wchar_t* path);
    CZipFile* GetNodeArchive(HTREEITEM node) const;
    void ExpandArchive(HTREEITEM node);
    void AddArchiveEntry(HTREEITEM parent, CZipNode* entry);
    HTREEITEM GetArchiveNodeOf(HTREEITEM node) const;
    // FALSE when the archive of an entry node changed on disk: its nodes are made again and the archive
    // node is selected instead.
    BOOL CheckArchiveNodes(HTREEITEM node);
    // An entry node's path below its archive's root ("dir\\file.txt"), from the labels of its nodes.
    CString GetEntryPathOfNode(HTREEITEM node) const;
    BOOL ShowArchiveMenu(HTREEITEM node, const POINT& screenPoint);
    BOOL OnArchiveCommand(UINT id);
    // The held archive and entry (empty for the archive itself) by path, taken as the menu opens: the
    // command finds them in the archive as it is when it runs, whatever the menu's loop rebuilt meanwhile.
    CString m_strMenuArchive, m_strMenuEntry;
    // The archive's tree generation each filled archive node was made from.
    std::map<TREEITEMDATA*, DWORD> m_archiveGenerations;

    // Selection and history (TreePanel.cpp).
    void OnSelChanged(HTREEITEM node);
    void PushHistory(const NAVRECORD& location);
    void ShowHistoryEntry(int index);
    void SelectAndOpen(HTREEITEM node);

    // Drawing (TreePanelDraw.cpp).
    LRESULT OnCustomDraw(NMTVCUSTOMDRAW* draw);
    void DrawAncestorLines(HDC dc, HTREEITEM node, RECT& rect);
    void DrawItemLines(HDC dc, HTREEITEM node, const RECT& rect);
    void DrawExpandButton(HDC dc, HTREEITEM node, const RECT& rect, BOOL expanded);

    // Input and editing (TreePanelEdit.cpp).
    void OnKeyUp(UINT key);
    BOOL OnBeginLabelEdit(NMTVDISPINFOW* info);
    BOOL OnEndLabelEdit(NMTVDISPINFOW* info);
    void StartLabelEdit(HTREEITEM node);
    // Cancels an open label edit of the node or of one below it, before the node goes.
    void GiveUpEditWithin(HTREEITEM node);

    BOOL m_bShown = TRUE;
    NAVRECORD m_pending;
    std::vector<NAVRECORD> m_history;
    int m_nHistoryPos = 0;
    BOOL m_bRecordHistory = TRUE;
    BOOL m_bFirstSelection = TRUE;
    BOOL m_bNotifyOwner = TRUE;
    BOOL m_bReturnDown = FALSE;  // Return went down while the tree had the focus
    HTREEITEM m_hEditNode = nullptr;  // the node whose label edit is open
    CString m_strEditOpenText;        // its label when the edit opened
    HBRUSH m_hBackgroundBrush = nullptr;
    COLORREF m_crBackground = 0xf2f2f2;
    COLORREF m_crLine = 0x000000;
    COLORREF m_crSelectedRow = 0xc0c0c0;
    DWORD m_dwStyle = 0;
    int m_nIndent = 0;
    HIMAGELIST m_hImageList = nullptr;
    HTREEITEM m_hDeviceNode = nullptr;
    HTREEITEM m_hCurrentNode = nullptr;
    HTREEITEM m_hRecycleBinNode = nullptr;
    HTREEITEM m_hCurrentKeyNode = nullptr;
    HKEY m_hCurrentRoot = nullptr;
    // The node records, each owned once: file-system nodes, registry nodes, other nodes.
    std::vector<TREEITEMDATA*> m_fsNodes, m_regNodes, m_otherNodes;
};
