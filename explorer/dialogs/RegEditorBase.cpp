// The registry value editors' shared part.
#include "explorer/dialogs/RegEditorBase.h"

#include "explorer/core/ResourceString.h"
#include "explorer/core/Settings.h"
#include "explorer/resources/RegistryIds.h"
#include "platform/shell/AygShell.h"

#include <vector>

// Carries the name of a registry value through an editing dialog and leaves the value itself to
// the derived editors. The caller sets m_bNewValue, and for an existing value m_strName, before
// the dialog opens. OnInitDialog then proposes a name or locks the field, and a derived OnOK calls
// ReadName before it closes. The number for proposed names lives in the profile settings, so it
// carries over from one dialog to the next.
CDlg_RegEditorBase::CDlg_RegEditorBase(UINT templateId, CWnd* parent, UINT nameId, UINT valueId, UINT typeTextId)
    : CDlg_LayoutDialog(templateId, parent,
                        {IDS_REG_EDITOR_TITLE, IDS_REG_EDITOR_TYPE, IDI_REG_HEADER, IDI_REG_HEADER_HIRES}),
      m_nNameId(nameId), m_nValueId(valueId), m_nTypeTextId(typeTextId)
{
}

CString CDlg_RegEditorBase::GetSubtitle() const
{
    CString subtitle;
    FormatResourceString(subtitle, IDS_REG_EDITOR_TYPE, LoadResourceString(m_nTypeTextId).GetString());
    return subtitle;
}

BOOL CDlg_RegEditorBase::OnInitDialog()
{
    CDlg_LayoutDialog::OnInitDialog();
    if (m_bNewValue) {
        DWORD& counter = GetProfileSettings().m_dwRegNewValueCounter;
        // With the counter at 3 the name gets 3 and the counter moves to 4; OnCancel sets it back
        // to 3, while OK leaves it at 4.
        FormatResourceString(m_strName, IDS_REG_NEW_VALUE_NAME, (int)counter);
        ++counter;
    } else {
        ::EnableWindow(::GetDlgItem(m_hWnd, m_nNameId), FALSE);
    }
    ::SetDlgItemTextW(m_hWnd, m_nNameId, m_strName);
    return TRUE;
}

void CDlg_RegEditorBase::OnCancel()
{
    // The proposed number is offered again next time.
    if (m_bNewValue) --GetProfileSettings().m_dwRegNewValueCounter;
    CDlg_LayoutDialog::OnCancel();
}

CString CDlg_RegEditorBase::GetFieldText(UINT id) const
{
    HWND field = ::GetDlgItem(m_hWnd, id);
    // The extra element holds the terminating null, so an empty field still gives a valid
    // one-character buffer.
    std::vector<wchar_t> text(::GetWindowTextLengthW(field) + 1, L'\0');
    ::GetWindowTextW(field, text.data(), (int)text.size());
    return CString(text.data());
}

void CDlg_RegEditorBase::ReadName()
{
    // For an existing value m_strName stays exactly as the caller set it.
    if (m_bNewValue) m_strName = GetFieldText(m_nNameId);
}

BOOL CDlg_RegEditorBase::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if ((id == m_nNameId || id == m_nValueId) && code == EN_SETFOCUS) {
        if (m_nFocusCount != 0) {
            SipShowIM(SIPF_ON);
            ++m_nFocusCount;
        }
        return TRUE;
    }
    return CDlg_LayoutDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
