// The one-button message box.
#include "explorer/core/MsgBoxOne.h"

#include "explorer/core/StandardButton.h"
#include "explorer/resources/DialogIds.h"

// Sets up a message box around a single slot, Close with result IDOK. The base receives the
// address of m_buttons before the array is filled, and SetUp then supplies the texts.
CDlg_MsgBoxOne::CDlg_MsgBoxOne()
    : CDlg_MsgBoxBase(IDD_MSGBOX_ONE, m_buttons, 1, TRUE, eHeaderButtonRow),
      m_buttons{{IDC_MSG_CLOSE, eButtonClose, IDOK}}
{
    SetUp(0, CString(), CString(), CString(), 0);
}

void CDlg_MsgBoxOne::SetUp(int type, const CString& text, const CString& title, const CString& subtitle,
                           DWORD rememberId)
{
    SetUpCommon(type, text, title, subtitle);
    m_nRememberId = rememberId;
}
