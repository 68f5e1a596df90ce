// A property page laid out by screen shape: the layout tables placed inside the sheet's page area, applied
// again on every resize and their images released when the page goes.
#pragma once
#include "explorer/core/DlgLayoutTables.h"
#include "platform/classlib/CPropertyPage.h"

class CLaidOutPage : public CPropertyPage {
protected:
    explicit CLaidOutPage(UINT templateId) : CPropertyPage(templateId) {}

    // From OnInitDialog: the explorer dialog layout with the header icons and the three shapes' tables.
    void InitLayout(UINT iconId, UINT hiResIconId, const DlgLayoutEntry* portrait, const DlgLayoutEntry* landscape,
                    const DlgLayoutEntry* square);

    // The layout applied again (the page scrolls afterwards when it does not fit the sheet's room).
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DlgLayoutTables m_layout;
};
