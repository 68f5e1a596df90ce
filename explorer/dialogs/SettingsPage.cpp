// The settings pages' shared frame.
#include "explorer/dialogs/SettingsPage.h"

#include "explorer/core/DialogHeader.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/core/StandardButton.h"
#include "explorer/resources/SettingsIds.h"
#include "platform/classlib/CPropertySheet.h"
#include "platform/classlib/DataExchange.h"

namespace {

// Runs a settings page from its SettingsPageInfo. OnInitDialog builds a layout table for each
// screen shape, loads the boxes from the settings and calls the hooks of the derived page. From
// then on OnCmdMsg writes each click straight to the settings and collects change bits in the
// global flags. OK and Cancel only end the sheet with their result; nothing is undone here.
constexpr DWORD kButtonFont = 0x88;  // bold, 8 points

enum Shape { ePortrait, eLandscape, eSquare };

// The page's rows, then Cancel and OK (the same on every page), then the end row.
std::vector<DlgLayoutEntry> BuildTable(const SettingsPageInfo& info, Shape shape, COwnerButton& ok,
                                       COwnerButton& cancel)
{
    // As in the button font, 0x80 is bold and the rest the size: bold 6 points on high-resolution
    // screens, plain 7 elsewhere.
    DWORD font = IsHiResScreen() ? 0x86 : 7;
    std::vector<DlgLayoutEntry> table;
    for (int i = 0; i < info.rowCount; ++i) {
        const SettingsRow& row = info.rows[i];
        const DWORD* r = shape == eLandscape ? row.landscape : shape == eSquare ? row.square : row.portrait;
        // A width of 0 marks an empty rectangle; a row given as {5, 21, 120, 10}, {}, {} is thus
        // placed at 5, 21 in every shape.
        if (!r[2]) r = row.portrait;
        table.push_back({row.id, r[0], r[1], r[2], r[3], 0, 0, font});
    }
    DWORD buttonY = shape == ePortrait ? 127 : 82;
    // OK starts 46 units after Cancel, which is 43 wide, so the gap is 3: in landscape Cancel
    // covers 48 to 91 and OK starts at 94.
    DWORD cancelX = shape == eLandscape ? 48 : 25;
    table.push_back({IDC_SETT_CANCEL, cancelX, buttonY, 43, 13, eButtonCancel, reinterpret_cast<DWORD_PTR>(&cancel),
                     kButtonFont});
    table.push_back({IDC_SETT_OK, cancelX + 46, buttonY, 43, 13, eButtonOk, reinterpret_cast<DWORD_PTR>(&ok),
                     kButtonFont});
    // The row with id 0 ends the table and must stay last.
    table.push_back({0, 0, 0, 0, 0, 0, 0, 0});
    return table;
}

} // namespace

// The page keeps a reference to the info, so it must outlive the page; the derived pages pass
// constants of their files.
CDlg_Sett_Page::CDlg_Sett_Page(const SettingsPageInfo& info)
    : CLaidOutPage(info.templateId), m_info(info), m_checks(info.checkCount, 0)
{
}

void CDlg_Sett_Page::DoDataExchange(CDataExchange* dx)
{
    // Position i ties a box to its value, so m_checks must keep the order of the table.
    for (int i = 0; i < m_info.checkCount; ++i) DDX_Check(dx, (int)m_info.checks[i].id, m_checks[i]);
}

BOOL CDlg_Sett_Page::OnInitDialog()
{
    CLaidOutPage::OnInitDialog();
    m_btnOK.Attach(IDC_SETT_OK, this);
    m_btnCancel.Attach(IDC_SETT_CANCEL, this);
    std::vector<DlgLayoutEntry> portrait = BuildTable(m_info, ePortrait, m_btnOK, m_btnCancel);
    std::vector<DlgLayoutEntry> landscape = BuildTable(m_info, eLandscape, m_btnOK, m_btnCancel);
    std::vector<DlgLayoutEntry> square = BuildTable(m_info, eSquare, m_btnOK, m_btnCancel);
    InitLayout(m_info.iconId, m_info.hiResIconId, portrait.data(), landscape.data(), square.data());
    // Showing the settings is no change.
    DWORD& flags = GetGlobalSettings().m_dwSettingsChangeFlags;
    // Filling the controls may raise notifications whose handlers set change bits; the flags are
    // put back afterwards so that those bits do not remain.
    DWORD before = flags;
    for (int i = 0; i < m_info.checkCount; ++i)
        m_checks[i] = (m_info.checks[i].setting() != 0) != (m_info.checks[i].inverted != 0) ? 1 : 0;
    OnFillControls();
    UpdateData(FALSE);
    SetEnableStates();
    flags = before;
    if (m_info.focusCancel) {
        GotoDlgCtrl(m_btnCancel.m_hWnd);
        return FALSE;
    }
    return TRUE;
}

void CDlg_Sett_Page::RestyleButtons()
{
    for (COwnerButton* button : {&m_btnOK, &m_btnCancel}) {
        // A page that has not been initialized has no button windows yet, so those are passed
        // over.
        if (!button->m_hWnd) continue;
        button->ApplyGlobalStyle();
        button->Invalidate(TRUE);
        button->UpdateWindow();
    }
}

BOOL CDlg_Sett_Page::OnSetActive()
{
    // The flag is only read, not cleared, so the buttons are restyled on each activation while it
    // is set.
    if (GetGlobalSettings().m_dwSettingsChangeFlags & eChangeButtons) RestyleButtons();
    return CLaidOutPage::OnSetActive();
}

BOOL CDlg_Sett_Page::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (code == BN_CLICKED && (id == IDC_SETT_OK || id == IDC_SETT_CANCEL)) {
        if (CPropertySheet* sheet = GetSheet()) sheet->EndDialog(id == IDC_SETT_OK ? IDOK : IDCANCEL);
        return TRUE;
    }
    for (int i = 0; i < m_info.checkCount; ++i) {
        const SettingsCheckField& field = m_info.checks[i];
        if (code != BN_CLICKED || id != field.id) continue;
        // Brings m_checks up to date from the boxes first, as the value below and the hooks after
        // it read from there.
        UpdateData(TRUE);
        // The same comparison as on loading, run backwards: a ticked inverted box stores 0.
        DWORD value = (m_checks[i] != 0) != (field.inverted != 0) ? 1 : 0;
        field.setting() = value;
        if (field.alsoSetting) field.alsoSetting() = value;
        GetGlobalSettings().m_dwSettingsChangeFlags |= field.changeBits;
        // The hooks run after the setting and the change bits are written, so they can adjust
        // both; the enable states come last.
        OnCheckChanged(id);
        SetEnableStates();
        return TRUE;
    }
    // The derived page is asked only about commands that are neither OK, Cancel nor a click on a
    // box of the table.
    if (OnControlCommand(id, code)) return TRUE;
    return CLaidOutPage::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CDlg_Sett_Page::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        // Painting ends here with the header; the base class does not get this message.
        PaintDialogHeader(m_hWnd, m_layout.IsHiRes(), LoadResourceString(m_info.titleId),
                          LoadResourceString(m_info.subtitleId), m_layout.GetHeaderIcon(), 2);
        return 0;
    }
    return CLaidOutPage::WindowProc(message, wParam, lParam);
}
