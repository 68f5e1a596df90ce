// The list pane's calls of the file operations.
#include "explorer/panels/ListPanelFileOps.h"

#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/ListPanel.h"
#include "explorer/panels/PropertiesHook.h"
#include "explorer/resources/ListPaneIds.h"

// Passes the list pane's requests on to the object GetFSGUI returns. Each operation fetches that
// pointer anew and does nothing, or returns FALSE, when it is null. The delete question and the
// property calls work without that object.
BOOL PaneConfirmDelete(int count)
{
    CString question;
    FormatResourceString(question, IDS_DELETE_ITEMS_QUESTION, count);
    // Any answer but Yes counts as a refusal.
    return MsgBoxWarningYesNo(question, LoadResourceString(IDS_DELETE_ITEMS_HEADER),
                              LoadResourceString(IDS_DELETE_ITEMS_TITLE), 0) == IDYES;
}

// The file operations exist while the frame holds them.
BOOL CanRunFileOps()
{
    return GetFSGUI() != nullptr;
}

BOOL PaneRenameItem(const wchar_t* oldPath, const wchar_t* name, BOOL folder)
{
    CFSGUI* ops = GetFSGUI();
    return ops && ops->RenameInFolder(oldPath, name, folder != FALSE);
}

BOOL PaneCreateNewFolder(const wchar_t* folder, CString& name)
{
    CFSGUI* ops = GetFSGUI();
    return ops && ops->CreateNewFolder(folder, name);
}

void PaneDeleteItem(const wchar_t* path, BOOL folder, BOOL recycle)
{
    CFSGUI* ops = GetFSGUI();
    if (!ops) return;
    // The path is not examined here, so the caller's folder flag must match the item.
    if (folder) {
        if (recycle) ops->RecycleFolder(path);
        else ops->DeleteFolderPermanently(path);
    } else {
        if (recycle) ops->RecycleFile(path);
        else ops->DeleteFilePermanently(path);
    }
}

void PaneShredItem(const wchar_t* path, BOOL folder)
{
    CFSGUI* ops = GetFSGUI();
    if (!ops) return;
    if (folder) ops->ShredFolder(path);
    else ops->ShredFile(path);
}

BOOL CanRunCrypt()
{
    CFSGUI* ops = GetFSGUI();
    // Two conditions must hold: the object exists and it reports that it can encrypt.
    return ops && ops->CanCrypt();
}

void PaneCryptFile(const wchar_t* path, BOOL decrypt)
{
    CFSGUI* ops = GetFSGUI();
    if (!ops) return;
    if (decrypt) ops->Decrypt(path);
    else ops->Encrypt(path);
}

BOOL CanShowProperties()
{
    // Independent of CanRunFileOps, so the property entries can stay enabled while the file
    // operations are greyed.
    return CanShowItemProperties();
}

void PaneShowProperties(const wchar_t* path, BOOL folder, CListPanel* pane)
{
    ShowItemProperties(path, folder, pane);
}
