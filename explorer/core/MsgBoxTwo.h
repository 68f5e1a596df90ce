// The two-button message box: Yes (6) and No (7), or for the hint type a free left button (6) and Close
// (7) under a bulb that lights up after a second.
#pragma once
#include "explorer/core/MsgBoxBase.h"

constexpr int kHintMessageType = 14;
constexpr UINT_PTR kHintTimer = 3328;

class CDlg_MsgBoxTwo : public CDlg_MsgBoxBase {
public:
    CDlg_MsgBoxTwo();
    void SetUp(int type, const CString& text, const CString& title, const CString& subtitle, DWORD rememberId);
    // The left (1023) and right (1022) button captions.
    void SetCaption1(const CString& caption) { SetSlotCaption(0, caption); }
    void SetCaption2(const CString& caption) { SetSlotCaption(1, caption); }
    BOOL IsHintTimerRunning() const { return m_nHintTimer != 0; }

protected:
    BOOL OnInitDialog() override;
    void OnBoxTimer(UINT_PTR id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    ButtonSlot m_buttons[2];
    UINT_PTR m_nHintTimer = 0;
};
