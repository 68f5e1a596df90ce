// The Buttons page.
#include "explorer/core/Settings.h"
#include "explorer/dialogs/SettingsPages.h"
#include "explorer/resources/SettingsIds.h"

namespace {

// Offers the button style settings and shows their effect on the page's own OK and Cancel buttons.
// The tables drive the shared page code, which loads and stores the boxes; Refresh then greys the
// dependent boxes and restyles the buttons, both on opening and after each click.
const SettingsCheckField kChecks[] = {
    {IDC_SETT_FLAT, GLOBAL_SETTING(m_bBtnIsFlat), nullptr, eChangeButtons, FALSE},
    {IDC_SETT_FLAT_BORDER, GLOBAL_SETTING(m_bBtnDrawFlatBorder), nullptr,
     eChangeButtons, FALSE},
    {IDC_SETT_FLAT_FOCUS, GLOBAL_SETTING(m_bBtnDrawFlatFocus), nullptr,
     eChangeButtons, FALSE},
    {IDC_SETT_BUTTON_ICONS, GLOBAL_SETTING(m_bBtnHasIcons), nullptr, eChangeButtons, FALSE},
};
const SettingsRow kRows[] = {{IDC_SETT_FLAT, {5, 21, 120, 10}, {}, {}},
                             {IDC_SETT_FLAT_BORDER, {15, 31, 120, 10}, {}, {}},
                             {IDC_SETT_FLAT_FOCUS, {15, 41, 120, 10}, {}, {}},
                             {IDC_SETT_BUTTON_ICONS, {5, 56, 120, 10}, {}, {}}};
// The two counts must match the lengths of kChecks and kRows, since the shared loops rely on them.
const SettingsPageInfo kButtons = {IDD_SETT_BUTTONS, IDS_SETT_BUTTONS_TITLE, IDS_SETT_BUTTONS_SUBTITLE,
                                   IDI_SETT_BUTTONS, IDI_SETT_BUTTONS_HR, kChecks, 4, kRows, 4, TRUE};

} // namespace

CDlg_Sett_Btn_Ctrl::CDlg_Sett_Btn_Ctrl() : CDlg_Sett_Page(kButtons) {}

void CDlg_Sett_Btn_Ctrl::OnFillControls()
{
    UpdateData(FALSE);
    Refresh();
}

void CDlg_Sett_Btn_Ctrl::OnCheckChanged(UINT)
{
    // The base class has stored the new setting by now, so the restyling picks up the changed
    // style.
    Refresh();
}

// The page restyles its buttons itself, at once.
BOOL CDlg_Sett_Btn_Ctrl::OnSetActive()
{
    return CPropertyPage::OnSetActive();
}

void CDlg_Sett_Btn_Ctrl::Refresh()
{
    // Index 0 is the flat box only because it comes first in kChecks; reordering that table would
    // make another box control the two below it.
    BOOL flat = m_checks[0] != 0;
    for (UINT id : {IDC_SETT_FLAT_BORDER, IDC_SETT_FLAT_FOCUS}) ::EnableWindow(GetDlgItem((int)id), flat);
    RestyleButtons();
}
