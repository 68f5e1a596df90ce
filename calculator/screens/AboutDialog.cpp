// The About box: the heading keeps the template's text; version and notice are the same in every language,
// the credit is in the current language.
#include "AboutDialog.h"

#include "AbacorResources.h"
#include "DesignScale.h"
#include "OptionsPage.h"
#include "OptionsResources.h"
#include "ScreenState.h"

AboutDialog::AboutDialog(CWnd* parent) : CDialog(IDD_ABOUT, parent), icon_(nullptr) {}

AboutDialog::~AboutDialog()
{
    if (icon_) DestroyIcon(icon_);
}

BOOL AboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A full-screen dialog: the navigation bar's "ok" closes it, as on every other full-screen dialog.
    ShowDeviceBars();
    DrawAtDesignScale(m_hWnd, designFont_);
    // The program icon at the screen's scale: 32 pixels at 96 dpi, 64 at 192.
    icon_ = HICON(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ABACOR), IMAGE_ICON, S(32), S(32), 0));
    SendDlgItemMessage(IDC_ABOUT_ICON, STM_SETICON, WPARAM(icon_));
    ::SetWindowPos(GetDlgItem(IDC_ABOUT_ICON), nullptr, 0, 0, S(32), S(32), SWP_NOMOVE | SWP_NOZORDER);
    SetDlgItemText(IDC_ABOUT_VERSION, LocalText(IDS_ABOUT_VERSION).c_str());
    SetDlgItemText(IDC_ABOUT_CREDIT, LocalText(IDS_ABOUT_CREDIT).c_str());
    SetDlgItemText(IDC_ABOUT_NOTICE, LocalText(IDS_ABOUT_NOTICE).c_str());
    return TRUE;
}
