// The Shred, Recycle bin and Debug pages.
#include "explorer/core/Settings.h"
#include "explorer/dialogs/SettingsPages.h"
#include "explorer/resources/SettingsIds.h"
#include "platform/shell/AygShell.h"
#include "platform/device/DevicePaths.h"

namespace {

// Describes three pages by tables and adds the controls those tables cannot express: a list of
// pass counts and two folder fields. The folder pages share one base that reaches its setting
// through an accessor function. They differ in when they store the text: the recycle bin page does
// so on each edit, the debug page only in CommitFolder, on OK or on leaving the page. Each stored
// change also sets a bit in the global change flags.
const SettingsCheckField kShredChecks[] = {
    {IDC_SETT_SHRED_STRONG, PROFILE_SETTING(m_bShredZeroFillOnly), nullptr, eChangeShredder, TRUE},
    {IDC_SETT_SHRED_NAMES, PROFILE_SETTING(m_bShredFileNames), nullptr, eChangeShredder, FALSE},
};
// Empty landscape and square rectangles fall back to the portrait one. The height of 80 for the
// passes list includes its drop-down part.
const SettingsRow kShredRows[] = {
    {IDC_SETT_SHRED_STRONG, {5, 21, 120, 10}, {}, {}},
    {IDC_SETT_SHRED_NAMES, {5, 31, 120, 10}, {}, {}},
    {IDC_SETT_SHRED_PASSES_LABEL, {5, 43, 60, 8}, {}, {}},
    {IDC_SETT_SHRED_PASSES, {66, 41, 27, 80}, {}, {}},
};
const SettingsPageInfo kShred = {IDD_SETT_SHRED, IDS_SETT_SHRED_TITLE, IDS_SETT_SHRED_SUBTITLE, IDI_SETT_SHRED,
                                 IDI_SETT_SHRED_HR, kShredChecks, 2, kShredRows, 4, TRUE};

// The disable box is inverted: a use setting of 1 shows it clear, and ticking it writes 0. It must
// stay second, because SetEnableStates reads it as m_checks[1].
const SettingsCheckField kBinChecks[] = {
    {IDC_SETT_BIN_COMPRESS, PROFILE_SETTING(m_bRecycleBinCompress), nullptr, eChangeRecycleBin, FALSE},
    {IDC_SETT_BIN_DISABLE, PROFILE_SETTING(m_bUseRecycleBin), nullptr, eChangeRecycleBin, TRUE},
};
// The landscape and square label is wider than 35 units, which wrapped "Store recycle bin in:".
const SettingsRow kBinRows[] = {
    {IDC_SETT_BIN_LABEL, {5, 20, 80, 9}, {5, 21, 70, 9}, {5, 21, 128, 9}},
    {IDC_SETT_FOLDER, {5, 29, 128, 12}, {76, 19, 106, 12}, {5, 30, 128, 12}},
    {IDC_SETT_BIN_COMPRESS, {5, 43, 128, 10}, {5, 33, 128, 10}, {5, 44, 128, 10}},
    {IDC_SETT_BIN_DISABLE, {5, 53, 128, 10}, {5, 43, 128, 10}, {5, 54, 128, 10}},
};
const SettingsPageInfo kBin = {IDD_SETT_RECYCLE_BIN, IDS_SETT_BIN_TITLE, IDS_SETT_BIN_SUBTITLE, IDI_SETT_BIN,
                               IDI_SETT_BIN_HR, kBinChecks, 2, kBinRows, 4, TRUE};

// The numeric ids are used again in kDebugRows, so a box must be added or renumbered in both
// tables.
const SettingsCheckField kDebugChecks[] = {
    {IDC_SETT_LOG_TRUNCATE, GLOBAL_SETTING(m_bAppLogTruncate), nullptr, eChangeLogFolder, FALSE},
    {1128, GLOBAL_SETTING(m_bLogEmerg), nullptr, eChangeLogFolder, FALSE},
    {1129, GLOBAL_SETTING(m_bLogAlert), nullptr, eChangeLogFolder, FALSE},
    {1130, GLOBAL_SETTING(m_bLogCrit), nullptr, eChangeLogFolder, FALSE},
    {1131, GLOBAL_SETTING(m_bLogErr), nullptr, eChangeLogFolder, FALSE},
    {1132, GLOBAL_SETTING(m_bLogWarn), nullptr, eChangeLogFolder, FALSE},
    {1133, GLOBAL_SETTING(m_bLogNotice), nullptr, eChangeLogFolder, FALSE},
    {1134, GLOBAL_SETTING(m_bLogInfo), nullptr, eChangeLogFolder, FALSE},
    {1135, GLOBAL_SETTING(m_bLogDebug), nullptr, eChangeLogFolder, FALSE},
};
// Landscape and square: the label beside the field, the boxes 9 units high so that the last row stays above
// the buttons at 82.
const SettingsRow kDebugRows[] = {
    {IDC_SETT_LOG_LABEL, {5, 20, 80, 9}, {5, 21, 55, 9}, {5, 21, 50, 9}},
    {IDC_SETT_FOLDER, {5, 29, 128, 12}, {60, 19, 122, 12}, {55, 19, 80, 12}},
    {IDC_SETT_LOG_TRUNCATE, {5, 43, 128, 10}, {5, 33, 128, 9}, {5, 33, 128, 9}},
    {1128, {5, 56, 65, 10}, {5, 44, 65, 9}, {5, 44, 65, 9}},
    {1129, {5, 66, 65, 10}, {5, 53, 65, 9}, {5, 53, 65, 9}},
    {1130, {5, 76, 65, 10}, {5, 62, 65, 9}, {5, 62, 65, 9}},
    {1131, {5, 86, 65, 10}, {5, 71, 65, 9}, {5, 71, 65, 9}},
    {1132, {72, 56, 65, 10}, {75, 44, 65, 9}, {72, 44, 65, 9}},
    {1133, {72, 66, 65, 10}, {75, 53, 65, 9}, {72, 53, 65, 9}},
    {1134, {72, 76, 65, 10}, {75, 62, 65, 9}, {72, 62, 65, 9}},
    {1135, {72, 86, 65, 10}, {75, 71, 65, 9}, {72, 71, 65, 9}},
};
// The 9 checks are the truncate box and eight log switches; the 11 rows add the folder's label and
// field.
const SettingsPageInfo kDebug = {IDD_SETT_DEBUG, IDS_SETT_DEBUG_TITLE, IDS_SETT_DEBUG_SUBTITLE, IDI_SETT_DEBUG,
                                 IDI_SETT_DEBUG_HR, kDebugChecks, 9, kDebugRows, 11, TRUE};

// A function rather than a stored reference, so each use asks for the profile settings afresh;
// assigning through the result writes the setting itself.
CString& RecycleBinFolder()
{
    return GetProfileSettings().m_strRecycleBinPath;
}

CString& LogFolder()
{
    return GetGlobalSettings().m_strAppLogFolder;
}

} // namespace

CDlg_Sett_FileShred::CDlg_Sett_FileShred() : CDlg_Sett_Page(kShred) {}

void CDlg_Sett_FileShred::OnFillControls()
{
    HWND list = GetDlgItem(IDC_SETT_SHRED_PASSES);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int n = 1; n <= (int)kMaxShredPasses; ++n) {
        CString text;
        text.Format(L"%d", n);
        // Each item carries its number as item data, so reading a choice back does not depend on
        // its position.
        LRESULT item = ::SendMessageW(list, CB_ADDSTRING, 0, (LPARAM)text.GetString());
        ::SendMessageW(list, CB_SETITEMDATA, (WPARAM)item, n);
    }
    // This is a reference, so a stored 0 is corrected in the settings too, not just on screen. The
    // selection below relies on the items standing in the order added: 3 passes selects index 2. A
    // sorted list would have 1, 10, 11 and show 11 instead.
    DWORD& passes = GetProfileSettings().m_dwShredPasses;
    if (passes == 0) passes = 1;
    // More than 16 passes selects nothing.
    ::SendMessageW(list, CB_SETCURSEL, passes <= kMaxShredPasses ? (WPARAM)(passes - 1) : (WPARAM)-1, 0);
}

BOOL CDlg_Sett_FileShred::OnControlCommand(UINT id, int code)
{
    // FALSE tells the base class that the command was not handled, so it goes on to its own
    // handling.
    if (id != IDC_SETT_SHRED_PASSES || code != CBN_SELCHANGE) return FALSE;
    UpdateData(TRUE);
    GetGlobalSettings().m_dwSettingsChangeFlags |= eChangeShredder;
    HWND list = GetDlgItem(IDC_SETT_SHRED_PASSES);
    LRESULT index = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    // With nothing selected the stored number of passes is kept.
    if (index != CB_ERR && ::SendMessageW(list, CB_GETCOUNT, 0, 0) > 0)
        GetProfileSettings().m_dwShredPasses = (DWORD)::SendMessageW(list, CB_GETITEMDATA, (WPARAM)index, 0);
    return TRUE;
}

// The accessor and the bits are only kept here; the derived pages decide when to write the folder
// and set the bits.
CDlg_Sett_FolderPage::CDlg_Sett_FolderPage(const SettingsPageInfo& info, CString& (*folder)(), DWORD changeBits)
    : CDlg_Sett_Page(info), m_folder(folder), m_dwFolderBits(changeBits)
{
}

void CDlg_Sett_FolderPage::OnFillControls()
{
    m_picker.AttachDialogPicker(IDC_SETT_FOLDER, this, m_folder());
}

CString CDlg_Sett_FolderPage::ReadFolder()
{
    return m_picker.GetWindowText();
}

CDlg_Sett_RecyleBin::CDlg_Sett_RecyleBin() : CDlg_Sett_FolderPage(kBin, RecycleBinFolder, eChangeRecycleBin) {}

BOOL CDlg_Sett_RecyleBin::OnControlCommand(UINT id, int code)
{
    // Typed or picked in the tree.
    if (id != IDC_SETT_FOLDER || code != CBN_EDITCHANGE) return FALSE;
    // Filling the field is no change.
    CString text = ReadFolder();
    // The comparison is exact, so a change of letter case alone is stored and flagged as well.
    if (text.Compare(m_folder()) == 0) return TRUE;
    // Every edit lands here, so a half-typed path is stored too, until the next keystroke replaces
    // it.
    m_folder() = text;
    GetGlobalSettings().m_dwSettingsChangeFlags |= m_dwFolderBits;
    return TRUE;
}

void CDlg_Sett_RecyleBin::SetEnableStates()
{
    // The disable box itself is left out of the loop, otherwise the user could not switch the bin
    // on again.
    BOOL enabled = m_checks[1] == 0;
    for (UINT id : {IDC_SETT_FOLDER, IDC_SETT_BIN_COMPRESS}) ::EnableWindow(GetDlgItem((int)id), enabled);
}

CDlg_Sett_Debug::CDlg_Sett_Debug() : CDlg_Sett_FolderPage(kDebug, LogFolder, eChangeLogFolder) {}

void CDlg_Sett_Debug::CommitFolder()
{
    CString text = ReadFolder();
    // An equal path leaves the setting and the change bits alone. This also makes a second call
    // harmless, as when OK has committed and the page is then left.
    if (CeSameDevicePath(text, m_folder())) return;
    m_folder() = text;
    GetGlobalSettings().m_dwSettingsChangeFlags |= m_dwFolderBits;
}

BOOL CDlg_Sett_Debug::OnControlCommand(UINT id, int code)
{
    // Edits of the field are not handled here; the text is read only when CommitFolder runs.
    if (id != IDC_SETT_FOLDER || code != CBN_SETFOCUS) return FALSE;
    SipShowIM(SIPF_ON);
    return TRUE;
}

BOOL CDlg_Sett_Debug::OnKillActive()
{
    // The folder is stored whatever the base class then answers about leaving the page.
    CommitFolder();
    return CDlg_Sett_FolderPage::OnKillActive();
}

BOOL CDlg_Sett_Debug::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // This has to come before the base class, which ends the sheet on OK. Cancel does not match,
    // so it stores nothing from the field.
    if (code == BN_CLICKED && id == IDC_SETT_OK) CommitFolder();
    return CDlg_Sett_FolderPage::OnCmdMsg(id, code, extra, handlerInfo);
}
