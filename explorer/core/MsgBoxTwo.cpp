// The two-button message box and its hint bulb.
#include "explorer/core/MsgBoxTwo.h"

#include "explorer/core/ScreenClass.h"
#include "explorer/core/StandardButton.h"
#include "explorer/resources/DialogIds.h"

namespace {
// A kind no standard button has: the hint's left button keeps its template look.
constexpr int kNoStandardKind = 7;
}

// Runs a message box whose two slot kinds follow the message type, and for the hint type a
// one-shot timer that swaps in a lit bulb. SetUp has to run before the dialog opens, because
// OnInitDialog tests the type to decide on the timer. m_nHintTimer is cleared when the timer fires
// or the window goes.
CDlg_MsgBoxTwo::CDlg_MsgBoxTwo()
    : CDlg_MsgBoxBase(IDD_MSGBOX_TWO, m_buttons, 2, TRUE, eHeaderButtonRow),
      m_buttons{{IDC_MSG_LEFT, eButtonYes, IDYES}, {IDC_MSG_RIGHT, eButtonNo, IDNO}}
{
    SetUp(4, CString(), CString(), CString(), 0);
}

void CDlg_MsgBoxTwo::SetUp(int type, const CString& text, const CString& title, const CString& subtitle,
                           DWORD rememberId)
{
    SetUpCommon(type, text, title, subtitle);
    m_nRememberId = rememberId;
    BOOL hint = type == kHintMessageType;
    // Both kinds are set on each call, so a box used for a hint gets Yes and No back afterwards.
    m_buttons[0].kind = hint ? kNoStandardKind : eButtonYes;
    m_buttons[1].kind = hint ? eButtonClose : eButtonNo;
}

BOOL CDlg_MsgBoxTwo::OnInitDialog()
{
    CDlg_MsgBoxBase::OnInitDialog();
    if (m_nType == kHintMessageType) m_nHintTimer = SetTimer(kHintTimer, 1000);
    return TRUE;
}

void CDlg_MsgBoxTwo::OnBoxTimer(UINT_PTR id)
{
    if (id != kHintTimer) {
        CDlg_MsgBoxBase::OnBoxTimer(id);
        return;
    }
    KillTimer(kHintTimer);
    m_nHintTimer = 0;
    LoadTypeIconId(IsHiResScreen() ? IDI_MSG_HINT_LIT_HR : IDI_MSG_HINT_LIT);
    RepaintIconSquare();
}

LRESULT CDlg_MsgBoxTwo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A box closed before the bulb lights still has its timer, which is stopped here while the
    // window exists.
    if (message == WM_DESTROY && m_nHintTimer) {
        KillTimer(m_nHintTimer);
        m_nHintTimer = 0;
    }
    return CDlg_MsgBoxBase::WindowProc(message, wParam, lParam);
}
