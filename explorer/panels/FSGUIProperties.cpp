// What a confirmed properties sheet asks for: attribute changes (for a folder also on every file below it)
// and a rename. Only what changes is written and announced; a sheet that asks for nothing does nothing.
#include "explorer/panels/FSGUI.h"

#include "explorer/core/PathHelpers.h"
#include "explorer/core/ProgressDialog.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/panels/FileOpProgress.h"
#include "explorer/panels/FileProps.h"
#include "explorer/panels/FolderWalks.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/resources/DialogIds.h"
#include "explorer/resources/FileOpsIds.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/wince/DeviceFind.h"

namespace {

constexpr UINT kIconNormal = 487;
constexpr UINT kIconHiRes = 488;

CString UpdatedStatus(DWORD count, DWORD total)
{
    return FileOpText(IDS_FO_UPDATED_N, count,
                      (const wchar_t*)LoadResourceString(count == 1 ? IDS_WORD_FILE : IDS_WORD_FILES), total);
}

void ReportPlatformError()
{
    MsgBoxError(CString(), CString(), FormatErrorText(GetLastError()), 0);
}

// The new path when the request renames the item to another name; empty when it does not.
CString RenamedPath(const wchar_t* path, const FILEPROPCHANGE& change)
{
    CString name = GetFileNamePart(path);
    if (!change.rename || change.newName.IsEmpty() || change.newName == name) return CString();
    CString folder;
    GetFolderOfPath(path, folder);
    AppendPathComponent(folder, change.newName);
    return folder;
}

} // namespace

UINT CFSGUI::_applyItemAttributes(const wchar_t* path)
{
    BOOL written = FALSE;
    if (!ApplyAttributeChanges(path, GetFilePropChange(), &written)) return eFileOpAttributesNotSet;
    if (written) NotifyFileChanged(path);
    return eFileOpDone;
}

UINT CFSGUI::_applyAttributesRecursive(const wchar_t* folderPath, DWORD& count, DWORD total, CDlg_Progress* window)
{
    CString folder;
    return WalkFolder(folderPath, folder, [&](const CString& entry, BOOL isFolder) {
        if (window && !window->GoOn()) return (UINT)eFileOpCancelled;
        if (isFolder) return _applyAttributesRecursive(entry, count, total, window);
        UINT result = _applyItemAttributes(entry);
        if (result != eFileOpDone) {
            // The update stops at this file; the user learns which one.
            DWORD error = GetLastError();
            MsgBoxError(FileOpText(IDS_FO_ATTRIBUTES_FAILED, (const wchar_t*)entry, (const wchar_t*)FormatErrorText(error)),
                        LoadResourceString(IDS_FO_ERROR), CString(), 0);
            return result;
        }
        ++count;
        if (window) {
            window->SetStatus(UpdatedStatus(count, total));
            window->SetPos(count);
        }
        return result;
    });
}

BOOL CFSGUI::ApplyFileProperties(const wchar_t* path)
{
    const FILEPROPCHANGE& change = GetFilePropChange();
    BOOL result = TRUE;
    BOOL written = FALSE;
    if (ApplyAttributeChanges(path, change, &written)) {
        if (written) NotifyFileChanged(path);
    } else {
        ReportPlatformError();
        result = FALSE;
    }
    // The in-place rename's own call: the name the file system keeps, a change of letter case, its refusals.
    CString renamed = RenamedPath(path, change);
    if (!renamed.IsEmpty() && !RenameFile(path, renamed)) result = FALSE;
    return result;
}

BOOL CFSGUI::ApplyFolderProperties(const wchar_t* folder)
{
    const FILEPROPCHANGE& change = GetFilePropChange();
    UINT applied = eFileOpDone;
    DWORD files = 0, count = 0;
    // Without an attribute to change nothing below the folder is walked: no progress window, no notices.
    if (AsksForAttributeChange(change)) {
        if (!ApplyAttributeChanges(folder, change)) {
            ReportPlatformError();
            return FALSE;
        }
        DWORD folders = 0;
        CountFolderItems(folder, folders, files);
        DWORD total = folders + files;
        CDlg_Progress window;
        CString file = LoadResourceString(IDS_PRG_FILE);
        window.SetLabels(file, LoadResourceString(IDS_PRG_FROM), LoadResourceString(IDS_PRG_SIZE));
        OpenProgressWindow(window, kIconNormal, kIconHiRes, file, file);
        window.SetRange(total);
        window.SetStatus(UpdatedStatus(0, total));
        window.SetPos(0);
        applied = _applyAttributesRecursive(folder, count, total, &window);
        window.DestroyWindow();
        NotifyFolderChanged(folder);
    }
    CString renamed = RenamedPath(folder, change);
    // Cancel ends the sheet's request: nothing after the file it stopped at changes, the name included.
    if (applied == eFileOpCancelled) {
        CString text = FileOpText(IDS_FO_UPDATE_CANCELLED, count, files);
        if (!renamed.IsEmpty()) text += FileOpText(IDS_FO_NOT_RENAMED, (const wchar_t*)change.newName);
        MsgBoxInfo(text, LoadResourceString(IDS_FO_UPDATE_CANCELLED_TITLE), CString(), 0);
        return FALSE;
    }
    if (!renamed.IsEmpty() && !RenameFolder(folder, renamed)) return FALSE;
    return applied == eFileOpDone;
}
