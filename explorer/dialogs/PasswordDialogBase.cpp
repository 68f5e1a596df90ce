// The password dialogs' shared behaviour.
#include "explorer/dialogs/PasswordDialogBase.h"

#include "explorer/core/DialogHeader.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/CryptIds.h"
#include "explorer/storage/FileCrypt.h"
#include "platform/classlib/DataExchange.h"

UINT PasswordRuleBroken(const CString& password)
{
    if (password.GetLength() < kCryptMinPassword) return IDS_PWD_TOO_SHORT;
    if (password.GetLength() > kCryptMaxPassword) return IDS_PWD_TOO_LONG;
    return 0;
}

CDlg_PasswordBase::CDlg_PasswordBase(UINT templateId, CWnd* parent, UINT titleId, UINT subtitleId)
    : CDialog(templateId, parent), m_strTitle(LoadResourceString(titleId)), m_strSubtitle(LoadResourceString(subtitleId))
{
}

void CDlg_PasswordBase::DoDataExchange(CDataExchange* dx)
{
    int deleteSource = m_bDeleteSource ? 1 : 0;
    DDX_Check(dx, IDC_PWD_DELETE, deleteSource);
    m_bDeleteSource = deleteSource != 0;
    DDX_Text(dx, IDC_PWD_PASSWORD, m_strPassword);
}

BOOL CDlg_PasswordBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnCancel.Attach(IDC_PWD_CANCEL, this);
    m_btnOK.Attach(IDC_PWD_OK, this);
    Layout layout = GetLayout();
    m_layout.Init(m_hWnd, eLayoutExplorerDialog, IDI_CRYPT_PASSWORD, IDI_CRYPT_PASSWORD_HR, layout.portrait,
                  layout.landscape, nullptr, nullptr, layout.square);
    UpdateData(FALSE);
    return TRUE;
}

void CDlg_PasswordBase::ClearFields()
{
    m_strPassword.Empty();
}

// The OK button, Enter and the navigation bar's ok all come here.
void CDlg_PasswordBase::OnOK()
{
    if (!UpdateData(TRUE)) return;
    int number = 0;
    if (UINT textId = CheckFields(number)) {
        CString text;
        FormatResourceString(text, textId, number);
        MsgBoxWarning(text, LoadResourceString(IDS_PWD_TITLE), CString(), 0);
        ClearFields();
        UpdateData(FALSE);
        GotoDlgCtrl(GetDlgItem(IDC_PWD_PASSWORD));
        return;
    }
    EndDialog(IDOK);
}

BOOL CDlg_PasswordBase::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (code == BN_CLICKED && id == IDC_PWD_OK) {
        OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_PWD_CANCEL) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CDlg_PasswordBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        RECT client, frame;
        ::GetClientRect(m_hWnd, &client);
        // The bar line above the buttons only where the layout placed the dialog.
        BOOL placed = DlgLayoutTables::GetDialogFrame(m_layout.GetScreenClass(), frame) &&
                      client.right == frame.right - frame.left && client.bottom == frame.bottom - frame.top;
        PaintDialogHeader(m_hWnd, m_strTitle, m_strSubtitle, m_layout.GetHeaderIcon(),
                          placed ? 2 : eHeaderTopOnly);
        return 0;
    }
    case WM_SIZE: {
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) m_layout.Apply();
        return result;
    }
    case WM_DESTROY:
        m_layout.ReleaseImages();
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
