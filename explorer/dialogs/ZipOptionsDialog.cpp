// The ZIP options dialog.
#include "explorer/dialogs/ZipOptionsDialog.h"

#include "explorer/core/ResourceString.h"
#include "explorer/resources/ZipIds.h"
#include "platform/shell/AygShell.h"

#include <iterator>

namespace {

struct LevelEntry {
    UINT textId;
    DWORD level;
};
// The number kept with each text, not its place in the list, is what goes into the record. The two
// differ: the normal level is the third entry but has the value 4, so code must go through
// SelectByData and SelectedData and not use the combo index as a level.
constexpr LevelEntry kLevels[] = {
    {IDS_ZIP_LEVEL_MAX_ENHANCED, 8}, {IDS_ZIP_LEVEL_MAX_PORTABLE, 6}, {IDS_ZIP_LEVEL_NORMAL, 4},
    {IDS_ZIP_LEVEL_FAST, 3},         {IDS_ZIP_LEVEL_SUPER_FAST, 2},   {IDS_ZIP_LEVEL_NONE, 1},
};

// Check boxes in the order of the record's flags.
struct FlagBox {
    UINT id;
    // A pointer to member lets one loop fill the boxes and another read them back; a further flag
    // needs a row here and a place in kPlaces.
    DWORD ZIPOPTIONS::*flag;
};
constexpr FlagBox kFlagBoxes[] = {
    {IDC_ZIP_ENCRYPT, &ZIPOPTIONS::encrypt},
    {IDC_ZIP_FULL_PATH, &ZIPOPTIONS::fullPath},
    {IDC_ZIP_ARCHIVE_ONLY, &ZIPOPTIONS::archiveOnly},
};

// Each control's place on the portrait, landscape and square screens. Landscape: the labels get the width of
// "Archive file name:", each check box its text on one line. Square: the labels as wide as in landscape, the
// fields to the right edge, the check boxes one a line.
constexpr DlgControlPlaces kPlaces[] = {
    {IDC_ZIP_NAME_LABEL, {{6, 19, 124, 8}, {5, 23, 68, 8}, {3, 23, 65, 8}}},
    {IDC_ZIP_NAME, {{6, 27, 124, 12}, {74, 21, 132, 11}, {68, 21, 89, 11}}},
    {IDC_ZIP_FOLDER_LABEL, {{6, 41, 124, 8}, {5, 34, 68, 8}, {3, 35, 65, 8}}},
    {IDC_ZIP_FOLDER, {{6, 49, 124, 80}, {74, 32, 132, 80}, {68, 33, 89, 80}}},
    {IDC_ZIP_ACTION_LABEL, {{6, 63, 124, 8}, {5, 46, 68, 8}, {3, 47, 65, 8}}},
    {IDC_ZIP_ACTION, {{6, 71, 124, 60}, {74, 44, 132, 60}, {68, 45, 89, 60}}},
    {IDC_ZIP_LEVEL_LABEL, {{6, 85, 124, 8}, {5, 58, 68, 8}, {3, 59, 65, 8}}},
    {IDC_ZIP_LEVEL, {{6, 93, 124, 80}, {74, 56, 132, 80}, {68, 57, 89, 80}}},
    {IDC_ZIP_ENCRYPT, {{6, 108, 124, 10}, {5, 70, 100, 10}, {3, 70, 154, 9}}},
    {IDC_ZIP_FULL_PATH, {{6, 118, 124, 10}, {108, 70, 98, 10}, {3, 79, 154, 9}}},
    {IDC_ZIP_ARCHIVE_ONLY, {{6, 127, 124, 17}, {5, 80, 201, 10}, {3, 88, 154, 9}}},
    {IDC_ZIP_OK, {{23, 147, 43, 13}, {61, 93, 43, 13}, {23, 98, 43, 13}}},
    {IDC_ZIP_CANCEL, {{70, 147, 43, 13}, {108, 93, 43, 13}, {70, 98, 43, 13}}},
};

// Adds one entry with the record's value as its item data, which is what SelectByData later
// searches for.
void FillCombo(HWND combo, UINT textId, DWORD data)
{
    LRESULT at = ::SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)LoadResourceString(textId).GetString());
    // A negative result means that the text was not added. Otherwise the data goes to the index
    // the combo box reports, which is right even if the box sorts its entries.
    if (at >= 0) ::SendMessageW(combo, CB_SETITEMDATA, at, data);
}

}  // namespace

CDlg_ZipOptions::CDlg_ZipOptions(CWnd* parent)
    : CDlg_LayoutDialog(IDD_ZIP_OPTIONS, parent,
                        {IDS_ZIP_TITLE, IDS_ZIP_SUBTITLE, IDI_ZIP_HEADER, IDI_ZIP_HEADER_HIRES})
{
    // No entry of kLevels has the value 0, so a dialog run without SetOptions opens with no level
    // selected.
    m_options.level = 0;
}

CDlg_LayoutDialog::Layout CDlg_ZipOptions::GetLayout() const
{
    // Room for three screen shapes, each with one entry more than there are controls: 3 * (13 + 1)
    // = 42. The array is static so that it is still there after the return.
    static DlgLayoutEntry tables[3 * (std::size(kPlaces) + 1)];
    return LayoutOfPlaces(kPlaces, std::size(kPlaces), tables);
}

BOOL CDlg_ZipOptions::OnInitDialog()
{
    CDlg_LayoutDialog::OnInitDialog();
    HWND action = ::GetDlgItem(m_hWnd, IDC_ZIP_ACTION), level = ::GetDlgItem(m_hWnd, IDC_ZIP_LEVEL);
    ::SendMessageW(action, CB_RESETCONTENT, 0, 0);
    ::SendMessageW(level, CB_RESETCONTENT, 0, 0);
    // Adding is the one action on offer, and its value is 0.
    FillCombo(action, IDS_ZIP_ACTION_ADD, 0);
    for (const LevelEntry& entry : kLevels) FillCombo(level, entry.textId, entry.level);
    m_picker.AttachDialogPicker(IDC_ZIP_FOLDER, this, m_options.folder);
    ::SetDlgItemTextW(m_hWnd, IDC_ZIP_NAME, m_options.name);
    // Selecting has to wait until the combo boxes are filled, as it looks for the value among
    // their entries.
    SelectByData(IDC_ZIP_ACTION, m_options.action);
    SelectByData(IDC_ZIP_LEVEL, m_options.level);
    for (const FlagBox& box : kFlagBoxes)
        ::CheckDlgButton(m_hWnd, box.id, m_options.*box.flag ? BST_CHECKED : BST_UNCHECKED);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_ZIP_CANCEL));
    // FALSE keeps the focus just set on Cancel; TRUE would let the dialog manager choose the
    // control. Starting in the name field instead would raise the input panel at once through
    // OnCmdMsg.
    return FALSE;
}

// The old selection is cleared first, so a value without an entry leaves the box blank instead of
// showing an earlier choice.
void CDlg_ZipOptions::SelectByData(UINT comboId, DWORD value)
{
    HWND combo = ::GetDlgItem(m_hWnd, comboId);
    int count = (int)::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    ::SendMessageW(combo, CB_SETCURSEL, (WPARAM)-1, 0);
    for (int i = 0; i < count; ++i) {
        if ((DWORD)::SendMessageW(combo, CB_GETITEMDATA, i, 0) == value) {
            ::SendMessageW(combo, CB_SETCURSEL, i, 0);
            return;
        }
    }
}

// Returns the selected entry's value, or 0xFFFFFFFF when nothing is selected; OnOK stores either
// as it comes.
DWORD CDlg_ZipOptions::SelectedData(UINT comboId) const
{
    HWND combo = ::GetDlgItem(m_hWnd, comboId);
    LRESULT at = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return at < 0 ? (DWORD)-1 : (DWORD)::SendMessageW(combo, CB_GETITEMDATA, at, 0);
}

// OK, Enter and the navigation bar's ok: the fields go into the record as they stand.
void CDlg_ZipOptions::OnOK()
{
    // The count passed includes the closing null, so at most MAX_PATH - 1 characters are read and
    // longer text is cut. Both fields share the buffer, so the folder must be stored before the
    // name is read.
    wchar_t text[MAX_PATH + 1];
    ::GetDlgItemTextW(m_hWnd, IDC_ZIP_FOLDER, text, MAX_PATH);
    m_options.folder = text;
    ::GetDlgItemTextW(m_hWnd, IDC_ZIP_NAME, text, MAX_PATH);
    m_options.name = text;
    m_options.action = SelectedData(IDC_ZIP_ACTION);
    m_options.level = SelectedData(IDC_ZIP_LEVEL);
    // The comparison turns the button state into 1 or 0 for the record.
    for (const FlagBox& box : kFlagBoxes) m_options.*box.flag = ::IsDlgButtonChecked(m_hWnd, box.id) == BST_CHECKED;
    EndDialog(IDOK);
}

void CDlg_ZipOptions::ShowInputPanel()
{
    if (m_nFocusCount == 0) return;
    SipShowIM(SIPF_ON);
    ++m_nFocusCount;
}

BOOL CDlg_ZipOptions::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // The name field is an edit control and the folder field a combo box, so each reports the
    // focus with its own code; the id is tested along with the code because the numbers mean
    // different things for different kinds of control.
    if ((id == IDC_ZIP_NAME && code == EN_SETFOCUS) || (id == IDC_ZIP_FOLDER && code == CBN_SETFOCUS)) {
        ShowInputPanel();
        return TRUE;
    }
    return CDlg_LayoutDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

// The caller's record is written only after OK. Any other end, a dialog that could not be opened
// included, returns FALSE and leaves it as it was.
BOOL RunZipOptionsDialog(ZIPOPTIONS& options)
{
    CDlg_ZipOptions dialog;
    dialog.SetOptions(options);
    if (dialog.DoModal() != IDOK) return FALSE;
    dialog.GetOptions(options);
    return TRUE;
}
