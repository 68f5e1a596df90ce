// The settings pages: General, Style, Sounds, Buttons and Fonts.
#pragma once
#include "explorer/dialogs/SettingsPage.h"
#include "explorer/panels/FolderCombo.h"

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

// "Hide ..." boxes over the tree's and the list's "show" settings, written to both; folder total sizes.
class CDlg_Sett_FileBrowser : public CDlg_Sett_Page {
public:
    CDlg_Sett_FileBrowser();
};

class CDlg_Sett_List : public CDlg_Sett_Page {
public:
    CDlg_Sett_List();
};

// The root-lines box follows "Use lines to show the hierarchy".
class CDlg_Sett_Tree : public CDlg_Sett_Page {
public:
    CDlg_Sett_Tree();

protected:
    void SetEnableStates() override;
};

// The FAT bypass sets exactly one of its two change bits, by its last state.
class CDlg_Sett_Advanced : public CDlg_Sett_Page {
public:
    CDlg_Sett_Advanced();

protected:
    void OnCheckChanged(UINT id) override;
    // The page keeps the button style it started with.
    BOOL OnSetActive() override { return CPropertyPage::OnSetActive(); }
};

// Strong shred, directory entries and the number of passes (a list of 1 to 16).
class CDlg_Sett_FileShred : public CDlg_Sett_Page {
public:
    CDlg_Sett_FileShred();

protected:
    void OnFillControls() override;
    BOOL OnControlCommand(UINT id, int code) override;
};

// A folder field whose text is a setting: the recycle bin's folder or the log folder.
class CDlg_Sett_FolderPage : public CDlg_Sett_Page {
protected:
    CDlg_Sett_FolderPage(const SettingsPageInfo& info, CString& (*folder)(), DWORD changeBits);
    void OnFillControls() override;
    CString ReadFolder();

    CFolderCombo m_picker;
    CString& (*m_folder)();
    DWORD m_dwFolderBits;
};

// The folder follows every change of the field; the field and the compress box are greyed while the bin is
// disabled.
class CDlg_Sett_RecyleBin : public CDlg_Sett_FolderPage {
public:
    CDlg_Sett_RecyleBin();

protected:
    BOOL OnControlCommand(UINT id, int code) override;
    void SetEnableStates() override;
};

// The log switches; the log folder is taken from its field by OK and when the page is left, never by Cancel.
class CDlg_Sett_Debug : public CDlg_Sett_FolderPage {
public:
    CDlg_Sett_Debug();

protected:
    BOOL OnControlCommand(UINT id, int code) override;
    BOOL OnKillActive() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    void CommitFolder();
};
