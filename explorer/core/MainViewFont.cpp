// The packed font id of the panes' font, from the profile's font settings.
#include "explorer/core/MainViewFont.h"

#include "explorer/core/Settings.h"

DWORD GetMainViewFontId()
{
    const ProfileSettings& p = GetProfileSettings();
    return (p.m_bFontItalic ? 256 : 0) + (p.m_bFontBold ? 128 : 0) + p.m_dwFontBase + p.m_dwFontSize - 2;
}
