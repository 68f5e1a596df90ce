// Start-up questions.
#include "explorer/core/StartupOffer.h"

#include "explorer/core/Cfg.h"
#include "explorer/core/ProductInfo.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/DialogIds.h"

// Asks only while the Start menu has no shortcut, so once one is created the question stops
// coming. The build check runs last in every case, whether the box was answered Yes, answered No
// or not needed.
void RunStartupChecks()
{
    if (!CCfg::HasStartShortcut()) {
        CString text, title, subtitle;
        FormatResourceString(text, IDS_START_SHORTCUT_TEXT, (const wchar_t*)GetProductName());
        FormatResourceString(title, IDS_START_SHORTCUT_TITLE);
        FormatResourceString(subtitle, IDS_START_SHORTCUT_SUBTITLE);
        if (MsgBoxInfoYesNo(text, title, subtitle, kRememberStartShortcut) == IDYES) CCfg::CreateStartShortcut();
    }
    CCfg::VerifyBuildVersion();
}
