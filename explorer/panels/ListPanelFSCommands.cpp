// The file-system mode's popup menus and commands: clipboard, delete and recycle, rename, new folder.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/ClipboardStore.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/ListPanelFileOps.h"
#include "explorer/resources/ListPaneIds.h"
#include "explorer/storage/FSUtil.h"
#include "platform/shell/AygShell.h"

#include <vector>

namespace {

// Picks and greys the popup menu for a held row or the empty area, then carries out the command
// chosen from it. ShowFSContextMenu chooses the menu by the row's kind, TrackMenu sets its
// entries, and OnFSCommand acts on the held row, the selection or the listed folder. The
// mode-checked calls near the end reach the same helpers without a menu. Cut, copy and deletes of
// several items gather paths in the clipboard store, while a single delete goes straight to the
// Pane functions. Renaming takes two steps: StartRename opens the label edit and EndLabelEdit
// applies the typed name.
constexpr int kMaxSelected = 0x7FFFFFFF;

int PasteCount()
{
    CClipboardStore* store = GetClipboardStore();
    // Without a store there is nothing to paste, so the paste entries end up greyed.
    return store ? store->GetPasteCount() : 0;
}

} // namespace

// The switched array must hold four ids in the order cut, copy, paste, paste shortcut; a 0 marks
// an entry the menu does not have.
void CListPanel::TrackMenu(UINT menuId, const POINT& screenPoint, const UINT* switched)
{
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
    if (!menu) return;
    // The popup belongs to the loaded menu, so destroying the menu below frees both.
    HMENU popup = GetSubMenu(menu, 0);
    if (popup) {
        // The cut/copy entries follow the selection, the paste entries the clipboard store; the file
        // operations' entries are greyed while those operations are missing from the build.
        const BOOL anySelected = GetSelectedCount() > 0;
        const BOOL canPaste = PasteCount() > 0;
        for (int i = 0; i < 4; ++i) {
            if (!switched[i]) continue;
            // With one row selected and an empty store, entries 0 and 1 are enabled while 2 and 3
            // are greyed.
            const BOOL on = i < 2 ? anySelected : canPaste;
            EnableMenuItem(popup, switched[i], MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
        }
        if (!CanRunFileOps()) {
            // One list serves all the menus: EnableMenuItem changes nothing for an id the popup
            // lacks.
            for (UINT id : {ID_LIST_FILE_RENAME, ID_LIST_FOLDER_RENAME, ID_LIST_FILE_SHRED, ID_LIST_FOLDER_SHRED,
                            ID_LIST_FILE_DELETE, ID_LIST_FOLDER_DELETE, ID_LIST_NEW_FOLDER, ID_LIST_PARENT_NEW_FOLDER})
                EnableMenuItem(popup, id, MF_BYCOMMAND | MF_GRAYED);
        }
        // Encrypt takes files and archives, Decrypt files.
        const LISTITEM* row = GetListItem(HeldRow());
        // No row is held for the empty area, so the null test must come before the kind is read;
        // Decrypt's test below relies on crypt being FALSE then.
        const BOOL crypt = CanRunCrypt() && row && (row->kind == eItemFile || row->kind == eItemZip);
        EnableMenuItem(popup, ID_LIST_ENCRYPT, MF_BYCOMMAND | (crypt ? MF_ENABLED : MF_GRAYED));
        EnableMenuItem(popup, ID_LIST_DECRYPT, MF_BYCOMMAND | (crypt && row->kind == eItemFile ? MF_ENABLED : MF_GRAYED));
        if (!CanShowProperties()) {
            for (UINT id : {ID_LIST_FILE_PROPERTIES, ID_LIST_FOLDER_PROPERTIES})
                EnableMenuItem(popup, id, MF_BYCOMMAND | MF_GRAYED);
        }
        // This marks the hold menu as shown, which keeps the button-up ending the hold from
        // opening the row. It must run before the menu is destroyed.
        TrackHeldMenu(popup, screenPoint);
    }
    DestroyMenu(menu);
}

// Every path returns TRUE, even if the menu could not be loaded, so the caller takes the request
// as handled.
BOOL CListPanel::ShowFSContextMenu(int row, LISTITEM* item, const POINT& screenPoint)
{
    if (!item) {
        static const UINT kSwitched[] = {0, 0, ID_LIST_PASTE, ID_LIST_PASTE_SHORTCUT};
        TrackMenu(IDM_LIST_EMPTY, screenPoint, kSwitched);
        return TRUE;
    }
    switch (item->kind) {
    case eItemParent: {
        // The parent row offers no cut or copy, and CopySelectionToClipboard skips that kind as
        // well.
        static const UINT kSwitched[] = {0, 0, ID_LIST_PARENT_PASTE, ID_LIST_PARENT_PASTE_SHORTCUT};
        TrackMenu(IDM_LIST_PARENT, screenPoint, kSwitched);
        return TRUE;
    }
    case eItemFolder: {
        static const UINT kSwitched[] = {ID_LIST_FOLDER_CUT, ID_LIST_FOLDER_COPY, ID_LIST_FOLDER_PASTE,
                                         ID_LIST_FOLDER_PASTE_SHORTCUT};
        const int volume = CFSUtil::GetVolumeType(GetRowPath(row));
        // The range test depends on the order of the volume type enumerators: a folder whose type
        // lies between the two, ends included, gets the card menu.
        TrackMenu(volume >= eVolumeRawUnknownFAT && volume <= eVolumeFAT32 ? IDM_LIST_CARD_ROOT : IDM_LIST_FOLDER,
                  screenPoint, kSwitched);
        return TRUE;
    }
    default: {
        static const UINT kSwitched[] = {ID_LIST_FILE_CUT, ID_LIST_FILE_COPY, ID_LIST_FILE_PASTE,
                                         ID_LIST_FILE_PASTE_SHORTCUT};
        TrackMenu(IDM_LIST_FILE, screenPoint, kSwitched);
        return TRUE;
    }
    }
}

CString CListPanel::TappedFolderOrCurrent() const
{
    // With the setting off, even a folder's own paste entries target the listed folder.
    if (!GetProfileSettings().m_bPasteInTappedFolder) return m_strFolder;
    // The held folder wherever its row went; with its row gone, the folder the row named when the menu opened,
    // where the paste finds it or says it is gone, never the listed folder in its place.
    const int held = HeldRow();
    const LISTITEM* item = GetListItem(held);
    return item && item->kind == eItemFolder ? GetRowPath(held) : m_strHeldPath;
}

// TRUE means the id belongs to this mode, even when the held row is gone and nothing was done;
// FALSE leaves the id to others.
BOOL CListPanel::OnFSCommand(UINT id)
{
    // The held row's item, wherever the rows have moved it since the menu opened; none when it is gone.
    const int held = HeldRow();
    LISTITEM* tapped = GetListItem(held);
    switch (id) {
    case ID_LIST_FILE_CUT:
    case ID_LIST_FOLDER_CUT:
        // Works on the whole selection, not just the held row. ShowRowMenu keeps an existing
        // selection that includes that row, so a hold on one of three selected files cuts all
        // three.
        CopySelectionToClipboard(TRUE);
        return TRUE;
    case ID_LIST_FILE_COPY:
    case ID_LIST_FOLDER_COPY:
        CopySelectionToClipboard(FALSE);
        return TRUE;
    case ID_LIST_FILE_RENAME:
        if (tapped && (tapped->kind == eItemFile || tapped->kind == eItemZip)) StartRename(held);
        return TRUE;
    case ID_LIST_FOLDER_RENAME:
        if (tapped && tapped->kind == eItemFolder) StartRename(held);
        return TRUE;
    case ID_LIST_FILE_SHRED:
    case ID_LIST_FOLDER_SHRED:
        // Unlike delete, shredding takes the held row alone, however many rows are selected.
        if (tapped) PaneShredItem(GetRowPath(held), tapped->kind == eItemFolder);
        return TRUE;
    case ID_LIST_FILE_DELETE:
    case ID_LIST_FOLDER_DELETE:
        DeleteSelection(GetProfileSettings().m_bUseRecycleBin);
        return TRUE;
    case ID_LIST_RECYCLE:
    case ID_LIST_FOLDER_TO_RECYCLE_BIN:
        // These ids recycle whatever the setting says; the delete ids above follow it.
        DeleteSelection(TRUE);
        return TRUE;
    case ID_LIST_FILE_PASTE:
    case ID_LIST_PASTE:
        PasteInto(m_strFolder, FALSE);
        return TRUE;
    case ID_LIST_PARENT_PASTE:
        if (tapped && tapped->kind == eItemParent) PasteInto(m_strFolder, FALSE);
        return TRUE;
    case ID_LIST_FILE_PASTE_SHORTCUT:
    case ID_LIST_PASTE_SHORTCUT:
    case ID_LIST_PARENT_PASTE_SHORTCUT:
        PasteInto(m_strFolder, TRUE);
        return TRUE;
    case ID_LIST_FOLDER_PASTE:
        PasteInto(TappedFolderOrCurrent(), FALSE);
        return TRUE;
    case ID_LIST_FOLDER_PASTE_SHORTCUT:
        PasteInto(TappedFolderOrCurrent(), TRUE);
        return TRUE;
    case ID_LIST_FILE_PROPERTIES:
    case ID_LIST_FOLDER_PROPERTIES:
        if (tapped) PaneShowProperties(GetRowPath(held), tapped->kind == eItemFolder, this);
        return TRUE;
    case ID_LIST_ENCRYPT:
        if (tapped && (tapped->kind == eItemFile || tapped->kind == eItemZip)) PaneCryptFile(GetRowPath(held), FALSE);
        return TRUE;
    case ID_LIST_DECRYPT:
        if (tapped && tapped->kind == eItemFile) PaneCryptFile(GetRowPath(held), TRUE);
        return TRUE;
    case ID_LIST_NEW_FOLDER:
    case ID_LIST_PARENT_NEW_FOLDER:
        NewFolderHere();
        return TRUE;
    case ID_LIST_REFRESH:
    case ID_LIST_PARENT_REFRESH:
        Refresh();
        return TRUE;
    default:
        return FALSE;
    }
}

void CListPanel::CopySelectionToClipboard(BOOL cut)
{
    CClipboardStore* store = GetClipboardStore();
    // Leaving before BeginCut or BeginCopy keeps an empty selection from disturbing what the store
    // holds.
    if (!store || GetSelectedCount() == 0) return;
    if (cut) store->BeginCut();
    else store->BeginCopy();
    // The search starts before the first row, goes on from each row found and ends at -1.
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        LISTITEM* item = GetListItem(row);
        if (!item) continue;
        if (item->kind == eItemFolder) store->AddFolder(GetRowPath(row));
        else if (item->kind == eItemFile || item->kind == eItemZip) store->AddFile(GetRowPath(row));
    }
    store->DumpClip();
}

void CListPanel::DeleteSelection(BOOL recycle)
{
    const UINT selected = GetSelectedCount();
    if (selected == 0) return;
    if (selected == 1) {
        const int row = GetNextItem(-1, LVNI_SELECTED);
        LISTITEM* item = GetListItem(row);
        // A parent row selected alone deletes nothing.
        if (item && item->kind != eItemParent) PaneDeleteItem(GetRowPath(row), item->kind == eItemFolder, recycle);
        return;
    }
    // One count covers all the rows, so the question comes once, before the store is touched.
    if (!PaneConfirmDelete((int)selected)) return;
    CClipboardStore* store = GetClipboardStore();
    if (!store) return;
    store->BeginSelection();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        LISTITEM* item = GetListItem(row);
        if (!item) continue;
        if (item->kind == eItemFolder) store->AddFolder(GetRowPath(row));
        else if (item->kind == eItemFile || item->kind == eItemZip) store->AddFile(GetRowPath(row));
    }
    store->DumpSelection();
    if (recycle) store->RecycleSelection();
    else store->DeleteSelection();
}

void CListPanel::PasteInto(const CString& folder, BOOL shortcuts)
{
    CClipboardStore* store = GetClipboardStore();
    if (!store) return;
    if (shortcuts) store->PasteShortcuts(folder);
    else store->Paste(folder);
}

void CListPanel::StartRename(int row)
{
    if (!GetListItem(row)) return;
    SetActiveLook(TRUE);
    SipShowIM(SIPF_ON);
    // FALSE asks for the whole row to be in view, not just part of it, before the edit opens over
    // its label.
    EnsureVisible(row, FALSE);
    EditLabel(row);
}

void CListPanel::NewFolderHere()
{
    if (m_eState != eListFS || m_strFolder.IsEmpty()) return;
    CString name;
    // On success the name comes back from the call, since it may carry a number when "New Folder"
    // is taken.
    if (!PaneCreateNewFolder(m_strFolder, name)) return;
    int row = FindFolderRow(name);
    if (row < 0) {
        // The change may not have come through the hub yet: add the row now.
        CString path = m_strFolder;
        AppendPathComponent(path, name);
        FolderCreated(path);
        row = FindFolderRow(name);
    }
    // The folder stays created even if no row can be found; only the rename is skipped.
    if (row < 0) return;
    // The new row replaces the one the menu was opened on as the held row.
    HoldRow(row);
    StartRename(row);
}

void CListPanel::NewFolder()
{
    // The registry mode makes a key instead; in other modes the call does nothing.
    if (m_eState == eListFS) NewFolderHere();
    else if (m_eState == eListREG) NewRegKey();
}

void CListPanel::Cut()
{
    if (m_eState == eListFS) CopySelectionToClipboard(TRUE);
}

void CListPanel::Copy()
{
    if (m_eState == eListFS) CopySelectionToClipboard(FALSE);
}

void CListPanel::Paste()
{
    if (m_eState == eListFS) PasteInto(m_strFolder, FALSE);
}

void CListPanel::PasteShortcut()
{
    if (m_eState == eListFS) PasteInto(m_strFolder, TRUE);
}

void CListPanel::Delete()
{
    // Passes FALSE, so the recycle setting plays no part here.
    if (m_eState == eListFS) DeleteSelection(FALSE);
}

BOOL CListPanel::EndLabelEdit(NMLVDISPINFOW* info)
{
    // The item whose edit was opened, wherever its row is now; none when the edit was given up.
    const LISTITEM* item = TakeLabelEditItem();
    // A name left as it opened renames nothing: another program may have renamed the item meanwhile.
    if (!item || !info->item.pszText || m_strEditOpenText == info->item.pszText) return FALSE;
    // The list may have left the file-system mode while the edit was open, and the path below is
    // only meaningful in it.
    if (m_eState != eListFS || (item->kind != eItemFolder && item->kind != eItemFile && item->kind != eItemZip))
        return FALSE;
    // Built from the item's full stored name, not from the edit's text, which may lack the
    // extension.
    CString oldPath = m_strFolder;
    AppendPathComponent(oldPath, item->name);
    // The edit held the shown name: a file's hidden extension stays.
    const CString name = item->kind == eItemFolder ? CString(info->item.pszText)
                                                   : GetListEditedName(item->name, info->item.pszText);
    // The result answers the list's end-of-edit notice: FALSE makes the control keep the old
    // label. With extensions hidden, "report.txt" edited to "summary" is renamed to "summary.txt".
    return PaneRenameItem(oldPath, name, item->kind == eItemFolder);
}
