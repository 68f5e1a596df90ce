// The options pages' shared base: localised control texts and the dispatch of control commands.
#include "OptionsPage.h"

#include "Language.h"
#include "ScreenScale.h"
#include "StringUtil.h"

std::wstring LocalText(unsigned id)
{
    wchar_t text[257] = {};
    GetStringUtil()->LoadResString(text, GetLanguage()->LocalizeStringId(id), 257);
    return text;
}

OptionsPage::OptionsPage(UINT templateId, unsigned tabString)
    : CPropertyPage(templateId, tabString ? GetLanguage()->LocalizeStringId(tabString) : 0), created_(false)
{
}

BOOL OptionsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    created_ = true;
    return TRUE;
}

BOOL OptionsPage::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if ((code == BN_CLICKED || code == CBN_SELCHANGE || code == LBN_SELCHANGE) && id != IDOK && id != IDCANCEL &&
        OnControl(int(id), code))
        return TRUE;
    return CPropertyPage::OnCmdMsg(id, code, extra, handlerInfo);
}

void OptionsPage::SetTexts(const ControlText* table, size_t count)
{
    for (size_t i = 0; i < count; ++i) SetDlgItemText(table[i].control, LocalText(table[i].string).c_str());
}

void OptionsPage::StretchToBottom(int control, int pageHeight)
{
    HWND item = GetDlgItem(control);
    if (!item) return;
    RECT r;
    ::GetWindowRect(item, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    const int bottom = pageHeight - ScaleDesign(4);
    if (bottom > r.top) ::SetWindowPos(item, nullptr, 0, 0, r.right - r.left, bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}
