// The five-button message box: Yes (6), No (7), Yes to all, No to all and Cancel (2); never remembered.
#pragma once
#include "explorer/core/MsgBoxBase.h"

class CDlg_MsgBoxMulti : public CDlg_MsgBoxBase {
public:
    CDlg_MsgBoxMulti();
    void SetUp(int type, const CString& text, const CString& title, const CString& subtitle);
    // 0 Yes, 1 No, 2 Yes to all, 3 No to all, 4 Cancel.
    void SetCaption(int button, const CString& caption) { SetSlotCaption(button, caption); }

private:
    ButtonSlot m_buttons[5];
};
