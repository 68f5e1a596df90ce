// CCmdUI: applies an update handler's answer to the popup item or the menu-bar button.
#include "platform/classlib/CCmdUI.h"

#include <commctrl.h>

// Passes an enabled state, check mark or text on to whichever target is set: a menu item addressed
// by position, or a toolbar button addressed by command id.
void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu) EnableMenuItem(m_pMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    if (m_toolbar) SendMessageW(m_toolbar, TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? TRUE : FALSE, 0));
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) CheckMenuItem(m_pMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    if (m_toolbar) SendMessageW(m_toolbar, TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? TRUE : FALSE, 0));
}

void CCmdUI::SetText(const wchar_t* text)
{
    if (!m_pMenu || !text) return;
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    // Only the text is replaced; the item's id, state and submenu stay.
    item.fMask = MIIM_STRING;
    // The cast is needed because the structure also serves for reading; setting does not write
    // through it.
    item.dwTypeData = const_cast<wchar_t*>(text);
    SetMenuItemInfoW(m_pMenu, m_nIndex, TRUE, &item);
}
