// The settings sheet and the Settings command's run of it.
#pragma once
#include "platform/classlib/CPropertySheet.h"

class CDlg_Sett_Container : public CPropertySheet {
public:
    CDlg_Sett_Container(UINT captionId, CWnd* parent, UINT selectPage);
};

// Runs the sheet over the current profile: OK saves the settings, Cancel puts back all settings as they were
// when the sheet opened (the log switches and folder, and the layout and places not stored yet, included). Returns the sheet's result; `changes` gets the change bits
// the pages set for the caller to apply to the running program (none after Cancel).
INT_PTR RunSettingsSheet(CWnd* parent, DWORD& changes);
