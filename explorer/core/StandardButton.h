// The seven standard buttons of the explorer's dialogs: caption and icon by kind.
#pragma once
#include <windows.h>

class COwnerButton;

enum StandardButtonKind : int {
    eButtonOk = 9,
    eButtonYes = 10,
    eButtonNo = 11,
    eButtonYesToAll = 12,
    eButtonNoToAll = 13,
    eButtonCancel = 14,
    eButtonClose = 15,
};

struct StandardButtonLook {
    UINT caption;     // string id
    UINT icon;        // 16x16 icon id
    UINT hiResIcon;   // 32x32 icon id
};

// The look of a kind; FALSE for kinds other than 9-15.
BOOL GetStandardButtonLook(int kind, StandardButtonLook& look);
// Caption (unless kept), the kind's icon (the 32-pixel one for a dialog drawn at high resolution) in all three
// icon slots, the global flat setting and the icon at the left. Other kinds leave the button untouched.
void InitStandardButton(COwnerButton* button, int kind, BOOL keepCaption, BOOL hiRes);
