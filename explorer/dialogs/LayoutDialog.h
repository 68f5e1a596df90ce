// A modal explorer dialog laid out by screen shape: the header with its icon, the OK (1014) and Cancel (1015)
// buttons as the standard buttons, the layout tables applied again on every resize; on the device screen "ok"
// on the navigation bar confirms it as OK does, and its empty menu bar covers the frame's.
#pragma once
#include "explorer/core/DlgLayoutTables.h"
#include "explorer/core/OwnerButton.h"
#include "platform/classlib/CDialog.h"

// A control's place (dialog units x, y, cx, cy) on the portrait, landscape and square screens.
struct DlgControlPlaces {
    UINT id;
    DWORD places[3][4];
};

class CDlg_LayoutDialog : public CDialog {
protected:
    struct Layout {
        const DlgLayoutEntry* portrait;
        const DlgLayoutEntry* landscape;
        const DlgLayoutEntry* square;
    };
    struct Header {
        UINT titleId, subtitleId, iconId, hiResIconId;
    };
    CDlg_LayoutDialog(UINT templateId, CWnd* parent, const Header& header);

    // The tables; OK and Cancel rows name the buttons with ButtonOf.
    virtual Layout GetLayout() const = 0;
    DWORD_PTR ButtonOf(UINT id) const;
    // The three tables of one list of places, written to `tables` (3 * (count + 1) rows); OK (1014) and
    // Cancel (1015) become the standard buttons.
    Layout LayoutOfPlaces(const DlgControlPlaces* controls, size_t count, DlgLayoutEntry* tables) const;
    // The header's second line; the header's subtitle string unless a dialog composes its own.
    virtual CString GetSubtitle() const;

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // The layout applied again (the dialog scrolls afterwards when it does not fit its room).
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COwnerButton m_btnOK, m_btnCancel;
    DlgLayoutTables m_layout;

private:
    Header m_header;
};
