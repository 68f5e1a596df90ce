// The registry editors over the dialogs.
#include "explorer/dialogs/RegEditorDialogs.h"

#include "explorer/dialogs/RegEditDwordDialog.h"
#include "explorer/dialogs/RegEditMultiStringDialog.h"
#include "explorer/dialogs/RegEditStringDialog.h"
#include "explorer/dialogs/RegNewKeyDialog.h"

namespace {

// Runs one editor over the name and the data: `put` hands the data in, `take` reads it back after OK.
template <class Dialog, class Put, class Take>
BOOL RunEditor(CString& name, BOOL newValue, Put put, Take take)
{
    // The dialog is local, so whatever the caller is to keep must be copied out before this
    // function returns.
    Dialog dialog;
    dialog.m_strName = name;
    dialog.m_bNewValue = newValue;
    put(dialog);
    // Any result other than IDOK leaves before the name and the data are written, so the caller's
    // variables stay as they were after a cancel.
    if (dialog.DoModal() != IDOK) return FALSE;
    name = dialog.m_strName;
    take(dialog);
    return TRUE;
}

} // namespace

// The value is captured by reference in both lambdas: the same variable presets the dialog and
// receives the result.
BOOL CRegEditorDialogs::EditDword(CString& name, DWORD& value, BOOL newValue)
{
    return RunEditor<CDlg_Reg_EditDword>(
        name, newValue, [&](CDlg_Reg_EditDword& d) { d.m_dwValue = value; },
        [&](CDlg_Reg_EditDword& d) { value = d.m_dwValue; });
}

BOOL CRegEditorDialogs::EditString(CString& name, CString& text, BOOL newValue)
{
    return RunEditor<CDlg_Reg_EditString>(
        name, newValue, [&](CDlg_Reg_EditString& d) { d.m_strValue = text; },
        [&](CDlg_Reg_EditString& d) { text = d.m_strValue; });
}

BOOL CRegEditorDialogs::EditMultiString(CString& name, CStringArray& lines, BOOL newValue)
{
    return RunEditor<CDlg_Reg_EditMultiString>(
        name, newValue, [&](CDlg_Reg_EditMultiString& d) { d.SetLines(lines); },
        [&](CDlg_Reg_EditMultiString& d) { d.GetLines(lines); });
}

BOOL CRegEditorDialogs::NewKey(HKEY root, const CString& path)
{
    // RunEditor is not used here because there is nothing to hand back: the dialog creates the key
    // itself before it closes.
    CDlg_Reg_NewKey dialog;
    dialog.m_hRoot = root;
    dialog.m_strPath = path;
    const INT_PTR result = dialog.DoModal();
    // IDABORT counts as TRUE too: the dialog ends with it when the parent key has gone, so TRUE
    // does not prove that a key was created.
    return result == IDOK || result == IDABORT;
}

void InstallRegistryEditorDialogs()
{
    // The object is static because its address is handed out and must stay valid after this
    // function returns.
    static CRegEditorDialogs editors;
    SetRegistryEditors(&editors);
}
