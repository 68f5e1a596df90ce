// The settings sheet and the Settings command's run of it.
#pragma once
#include "platform/classlib/CPropertySheet.h"

class CDlg_Sett_Container : public CPropertySheet {
public:
    CDlg_Sett_Container(UINT captionId, CWnd* parent, UINT selectPage);
};

// Runs the sheet over the current profile: OK saves the settings, Cancel puts back every value a page
// changed, the log switches and folder included. Returns the sheet's result; `changes` gets the change bits
// the pages set (the caller applies them to the running program after OK and Cancel alike).
INT_PTR RunSettingsSheet(CWnd* parent, DWORD& changes);
