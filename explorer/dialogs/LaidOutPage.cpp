// Property pages laid out by screen shape.
#include "explorer/dialogs/LaidOutPage.h"

#include "explorer/dialogs/PagePlace.h"

// Places a property page's controls by screen shape, once through InitLayout and again from
// OnSize, each time with a CKeepPagePlace alive until the method returns.
void CLaidOutPage::InitLayout(UINT iconId, UINT hiResIconId, const DlgLayoutEntry* portrait,
                              const DlgLayoutEntry* landscape, const DlgLayoutEntry* square)
{
    CKeepPagePlace keep(m_hWnd);
    m_layout.Init(m_hWnd, eLayoutExplorerDialog, iconId, hiResIconId, portrait, landscape, nullptr, nullptr, square);
}

void CLaidOutPage::OnSize(UINT type, int cx, int cy)
{
    CPropertyPage::OnSize(type, cx, cy);
    // Other size types, such as minimizing, leave the layout as it is.
    if (type != SIZE_RESTORED && type != SIZE_MAXIMIZED) return;
    CKeepPagePlace keep(m_hWnd);
    m_layout.Apply();
}

LRESULT CLaidOutPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CPropertyPage::WindowProc(message, wParam, lParam);
    // Released only after the base class has handled the message.
    if (message == WM_DESTROY) m_layout.ReleaseImages();
    return result;
}
