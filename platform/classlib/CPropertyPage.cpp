// CPropertyPage: a child dialog of its sheet, with the activation hooks and Enter and Escape passed to the sheet.
#include "platform/classlib/CPropertyPage.h"

#include "platform/classlib/CPropertySheet.h"

// Makes a dialog serve as a child page of a property sheet. PrepareTemplate swaps the template's
// top-level styles for a child's, and OnSetActive and OnKillActive move data between controls and
// members. m_sheet, set by AddPage, decides whether OK, Cancel and the page keys go to the sheet;
// without one they get CDialog's handling.
CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId) {}

void CPropertyPage::PrepareTemplate(CDialogTemplate& dialogTemplate)
{
    dialogTemplate.UseDeviceFont();
    constexpr DWORD kTopLevelStyles = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    dialogTemplate.SetStyle((dialogTemplate.GetStyle() & ~kTopLevelStyles) | WS_CHILD | DS_CONTROL);
    dialogTemplate.SetExStyle((dialogTemplate.GetExStyle() & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE)) |
                              WS_EX_CONTROLPARENT);
}

CString CPropertyPage::GetTitle() const
{
    CString title;
    // With no caption id, or no string for it, the template's title is used, and an empty string
    // if the template can't be loaded.
    if (m_captionId && title.LoadString(m_captionId)) return title;
    CDialogTemplate dialogTemplate;
    return dialogTemplate.Load(GetModuleHandleW(nullptr), m_nIDTemplate) ? dialogTemplate.GetTitle() : CString();
}

void CPropertyPage::OnDestroy()
{
    // A window created later for this page counts as new, so its first activation skips UpdateData
    // again.
    m_activated = false;
    CDialog::OnDestroy();
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_activated) UpdateData(FALSE);
    m_activated = true;
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::PreTranslateMessage(MSG* msg)
{
    if (m_sheet && m_hWnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) && m_sheet->OnPageKey(msg))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CPropertyPage::OnOK()
{
    if (m_sheet)
        m_sheet->OnOK();
    else
        CDialog::OnOK();
}

void CPropertyPage::OnCancel()
{
    if (m_sheet)
        m_sheet->OnCancel();
    else
        CDialog::OnCancel();
}
