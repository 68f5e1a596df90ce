// The frame every settings page shares: header, OK and Cancel (ending the whole sheet), per-screen layout
// with the shared button rows, restyled buttons after the Buttons page changed the style, and check boxes
// described by one table of fields (control, setting, change bits) read and written by one loop.
#pragma once
#include "explorer/core/OwnerButton.h"
#include "explorer/dialogs/LaidOutPage.h"

#include <vector>

// One check box: the setting it shows and writes (and a second one written alike), the change bits, and
// whether the box says the opposite of the setting ("Hide ..." over a "show" setting).
struct SettingsCheckField {
    UINT id;
    DWORD& (*setting)();
    DWORD& (*alsoSetting)();
    DWORD changeBits;
    BOOL inverted;
};

// The setting of a check field: one of the current profile's or of the global block.
#define PROFILE_SETTING(field) [] () -> DWORD& { return GetProfileSettings().field; }
#define GLOBAL_SETTING(field) [] () -> DWORD& { return GetGlobalSettings().field; }

// A control row of a page in dialog units (left, top, width, height) for the portrait, landscape and square
// screens; an empty landscape or square rectangle means the portrait one.
struct SettingsRow {
    UINT id;
    DWORD portrait[4], landscape[4], square[4];
};

struct SettingsPageInfo {
    UINT templateId;
    UINT titleId, subtitleId;
    UINT iconId, hiResIconId;
    const SettingsCheckField* checks;
    int checkCount;
    const SettingsRow* rows;
    int rowCount;
    BOOL focusCancel;  // start with the focus on Cancel
};

class CDlg_Sett_Page : public CLaidOutPage {
public:
    explicit CDlg_Sett_Page(const SettingsPageInfo& info);

protected:
    // After the check boxes were read from the settings and before they are shown.
    virtual void OnFillControls() {}
    // After a check box of the table changed its setting.
    virtual void OnCheckChanged(UINT id) { (void)id; }
    // Controls outside the table.
    virtual BOOL OnControlCommand(UINT id, int code) { (void)id; (void)code; return FALSE; }
    // Enables or disables the controls whose state follows a box; the base enables all.
    virtual void SetEnableStates() {}
    void RestyleButtons();

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const SettingsPageInfo& m_info;
    std::vector<int> m_checks;  // the check boxes' value members, in table order
    COwnerButton m_btnOK, m_btnCancel;
};
