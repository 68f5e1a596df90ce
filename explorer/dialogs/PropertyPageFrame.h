// The frame the three property pages share: per-screen layout with OK and Cancel (which end the whole
// sheet), the two-line header with a subtitle of the page's choice and, when the page knows one, the item's
// icon from the panes' image lists.
#pragma once
#include "explorer/core/OwnerButton.h"
#include "explorer/dialogs/LaidOutPage.h"

#include <vector>

// Packed fonts of the layout rows.
enum PropertyRowFont : DWORD {
    ePropFontLabel,  // labels and check boxes
    ePropFontValue,  // values, lists and the gauge (bold)
};

// A control row: dialog units for the portrait, landscape and square screens (the high-resolution screens use
// the portrait and landscape ones); a rectangle of width 0 hides the control on that screen.
struct PropertyRow {
    UINT id;
    DWORD portrait[4];
    DWORD landscape[4];
    DWORD square[4];
    PropertyRowFont font;
};

class CDlg_Prop_Page : public CLaidOutPage {
public:
    CDlg_Prop_Page(UINT templateId, UINT titleId);

protected:
    // The page's rows; the frame adds OK and Cancel.
    virtual const std::vector<PropertyRow>& GetRows() const = 0;
    virtual CString GetSubtitle() const = 0;
    // The item's icon in the panes' lists (-1 none) and its design position (x, y) in pixels.
    virtual int GetIconIndex() const { return -1; }
    virtual POINT GetIconPosition() const { return {3, 34}; }

    void EnableButtons(BOOL enable);

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COwnerButton m_btnOK, m_btnCancel;

private:
    void Paint();

    UINT m_titleId;
};
