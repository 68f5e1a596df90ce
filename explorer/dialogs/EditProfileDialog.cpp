// The Edit profile dialog.
#include "explorer/dialogs/EditProfileDialog.h"

#include "explorer/dialogs/ProfileStore.h"
#include "explorer/resources/ProfileIds.h"
#include "platform/classlib/DataExchange.h"
#include "platform/shell/AygShell.h"

#include <iterator>

namespace {

// Each control's place on the portrait, landscape and square screens; the edits are 12 high so that the
// letters are not cut.
constexpr DlgControlPlaces kPlaces[] = {
    {IDC_PROF_NAME_LABEL, {{6, 21, 124, 8}, {6, 21, 170, 8}, {6, 21, 124, 8}}},
    {IDC_PROF_NAME, {{6, 29, 124, 12}, {6, 29, 170, 12}, {6, 29, 124, 12}}},
    {IDC_PROF_DETAILS_LABEL, {{6, 44, 124, 8}, {6, 44, 170, 8}, {6, 44, 124, 8}}},
    {IDC_PROF_DETAILS, {{6, 52, 124, 12}, {6, 52, 170, 12}, {6, 52, 124, 12}}},
    {IDC_PROF_OK, {{23, 139, 43, 13}, {48, 93, 43, 13}, {48, 94, 43, 13}}},
    {IDC_PROF_CANCEL, {{70, 139, 43, 13}, {94, 93, 43, 13}, {94, 94, 43, 13}}},
};

} // namespace

CDlg_EditProfile::CDlg_EditProfile(CWnd* parent)
    : CDlg_LayoutDialog(IDD_EDIT_PROFILE, parent,
                        {IDS_PROF_EDIT_TITLE, IDS_PROF_EDIT_SUBTITLE, IDI_PROF_EDIT, IDI_PROF_EDIT_HR})
{
}

// Call it before the dialog runs: OnInitDialog copies the members into the edits once, and later
// values would not show by themselves.
void CDlg_EditProfile::SetValues(const CString& name, const CString& details)
{
    m_strName = name;
    m_strDetails = details;
}

CString CDlg_EditProfile::GetName() const
{
    // Trims a copy, so the member keeps what was typed. "  Work " comes back as "Work", and a name
    // of spaces alone as an empty string, which the caller has to expect.
    CString name = m_strName;
    return name.Trim();
}

CString CDlg_EditProfile::GetDetails() const
{
    CString details = m_strDetails;
    return details.Trim();
}

CDlg_LayoutDialog::Layout CDlg_EditProfile::GetLayout() const
{
    // Static, because the returned layout points into it: 6 places and an end row for each of 3
    // shapes, 21 rows.
    static DlgLayoutEntry tables[3 * (std::size(kPlaces) + 1)];
    return LayoutOfPlaces(kPlaces, std::size(kPlaces), tables);
}

void CDlg_EditProfile::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PROF_NAME, m_strName);
    DDX_Text(dx, IDC_PROF_DETAILS, m_strDetails);
}

BOOL CDlg_EditProfile::OnInitDialog()
{
    CDlg_LayoutDialog::OnInitDialog();
    // A longer name cannot name the profile's settings key.
    ::SendMessageW(::GetDlgItem(m_hWnd, IDC_PROF_NAME), EM_LIMITTEXT, CProfileStore::kMaxProfileName, 0);
    // Comes after the base class has set up the buttons and the layout. The limit above binds
    // typing only, so a longer name from SetValues is still shown whole.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDlg_EditProfile::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // Only the focus notifications of the two edits end here; everything else, the OK and Cancel
    // clicks included, must reach the base class.
    if (code == EN_SETFOCUS && (id == IDC_PROF_NAME || id == IDC_PROF_DETAILS)) {
        SipShowIM(SIPF_ON);
        return TRUE;
    }
    return CDlg_LayoutDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
