// The DDX_ and DDV_ functions over the controls' own messages.
#include "platform/classlib/DataExchange.h"

#include "platform/classlib/CWnd.h"

#include <cwctype>
#include <limits>

HWND CDataExchange::PrepareCtrl(int id)
{
    m_lastControl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    return m_lastControl;
}

void CDataExchange::Fail(const CString& reason)
{
    if (m_failed) return;
    m_failed = true;
    m_failMessage = reason;
    m_failedControl = m_lastControl;
}

void CDataExchange::Undo()
{
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) (*it)();
    m_undo.clear();
}

namespace {

CString WindowText(HWND hwnd)
{
    return CWnd::GetWindowTextOf(hwnd);
}

// Sets the text only when it differs: edit controls report every WM_SETTEXT as a change.
void SetTextIfChanged(HWND hwnd, const wchar_t* text)
{
    if (WindowText(hwnd) != text) SetWindowTextW(hwnd, text);
}

// Parses a whole number of the range; FALSE for anything else, empty text included.
template <class T>
BOOL ParseNumber(CString text, T* value)
{
    text.Trim();
    const wchar_t* p = text;
    bool negative = false;
    if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
    if (!iswdigit(*p)) return FALSE;
    long long result = 0;
    for (; iswdigit(*p); ++p) {
        result = result * 10 + (*p - L'0');
        if (result > 0xFFFFFFFFLL) return FALSE;
    }
    if (*p) return FALSE;
    if (negative) result = -result;
    if (result < (long long)std::numeric_limits<T>::min() || result > (long long)std::numeric_limits<T>::max())
        return FALSE;
    *value = (T)result;
    return TRUE;
}

template <class T>
void ExchangeNumber(CDataExchange* dx, int id, T& value, const wchar_t* format)
{
    if (dx->HasFailed()) return;
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    if (!dx->m_bSaveAndValidate) {
        CString text;
        text.Format(format, value);
        SetTextIfChanged(control, text);
        return;
    }
    T parsed = 0;
    if (!ParseNumber(WindowText(control), &parsed)) {
        dx->Fail(std::numeric_limits<T>::is_signed ? L"Enter a whole number." : L"Enter a whole number of 0 or more.");
        return;
    }
    dx->Store(value, parsed);
}

template <class T>
void CheckRange(CDataExchange* dx, T value, T minimum, T maximum, const wchar_t* format)
{
    if (!dx->m_bSaveAndValidate || dx->HasFailed() || (value >= minimum && value <= maximum)) return;
    CString reason;
    reason.Format(format, minimum, maximum);
    dx->Fail(reason);
}

BOOL IsRadioButton(HWND hwnd)
{
    wchar_t className[16] = {};
    GetClassNameW(hwnd, className, 16);
    if (_wcsicmp(className, L"Button") != 0) return FALSE;
    LONG type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

} // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    if (dx->HasFailed()) return;
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate)
        dx->Store(value, WindowText(control));
    else
        SetTextIfChanged(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    ExchangeNumber(dx, id, value, L"%d");
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    ExchangeNumber(dx, id, value, L"%u");
}

void DDX_Text(CDataExchange* dx, int id, DWORD& value)
{
    ExchangeNumber(dx, id, value, L"%lu");
}


void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    if (dx->HasFailed()) return;
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    int checked = -1;
    int index = 0;
    for (HWND button = control; button; button = GetWindow(button, GW_HWNDNEXT)) {
        if (button != control && (GetWindowLongW(button, GWL_STYLE) & WS_GROUP)) break;
        if (!IsRadioButton(button)) continue;
        if (dx->m_bSaveAndValidate) {
            if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) checked = index;
        } else {
            WPARAM state = index == value ? BST_CHECKED : BST_UNCHECKED;
            if ((WPARAM)SendMessageW(button, BM_GETCHECK, 0, 0) != state) SendMessageW(button, BM_SETCHECK, state, 0);
        }
        ++index;
    }
    if (dx->m_bSaveAndValidate) dx->Store(value, checked);
}

// A control state read and written by a pair of messages (check state, selection index).
static void ExchangeState(CDataExchange* dx, int id, int& index, UINT getMessage, UINT setMessage)
{
    if (dx->HasFailed()) return;
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    int current = (int)SendMessageW(control, getMessage, 0, 0);
    if (dx->m_bSaveAndValidate)
        dx->Store(index, current);
    else if (current != index)
        SendMessageW(control, setMessage, (WPARAM)index, 0);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    ExchangeState(dx, id, value, BM_GETCHECK, BM_SETCHECK);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    ExchangeState(dx, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    ExchangeState(dx, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    if (dx->HasFailed()) return;
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate) {
        dx->Store(value, WindowText(control));
        return;
    }
    if (WindowText(control) == value) return;
    if (SendMessageW(control, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(const wchar_t*)value) == CB_ERR &&
        (GetWindowLongW(control, GWL_STYLE) & 3) != CBS_DROPDOWNLIST)
        SetWindowTextW(control, value);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd || dx->HasFailed()) return;
    HWND hwnd = dx->PrepareCtrl(id);
    if (hwnd) control.SubclassWindow(hwnd);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int count)
{
    if (dx->HasFailed()) return;
    if (!dx->m_bSaveAndValidate) {
        if (HWND control = dx->GetLastControl()) SendMessageW(control, EM_LIMITTEXT, (WPARAM)count, 0);
        return;
    }
    if (value.GetLength() <= count) return;
    CString reason;
    reason.Format(L"Enter no more than %d characters.", count);
    dx->Fail(reason);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum)
{
    CheckRange(dx, value, minimum, maximum, L"Enter a whole number from %d to %d.");
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum)
{
    CheckRange(dx, value, minimum, maximum, L"Enter a whole number from %u to %u.");
}

void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minimum, DWORD maximum)
{
    CheckRange(dx, value, minimum, maximum, L"Enter a whole number from %lu to %lu.");
}
