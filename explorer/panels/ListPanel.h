// CListPanel: the list pane. One list-view control (owner data: it asks the pane for every cell) that shows
// a file-system folder, the recycle bin or one level of a ZIP archive; its ListState also names the registry
// mode. The main view drives it through CPanel; the shell-change hub through CShellListener. Sources by
// concern: ListPanel.cpp (object, modes, columns, history, selection), ListPanelModes.cpp (what each mode
// does), ListPanelRows.cpp (where rows change and the marks on them are carried), ListPanelFS.cpp (folder
// listings), ListPanelFSCommands.cpp (folder menus and commands), ListPanelShell.cpp (shell changes),
// ListPanelWork.cpp (the worker's queue and results), ListPanelDraw.cpp (drawing), ListPanelInput.cpp (keys,
// taps, menus, renaming).
#pragma once
#include "explorer/core/OffscreenDC.h"
#include "explorer/core/RegEnumSink.h"
#include "explorer/panels/ListWorker.h"
#include "explorer/panels/PanelInterfaces.h"
#include "explorer/storage/FSEnumSink.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/classlib/CArray.h"
#include "platform/classlib/CListCtrl.h"

#include <functional>
#include <memory>
#include <vector>

class CZipFile;
class CZipNode;

struct REGITEMINFO;

// Sets the extended list-view style of the window; FALSE when there is no window.
BOOL SetListExStyle(HWND list, DWORD extendedStyle);

// A folder's total size before the worker has measured it.
constexpr ULONGLONG kFolderSizeUnknown = ~0ull;

class CListPanel : public CListCtrl,
                   public CFSEnumSink,
                   public CPanel,
                   public CShellListener,
                   public CRegChangeListener,
                   public CRegEnumSink,
                   private CListWorkerSource {
public:
    explicit CListPanel(int paneId);
    ~CListPanel() override;

    // Creates the list window (owner data, label editing, small icons) as a child of the parent.
    BOOL CreatePane(CWnd* parent, const RECT& rect, UINT id);
    // Re-parents the window, stores the empty-area menu and applies the settings.
    void AttachToParent(CWnd* parent, UINT emptyAreaMenu);

    // CPanel
    void Close() override;
    void MoveWindow(const RECT& rect, BOOL repaint) override;
    BOOL IsShown() override { return m_bShown; }
    void Show(BOOL show) override;
    void SelectAll() override;
    void UnselectAll() override;
    void InvertSelection() override;
    void ApplySettings() override;
    void ApplyFont() override;
    void OpenFolder(const wchar_t* path) override;
    void GoUp() override;
    BOOL CanCut() override;
    BOOL CanCopy() override { return CanCut(); }
    BOOL CanDelete() override { return CanCut(); }
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    void PasteShortcut() override;
    void Properties() override {}
    void NewFolder() override;
    void Refresh() override;
    BOOL CanGoUp() override;
    BOOL CanGoBack() override { return m_nHistoryPos > 1; }
    BOOL CanGoForward() override { return m_nHistoryPos < m_history.GetCount(); }

    // CShellListener: keeps a folder listing in step with single changes.
    void FileRenamed(const wchar_t* oldPath, const wchar_t* newPath) override;
    void FileCreated(const wchar_t* path) override;
    void FileDeleted(const wchar_t* path) override;
    void FileChanged(const wchar_t* path) override;
    void FolderRenamed(const wchar_t* oldPath, const wchar_t* newPath) override;
    void FolderCreated(const wchar_t* path) override;
    void FolderDeleted(const wchar_t* path) override;
    void FolderChanged(const wchar_t* path) override;
    void DriveRemoved(const wchar_t* path) override;
    void FolderContentsChanged(const wchar_t* folder, const FileRenames& renamed, const FolderListing& listing) override;

    // CRegEnumSink: the registry mode's key and value rows.
    BOOL EnumRegKey(REGENUMITEM* item) override;
    BOOL EnumRegValue(REGENUMITEM* item, DWORD registryType) override;

    // CFSEnumSink: rows from a walker, filtered as the fill filters.
    BOOL EnumItemFATFS(FATFINDDATA* entry, const wchar_t* folder) override;
    BOOL EnumItemFS(WIN32_FIND_DATAW* entry, const wchar_t* folder) override;

    // Mode switch: empties the rows, changes the columns when the mode changes.
    void Reset(ListState newState);
    void DeleteContents();
    // Mirrors a tree folder: fills at once when shown, else remembers it for the next Show.
    void ShowFolder(const wchar_t* path);
    void ShowTreeNode(TREEITEMDATA* node);
    void GoBack();
    void GoForward();
    void PushHistory(const NAVRECORD& record);
    void NotifyLocation(const NAVRECORD& record);
    LISTITEM* GetListItem(int row) const;
    DWORD_PTR GetRowItemData(int row) const;
    void ActivateItem(int row, LISTITEM* item);
    void UpdateEditPermissions();
    void SetActiveLook(BOOL active);
    void SetViewStyle(int style);
    int GetViewStyle() const;
    void ShowHeader(BOOL show);
    int InsertColumn(int column, const wchar_t* heading, int format, int width);
    void EnsureColumnWidth(int column, int minimum);
    void DeleteColumn(int column);
    void AutoSizeColumns();
    void SaveColumnWidths();
    void LoadColumnWidths();
    void SortByColumn(int column, BOOL toggle);
    int GetSelectedRows(int maximum, int* rows) const;

    // Recycle-bin mode (ListPanelRecycleBin.cpp).
    void ShowRecycleBin();
    void RefreshRecycle();
    void ResetRecycle(BOOL newColumns);
    void FillRecycle();
    BOOL AddRecycledFile(const wchar_t* itemPath, const wchar_t* sourcePath, const WIN32_FIND_DATAW& findData) override;
    BOOL AddRecycledFolder(const wchar_t* itemPath, const wchar_t* sourcePath, const WIN32_FIND_DATAW& findData) override;
    void OnRecycleRestore();
    void OnRecycleDelete();
    void RestoreRecycledRow(int row);

    // Registry mode (ListPanelRegistry.cpp): the root keys, or the subkeys and values of one key.
    void ShowRegistryRoot() override;
    void ShowHKeyRoot(HKEY root) override;
    void ShowRegistryKey(HKEY root, const wchar_t* keyPath) override;
    void RegistryChanged() override;
    void ShowRegistryRoots();
    void RegistryGoUp();
    void RefreshRegistry();
    // Its commands: Modify (also a value row's activation), New (DWORD, string or multi-string value by
    // command id), New Key, and Delete of a key or value row; each asks and reports as the menus do.
    void EditValueRow(int row);
    void NewRegValue(UINT command);
    void NewRegKey();
    void DeleteRegKeyRow(int row);
    void DeleteRegValueRow(int row);
    HKEY GetRegistryRoot() const { return m_hRegRoot; }
    const CString& GetRegistryPath() const { return m_strRegPath; }

    // ZIP mode (ListPanelZip.cpp): one level of an archive, and the archive commands of archive rows.
    void ResetZIP(BOOL newColumns);
    void FillFromArchive(CZipFile* archive);
    void FillFromZipNode(CZipNode* node);
    void FillFromZipParentOf(CZipNode* node);
    // FALSE when the archive does not open or holds nothing: the pane is left as it was.
    BOOL OpenArchiveRow(int row);
    BOOL OpenArchivePath(const wchar_t* path);
    void ActivateZipParentRow(int row);
    void ActivateZipFolderRow(int row);
    void OpenZipFileRow(int row);
    void SortZip();
    void GetZipDispInfo(NMLVDISPINFOW* info);
    void RefreshZip();
    // A change notice of a file: when it is the shown archive, the archive is listed again (or, gone, the
    // folder that held it).
    void ZipArchiveChanged(const wchar_t* path);
    // The entry of a folder or file row as the archive on disk has it now; null, after a message and a new
    // listing, when it is no longer there.
    CZipNode* ZipEntryOfRow(int row);
    CZipNode* GetZipNode() const { return m_pZipNode; }

    // File-system mode.
    void FillFromFolder(const wchar_t* path, BOOL force, BOOL recordHistory, const FolderListing* listing = nullptr);
    // A forced fill that the owner is told of: a place the list took of its own (a folder typed or followed).
    void FillFolderAndNotify(const wchar_t* path, BOOL recordHistory);
    void ResetFS(BOOL newColumns);
    void GoUpFolder();
    void OpenFolderRow(int row);
    void OpenFileRow(int row);
    void ShowFileFolder(TREEITEMDATA* fileNode);
    int GetRowIcon(int row) const;
    void SetRowIcon(int row, int icon);
    void RefreshRowIcon(int row);
    void SetFolderSize(int row, ULONGLONG size);
    BOOL GetFilePathOfRow(int row, CString& path) const;
    BOOL GetFolderPathOfRow(int row, CString& path) const;
    void RenameRow(int row, const wchar_t* newName);
    void RefreshRow(int row);
    void SetItemCountFromRows();
    int FindFileRow(const wchar_t* name) const;
    int FindFolderRow(const wchar_t* name) const;
    void RemoveRow(int row);
    // The row a file or folder change names, with the notices of a change that cannot be placed; -1 when
    // there is none or the change is not directly in the shown folder.
    int FindChangedFileRow(const wchar_t* path) const;
    int FindChangedFolderRow(const wchar_t* path) const;
    // The full path of a row: the current folder joined with the row's name.
    CString GetRowPath(int row) const;
    // The shown folder, or one above it, was renamed (newPath) or removed (newPath null): the listing follows
    // it, or falls back to its nearest existing parent; FALSE when oldPath is not the shown folder or above it.
    // A new name that is gone again is taken without a reading, its rows kept, until the record that tells
    // where the folder went.
    BOOL FollowShownFolder(const wchar_t* oldPath, const wchar_t* newPath);

    ListState GetState() const { return m_eState; }
    const CString& GetFolder() const { return m_strFolder; }
    int GetRowCount() const { return m_rows.GetCount(); }
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL GetSortFlag() const { return m_bSortFlag; }
    int GetHistoryPos() const { return m_nHistoryPos; }
    const CArray<NAVRECORD>& GetHistory() const { return m_history; }
    // The listing number: raised by every change of the rows that worker results must not outlive.
    DWORD GetListing() const { return m_dwListing; }
    CListWorker* GetWorker() const { return m_pWorker.get(); }
    // The colour of a row's name, as drawn: black for folders, by attributes for files, else CLR_DEFAULT.
    COLORREF GetRowTextColor(int row) const;
    COLORREF GetRowBackColor(int row) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    // CListWorkerSource: runs on the worker thread.
    int ComputeIcon(const wchar_t* path) override;
    ULONGLONG ComputeFolderSize(const wchar_t* path) override;

    // Watches the listed folder (empty: nothing) for changes by other programs: the device's notifications
    // come to this window, which passes them to the hub (ListPanelShell.cpp).
    void WatchFolder(const CString& folder);
    void OnDeviceChange(FILECHANGENOTIFY* notify);
    CString m_strWatched;

    // Paints the hidden list once into a small memory picture, so that it settles its rows' size and scroll
    // bars before it is shown (ListPanelDraw.cpp).
    void SettleBeforeShown();

    // Mode dispatch (ListPanelModes.cpp).
    void SetUpModeColumns(BOOL newColumns);
    void FreeRowDetail(LISTITEM* item);
    void SortModeRows();
    void GetModeDispInfo(NMLVDISPINFOW* info);
    BOOL ShowModeContextMenu(int row, LISTITEM* item, const POINT& screenPoint);
    BOOL OnModeCommand(UINT id);
    BOOL ActivateModeItem(int row, LISTITEM* item);
    BOOL ShowModeTreeNode(TREEITEMDATA* node);

    // File-system mode helpers.
    LISTITEM* MakeFSRow(const WIN32_FIND_DATAW& entry);
    BOOL AddFSEntry(const WIN32_FIND_DATAW& entry);
    void AddParentRow();
    void SortFSRows();
    void GetFSDispInfo(NMLVDISPINFOW* info);
    int GetColumnKind(int subItem) const;
    const int* GetColumnOrder() const;
    BOOL ShowFSContextMenu(int row, LISTITEM* item, const POINT& screenPoint);
    BOOL OnFSCommand(UINT id);
    void TrackMenu(UINT menuId, const POINT& screenPoint, const UINT* switched);
    void CopySelectionToClipboard(BOOL cut);
    void DeleteSelection(BOOL recycle);
    void StartRename(int row);
    void PasteInto(const CString& folder, BOOL shortcuts);
    // Where a folder row's Paste goes: the held folder (the listed folder when pastes go there by the settings).
    CString TappedFolderOrCurrent() const;
    void NewFolderHere();
    BOOL EndLabelEdit(NMLVDISPINFOW* info);

    // Recycle-bin mode helpers.
    BOOL AddRecycledRow(ItemKind kind, const wchar_t* itemPath, const wchar_t* sourcePath,
                        const WIN32_FIND_DATAW& findData);
    void SortRecycleRows();
    void GetRecycleDispInfo(NMLVDISPINFOW* info);
    BOOL OnRecycleContextMenu(int row, const POINT& screenPoint);
    BOOL OnRecycleCommand(UINT id);
    void RemoveRecycledRow(int row);
    // Lists the bin again shortly after a change inside it, or a deletion anywhere, while it is shown.
    void RecycleBinChanged(const wchar_t* path, BOOL deleted);

    // Registry mode helpers.
    void ResetRegistry(BOOL newColumns);
    void ShowRegistryRootList(BOOL recordHistory);
    void ShowRegistryKeyAt(HKEY root, const wchar_t* keyPath, BOOL recordHistory);
    BOOL ShowRegistryEntry(const NAVRECORD& record);
    void AddRegistryRow(ItemKind kind, const wchar_t* name, REGITEMINFO* detail);
    void SortRegistryRows();
    void GetRegDispInfo(NMLVDISPINFOW* info);
    BOOL ShowRegContextMenu(int row, LISTITEM* item, const POINT& screenPoint);
    BOOL OnRegCommand(UINT id);
    BOOL ActivateRegItem(int row, LISTITEM* item);
    BOOL ShowRegTreeNode(TREEITEMDATA* node);
    void AnnounceRegistryChange();
    void ValueNotAsShown(const LISTITEM* item);
    void WriteEditedValue(const CString& name, const wchar_t* valueName, DWORD type, const void* data, DWORD size);
    BOOL AcceptNewValueName(const CString& name);
    HKEY m_hRegRoot = nullptr;  // 0 while the root keys are listed
    CString m_strRegPath;

    // ZIP mode helpers.
    void FillZipLevel(CZipNode* node, BOOL parentRow);
    // Fills, sorts by name and redraws.
    void ShowZipLevel(CZipNode* node);
    // FALSE when the archive's tree was replaced since the rows were made: they must not be read.
    BOOL IsZipListingCurrent() const;
    BOOL ShowZipTreeNode(TREEITEMDATA* node);
    BOOL ShowZipContextMenu(int row, LISTITEM* item, const POINT& screenPoint);
    BOOL OnZipCommand(UINT id);
    void AddSelectionToArchive();
    CZipFile* m_pZipArchive = nullptr;
    CZipNode* m_pZipNode = nullptr;
    DWORD m_dwZipGeneration = 0;
    CString m_strZipLevel;  // the shown level's path in the archive, "" for its root

    // Worker queue and results (ListPanelWork.cpp).
    void StartWorker();
    void BeginNewListing();
    void QueueVisibleIcons(BOOL withFolderSizes);
    BOOL IsCurrentResult() const;
    int m_nQueuedTop = -1;

    // Drawing and input.
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    BOOL OnPaintBuffered();
    void OnKeyUp(UINT key);
    // The header's notices: the end of a drag of a column paints the screen again.
    void OnHeaderNotice(UINT code);
    BOOL m_bHeaderDragged = FALSE;
    // The row the list's type-ahead search asks for, or -1.
    int FindTypedRow(const NMLVFINDITEMW& find) const;
    void OnButtonDown(UINT flags, POINT at);
    void OnButtonUp(UINT flags, POINT at);
    void OnDoubleTap();
    void OnContextMenu(const POINT& screenPoint);
    // The menu key and Shift+F10: the focused row's menu.
    void OnKeyboardContextMenu();
    // The menu of a row (or of the empty area for -1) at a point of the screen, the row held and selected.
    void ShowRowMenu(int row, const POINT& screenPoint);
    // Shows a mode's popup menu for the hold (its end then taps nothing) and sends the picked command to
    // the command target.
    void TrackHeldMenu(HMENU popup, const POINT& screenPoint);
    HWND CommandTarget() const;
    void AskGesture(POINT at);
    void RowsScrolled();

    // Where rows change (ListPanelRows.cpp). What the control marks by row number (the selected rows, the
    // focused row, the open label edit) and the row of the hold menu are taken as items before the rows
    // change order or are read again, and put back on the rows that hold those items afterwards: by the same
    // record, or after a new reading by kind and name. Rows freed or removed take their marks with them.
    struct RowKey {
        const LISTITEM* item;
        int kind;
        CString name;
    };
    struct LabelEdit {
        RowKey key;
        CString text;           // what was typed so far
        DWORD selection;        // the edit box's selection, as EM_GETSEL gives it
        std::vector<MSG> keys;  // from the key that ends the edit on, for the box opened again
    };
    struct RowMarks {
        std::vector<RowKey> selected;
        std::vector<RowKey> focused;  // none or one
        std::vector<RowKey> held;     // none or one
        std::vector<LabelEdit> edit;  // none or one
    };
    RowMarks TakeRowMarks() const;
    // The marks of files renamed (by name, in order) follow them to their new names; a mark on a name that
    // a rename replaced is dropped with that file.
    static void FollowRenames(RowMarks& marks, const FileRenames& renamed);
    void PutRowMarks(const RowMarks& marks, BOOL byName);
    void ReplaceRows(CArray<LISTITEM*>& rows);
    // Reads the shown place again through fill, which tells whether it listed that same place: then the marks
    // and the rows in view are kept, the marks of files in renamed following them to their new names; a place
    // gone (its parent listed instead) keeps none of them.
    void RelistInPlace(const FileRenames& renamed, const std::function<BOOL()>& fill);
    void RelistInPlace(const std::function<BOOL()>& fill) { RelistInPlace(FileRenames(), fill); }
    // Reads the shown folder again in place: no history entry, no owner notice, the marks and the scroll kept.
    void RelistFolder(BOOL recordHistory, const FileRenames& renamed = FileRenames(),
                      const FolderListing* listing = nullptr);
    // The held row: the item a hold menu's commands act on; -1 when it is gone.
    void HoldRow(int row);
    int HeldRow() const;
    // The open label edit: the item it renames, wherever its row goes; the edit is given up with its item.
    HWND LabelEditControl() const;
    void BeginLabelEdit(int row);
    const LISTITEM* TakeLabelEditItem();
    void GiveUpLabelEdit();
    // The open edit's text and selection, with the keys waiting for it, taken from the box before it closes.
    static void TakeLabelEditState(HWND edit, LabelEdit& typed);
    void ReopenLabelEdit(int row, const LabelEdit& typed);
    const LISTITEM* m_pHeldItem = nullptr;
    CString m_strHeldPath;  // the held row's item when its menu opened
    const LISTITEM* m_pEditItem = nullptr;
    int m_nEditRow = -1;
    CString m_strEditOpenText;  // the label the user's edit opened with (a box opened again keeps it)
    BOOL m_bReopeningEdit = FALSE;  // the open edit goes on at another row: the input panel is left as it is
    BOOL m_bRelisting = FALSE;  // the shown place is being read again in place

    void ShowEntry(const NAVRECORD& record);
    CString ColumnWidthName(int column) const;
    const wchar_t* ModeSuffix() const;

    COffscreenDC m_offscreen;
    BOOL m_bShown = TRUE;
    BOOL m_bHasParentRow = FALSE;
    BOOL m_bFontOnFirstMode = FALSE;  // a font asked for before any mode is set when the first mode starts
    NAVRECORD m_pendingLocation;
    CArray<int> m_minWidths;
    int m_nSortColumn = -1;
    BOOL m_bSortFlag = TRUE;
    int m_nIconWidth = 0;
    COLORREF m_crOdd = 0xFFF3DF, m_crEven = 0xFFFFFF;
    COLORREF m_crInactiveOdd = 0xFFF3DF, m_crInactiveEven = 0xFFFFFF;
    COLORREF m_crActiveOdd = 0xFFF3DF, m_crActiveEven = 0xFFFFFF;
    CArray<NAVRECORD> m_history;
    int m_nHistoryPos = 0;
    BOOL m_bHeaderSort = FALSE;
    BOOL m_bStripes = TRUE;
    CWnd* m_pCommandTarget = nullptr; // null: the pane itself
    BOOL m_bHoldMenuShown = FALSE;
    BOOL m_bReturnDown = FALSE;  // Return went down while the list had the focus
    UINT m_nEmptyAreaMenu = 0;
    int m_nColumnCount = 0;
    std::unique_ptr<CListWorker> m_pWorker;
    ListState m_eState = eListNone;
    CString m_strFolder;
    BOOL m_bNotify = TRUE;
    CArray<LISTITEM*> m_rows;
    DWORD m_dwListing = 0;
};
