// The settings pages: General, Style, Sounds, Buttons and Fonts.
#pragma once
#include "explorer/dialogs/SettingsPage.h"

class CDlg_Sett_General : public CDlg_Sett_Page {
public:
    CDlg_Sett_General();
};

class CDlg_Sett_Style : public CDlg_Sett_Page {
public:
    CDlg_Sett_Style();
};

class CDlg_Sett_Sounds : public CDlg_Sett_Page {
public:
    CDlg_Sett_Sounds();
};

// The indented flat-button boxes follow "Use flat buttons"; the page's own buttons show a change at once.
class CDlg_Sett_Btn_Ctrl : public CDlg_Sett_Page {
public:
    CDlg_Sett_Btn_Ctrl();

protected:
    void OnFillControls() override;
    void OnCheckChanged(UINT id) override;
    BOOL OnSetActive() override;

private:
    void Refresh();
};

// Font base (4 to 11 points) and size (Largest to Smallest) lists, bold, italic, ClearType.
class CDlg_Sett_Fonts : public CDlg_Sett_Page {
public:
    CDlg_Sett_Fonts();

protected:
    void OnFillControls() override;
    BOOL OnControlCommand(UINT id, int code) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Enter and Escape do nothing on this page.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void SetListHeights();
};
