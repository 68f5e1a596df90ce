// The five-button message box.
#include "explorer/core/MsgBoxMulti.h"

#include "explorer/core/RememberedMessage.h"
#include "explorer/core/StandardButton.h"
#include "explorer/resources/DialogIds.h"

// A box with five fixed buttons, whose ids, kinds and results stand in the slot table; the base
// class does the rest. SetCaption's index follows the table's order, so reordering the rows
// changes which button it names.
CDlg_MsgBoxMulti::CDlg_MsgBoxMulti()
    : CDlg_MsgBoxBase(IDD_MSGBOX_MULTI, m_buttons, 5, FALSE, eHeaderThreeButtonRows),
      m_buttons{{IDC_MSG_LEFT, eButtonYes, IDYES},
                {IDC_MSG_RIGHT, eButtonNo, IDNO},
                {IDC_MSG_YES_TO_ALL, eButtonYesToAll, IDYESTOALL},
                {IDC_MSG_NO_TO_ALL, eButtonNoToAll, IDNOTOALL},
                {IDC_MSG_CANCEL, eButtonCancel, IDCANCEL}}
{
    // Type 9 shows the question icon until the caller's SetUp replaces it.
    SetUp(9, CString(), CString(), CString());
}

void CDlg_MsgBoxMulti::SetUp(int type, const CString& text, const CString& title, const CString& subtitle)
{
    SetUpCommon(type, text, title, subtitle);
}
