// Property pages laid out by screen shape.
#include "explorer/dialogs/LaidOutPage.h"

#include "explorer/dialogs/PagePlace.h"

void CLaidOutPage::InitLayout(UINT iconId, UINT hiResIconId, const DlgLayoutEntry* portrait,
                              const DlgLayoutEntry* landscape, const DlgLayoutEntry* square)
{
    CKeepPagePlace keep(m_hWnd);
    m_layout.Init(m_hWnd, eLayoutExplorerDialog, iconId, hiResIconId, portrait, landscape, nullptr, nullptr, square);
}

LRESULT CLaidOutPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
            CKeepPagePlace keep(m_hWnd);
            m_layout.Apply();
        }
        break;
    case WM_DESTROY: {
        LRESULT result = CPropertyPage::WindowProc(message, wParam, lParam);
        m_layout.ReleaseImages();
        return result;
    }
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
