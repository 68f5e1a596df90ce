// The Manage profiles dialog.
#include "explorer/dialogs/ProfilesDialog.h"

#include "explorer/core/CfgAccess.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/StandardButton.h"
#include "explorer/dialogs/EditProfileDialog.h"
#include "explorer/dialogs/ProfileStore.h"
#include "explorer/resources/ProfileIds.h"

namespace {

// Shows the stored profiles in a list and carries out the popup menu's commands on them. LoadList
// gives each row its index in the store as user data, GetTappedProfile reads it back, and the
// command handlers pass it to CProfileStore. The indices hold only for the list as last loaded, so
// a handler that changes the store calls LoadList afterwards. m_bChanged collects what the caller
// learns through IsProfileChanged.
constexpr DWORD kDefaultRow = 0xFFFFFFFF;

// A message whose text, title and subtitle follow each other in the string table (the store's refusals too).
void Warn(UINT textId, const CString& name = CString())
{
    // The ids textId, textId + 1 and textId + 2 must stay consecutive in the string table; a new
    // refusal id in the store needs its title and subtitle right after it. A text without a
    // placeholder simply ignores the name.
    CString text;
    FormatResourceString(text, textId, name.GetString());
    MsgBoxWarning(text, LoadResourceString(textId + 1), LoadResourceString(textId + 2), 0);
}

} // namespace

CDlg_Profiles::CDlg_Profiles(CWnd* parent)
    : CDlg_LayoutDialog(IDD_PROFILES, parent,
                        {IDS_PROF_MANAGE_TITLE, IDS_PROF_MANAGE_SUBTITLE, IDI_PROF_MANAGE, IDI_PROF_MANAGE_HR})
{
}

CDlg_LayoutDialog::Layout CDlg_Profiles::GetLayout() const
{
    // The tables are static because the returned Layout points at them after the call ends. An
    // all-zero row closes each one.
    static DlgLayoutEntry portrait[] = {{IDC_PROF_OK, 23, 139, 43, 13, eButtonOk, 0, 0},
                                        {IDC_PROF_CANCEL, 70, 139, 43, 13, eButtonCancel, 0, 0},
                                        {IDC_PROF_LIST, 6, 25, 124, 110, 0, 0, 0},
                                        {0, 0, 0, 0, 0, 0, 0, 0}};
    static DlgLayoutEntry landscape[] = {{IDC_PROF_OK, 48, 93, 43, 13, eButtonOk, 0, 0},
                                         {IDC_PROF_CANCEL, 94, 93, 43, 13, eButtonCancel, 0, 0},
                                         {IDC_PROF_LIST, 6, 20, 170, 70, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0}};
    static DlgLayoutEntry square[] = {{IDC_PROF_OK, 23, 94, 43, 13, eButtonOk, 0, 0},
                                      {IDC_PROF_CANCEL, 70, 94, 43, 13, eButtonCancel, 0, 0},
                                      {IDC_PROF_LIST, 6, 20, 124, 70, 0, 0, 0},
                                      {0, 0, 0, 0, 0, 0, 0, 0}};
    DWORD listFont = IsHiResScreen() ? 6 : 7;
    // The button handles and the font exist only at run time, so they are filled in on each call.
    // The fixed subscripts rely on the row order OK, Cancel, list in all three tables.
    for (DlgLayoutEntry* table : {portrait, landscape, square}) {
        table[0].button = ButtonOf(IDC_PROF_OK);
        table[1].button = ButtonOf(IDC_PROF_CANCEL);
        table[2].flags = listFont;
    }
    return {portrait, landscape, square};
}

BOOL CDlg_Profiles::OnInitDialog()
{
    CDlg_LayoutDialog::OnInitDialog();
    // The list control has to be attached to its window before any of the calls below can reach
    // it.
    m_list.SubclassWindow(GetDlgItem(IDC_PROF_LIST));
    m_list.InsertColumn(0, LoadResourceString(IDS_PROF_COL_NAME), LVCFMT_LEFT, 60);
    m_list.InsertColumn(1, LoadResourceString(IDS_PROF_COL_DETAILS), LVCFMT_LEFT, 60);
    BOOL hiRes = IsHiResScreen();
    m_list.CreateImageLists(hiRes, TRUE, FALSE, 4);
    // The order of these two calls sets the image numbers LoadList uses: 0 for an ordinary row, 1
    // for the active profile.
    m_list.AddSmallIcon(hiRes ? IDI_PROF_ROW_HR : IDI_PROF_ROW);
    m_list.AddSmallIcon(hiRes ? IDI_PROF_ACTIVE_HR : IDI_PROF_ACTIVE);
    ListView_SetExtendedListViewStyleEx(m_list.m_hWnd, LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT,
                                        LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    m_list.SetRowColors(TRUE, 0xFFFFFF, 0xFFE2B1);
    m_list.ApplyImageLists();
    LoadList();
    m_list.SetCommandTarget(this);
    m_list.SetPopupMenus(IDM_PROF_ROW, IDM_PROF_EMPTY);
    return TRUE;
}

void CDlg_Profiles::LoadList()
{
    m_list.DeleteAllItems();
    CString current = GetCurrentProfileName();
    // Default is not in the store's list, so it gets row 0 by hand and the profile at index i goes
    // to row i + 1.
    int row = m_list.InsertItem(0, LoadResourceString(IDS_PROF_DEFAULT), current == L"Default" ? 1 : 0);
    m_list.SetItemText(row, 1, LoadResourceString(IDS_PROF_DEFAULT_DETAILS));
    m_list.SetItemUserData(row, kDefaultRow);
    m_strActiveName = L"Default";
    std::vector<ProfileEntry> profiles = CProfileStore::Load();
    for (size_t i = 0; i < profiles.size(); ++i) {
        BOOL active = profiles[i].name.CompareNoCase(current) == 0;
        if (active) m_strActiveName = profiles[i].name;
        row = m_list.InsertItem((int)i + 1, profiles[i].name, active ? 1 : 0);
        m_list.SetItemText(row, 1, profiles[i].details);
        // Commands use this index and not the row number: with two stored profiles the rows 0, 1,
        // 2 carry 0xFFFFFFFF, 0, 1.
        m_list.SetItemUserData(row, (DWORD)i);
    }
    m_list.AutoSizeColumns();
}

BOOL CDlg_Profiles::GetTappedProfile(int& index)
{
    // The context row can be missing, for example after a tap on the empty part of the list, so it
    // is checked against both ends.
    int row = m_list.GetContextItem();
    if (row < 0 || row >= m_list.GetItemCount()) {
        Warn(IDS_PROF_NONE_TEXT);
        return FALSE;
    }
    // kDefaultRow turns into -1 in an int, which is why the callers test for index < 0 before they
    // use it as a subscript.
    index = (int)m_list.GetItemUserData(row);
    return TRUE;
}

void CDlg_Profiles::OnNew()
{
    CDlg_EditProfile edit(this);
    if (edit.DoModal() != IDOK) return;
    // Add checks the name against a freshly loaded list; on a refusal nothing has been written and
    // the list on screen is still right.
    if (UINT refusal = CProfileStore::Add(edit.GetName(), edit.GetDetails())) {
        Warn(refusal, edit.GetName());
        return;
    }
    LoadList();
    m_bChanged = TRUE;
}

void CDlg_Profiles::OnEdit()
{
    int index;
    if (!GetTappedProfile(index)) return;
    if (index < 0) {
        Warn(IDS_PROF_EDIT_DEFAULT);
        return;
    }
    std::vector<ProfileEntry> profiles = CProfileStore::Load();
    CDlg_EditProfile edit(this);
    // The dialog starts with the stored values, so a field left alone is written back unchanged.
    // Edit accepts the profile's own name because it leaves that entry out of the duplicate check.
    edit.SetValues(profiles[index].name, profiles[index].details);
    if (edit.DoModal() != IDOK) return;
    if (UINT refusal = CProfileStore::Edit(index, edit.GetName(), edit.GetDetails())) {
        Warn(refusal, edit.GetName());
        return;
    }
    LoadList();
}

void CDlg_Profiles::OnDelete()
{
    int index;
    if (!GetTappedProfile(index)) return;
    if (index < 0) {
        Warn(IDS_PROF_DELETE_DEFAULT);
        return;
    }
    // The name is read before the deletion, since the question needs it and the entry is gone
    // afterwards.
    CString name = CProfileStore::Load()[index].name;
    CString text;
    FormatResourceString(text, IDS_PROF_DELETE_ASK, name.GetString());
    if (MsgBoxWarningYesNo(text, LoadResourceString(IDS_PROF_DELETE_ASK_TITLE),
                           LoadResourceString(IDS_PROF_DELETE_ASK_SUBTITLE), 0) != IDYES)
        return;
    BOOL wasCurrent = FALSE;
    CProfileStore::Delete(index, wasCurrent);
    // Deleting the profile in use makes the store load Default's settings, so only then is the
    // user told and the caller asked to reload.
    if (wasCurrent) {
        MsgBoxInfo(LoadResourceString(IDS_PROF_DELETED_ACTIVE), LoadResourceString(IDS_PROF_DELETED_ACTIVE_TITLE),
                   LoadResourceString(IDS_PROF_DELETED_ACTIVE_SUBTITLE), 0);
        m_bChanged = TRUE;
    }
    // Deleting moves the later entries down: with index 1 of three removed, the old index 2
    // becomes 1, and the rows need their new numbers.
    LoadList();
}

void CDlg_Profiles::OnSwitchTo()
{
    int index;
    if (!GetTappedProfile(index)) return;
    // SwitchTo saves the settings in memory under the old profile before it loads the new one.
    // Picking the profile already in use goes the same way and also sets m_bChanged.
    CProfileStore::SwitchTo(index < 0 ? CString(L"Default") : CProfileStore::Load()[index].name);
    m_bChanged = TRUE;
    LoadList();
}

BOOL CDlg_Profiles::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // Menu commands arrive with code 0, which is also the value of BN_CLICKED. They reach this
    // dialog because OnInitDialog made it the list's command target.
    if (code == 0 || code == BN_CLICKED) {
        switch (id) {
        case ID_PROF_NEW: OnNew(); return TRUE;
        case ID_PROF_EDIT: OnEdit(); return TRUE;
        case ID_PROF_DELETE: OnDelete(); return TRUE;
        case ID_PROF_SWITCH: OnSwitchTo(); return TRUE;
        case ID_PROF_REFRESH: LoadList(); return TRUE;
        }
    }
    return CDlg_LayoutDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
