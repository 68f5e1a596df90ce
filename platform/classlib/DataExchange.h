// Dialog data exchange: DDX_ functions move values between a dialog's controls and its members, DDV_ functions
// check them. Writing to a control changes it only when its content differs, so a change notification that
// writes back ends after one round. A failed check keeps every member this exchange had written unchanged.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

#include <functional>
#include <vector>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // TRUE: controls to members with checks; FALSE: members to controls.
    const BOOL m_bSaveAndValidate;
    CWnd* const m_pDlgWnd;

    // The control of the id, remembered as the one a failure returns the focus to; null when it is missing.
    HWND PrepareCtrl(int id);
    HWND GetLastControl() const { return m_lastControl; }
    // Rejects the last prepared control's content with the reason; the exchange skips what follows.
    void Fail(const CString& reason);
    BOOL HasFailed() const { return m_failed; }
    const CString& GetFailMessage() const { return m_failMessage; }
    HWND GetFailedControl() const { return m_failedControl; }

    // Stores a value read from a control, keeping the old one for Undo.
    template <class T>
    void Store(T& member, const T& value)
    {
        T old = member;
        m_undo.push_back([&member, old] { member = old; });
        member = value;
    }
    // Gives back the values the exchange had stored, last first.
    void Undo();

private:
    HWND m_lastControl = nullptr;
    HWND m_failedControl = nullptr;
    bool m_failed = false;
    CString m_failMessage;
    std::vector<std::function<void()>> m_undo;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, DWORD& value);
// Check boxes: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The group of radio buttons starting at the id: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// A combo box's text; writing selects the first item beginning with the text, or sets the text of an
// editable combo box when none does.
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
// Binds a control object to the dialog's control of the id on the first exchange.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Writing limits the edit control to the count; reading rejects longer text.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minimum, DWORD maximum);
