// The one-button message box (information, success, warning, error): Close ends it with 1.
#pragma once
#include "explorer/core/MsgBoxBase.h"

class CDlg_MsgBoxOne : public CDlg_MsgBoxBase {
public:
    CDlg_MsgBoxOne();
    void SetUp(int type, const CString& text, const CString& title, const CString& subtitle, DWORD rememberId);
    void SetCaption(const CString& caption) { SetSlotCaption(0, caption); }

private:
    ButtonSlot m_buttons[1];
};
