// Standard buttons.
#include "explorer/core/StandardButton.h"

#include "explorer/core/OwnerButton.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/resources/DialogIds.h"

// The table is indexed by kind - eButtonOk, so its rows must keep the order of StandardButtonKind:
// kind 14 reads row 5, Cancel. A new kind needs its row at the matching place and the upper limit
// moved. For a kind out of range look is left as it was.
BOOL GetStandardButtonLook(int kind, StandardButtonLook& look)
{
    static const StandardButtonLook looks[] = {
        {IDS_BTN_OK, IDI_BTN_YES, IDI_BTN_YES_HR},
        {IDS_BTN_YES, IDI_BTN_YES, IDI_BTN_YES_HR},
        {IDS_BTN_NO, IDI_BTN_NO, IDI_BTN_NO_HR},
        {IDS_BTN_YES_ALL, IDI_BTN_YES_ALL, IDI_BTN_YES_ALL_HR},
        {IDS_BTN_NO_ALL, IDI_BTN_NO_ALL, IDI_BTN_NO_ALL_HR},
        {IDS_BTN_CANCEL, IDI_BTN_CANCEL, IDI_BTN_CANCEL_HR},
        {IDS_BTN_CLOSE, IDI_BTN_CLOSE, IDI_BTN_CLOSE_HR},
    };
    if (kind < eButtonOk || kind > eButtonClose) return FALSE;
    look = looks[kind - eButtonOk];
    return TRUE;
}

void InitStandardButton(COwnerButton* button, int kind, BOOL keepCaption, BOOL hiRes)
{
    StandardButtonLook look;
    // look has no values until the lookup succeeds, so this test must come before any use of it.
    if (!button || !GetStandardButtonLook(kind, look)) return;
    if (!keepCaption) button->SetWindowText(LoadResourceString(look.caption));
    UINT icon = hiRes ? look.hiResIcon : look.icon;
    // One icon fills all three slots, so the button's picture is the same whichever slot is drawn.
    button->SetIconResources(icon, icon, icon);
    button->SetFlat(GetGlobalSettings().m_bBtnIsFlat, FALSE);
    button->SetAlign(eAlignIconLeft, TRUE);
}
