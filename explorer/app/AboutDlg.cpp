// The About box: layout per screen shape, header, texts and the credits.
#include "explorer/app/AboutDlg.h"

#include "explorer/core/DialogHeader.h"
#include "explorer/core/ProductInfo.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/MainWindowIds.h"

namespace {

// Shows the product's name, version and build with running credits in a modal dialog. ShowAboutBox
// enters the modal loop, and OnInitDialog then binds the controls, hands the position tables to
// m_layout, fills in the texts and starts the credits. From then on size changes reapply the
// layout, painting draws the header with the layout's icon, and OK or the base class's handling
// ends the dialog.
constexpr DWORD kTextFont = 8;
constexpr DWORD kNameFont = 138;

// The texts at the top of the portrait and square screens.
#define ABOUT_TEXT_ROWS                                                                                            \
    {IDC_ABOUT_NAME, 7, 21, 125, 10, 0, 0, kNameFont}, {IDC_ABOUT_VERSION, 7, 31, 125, 8, 0, 0, kTextFont},          \
        {IDC_ABOUT_BUILD1, 7, 40, 125, 8, 0, 0, kTextFont}, {IDC_ABOUT_BUILD2, 7, 49, 125, 8, 0, 0, kTextFont},     \
        {IDC_ABOUT_LINE3, 7, 58, 125, 8, 0, 0, kTextFont}

// Portrait screens: texts above the credits, OK at the bottom.
const DlgLayoutEntry kPortrait[] = {
    ABOUT_TEXT_ROWS,
    {IDC_ABOUT_GROUP, 0, 68, 139, 66, 0, 0, 0},
    {IDC_ABOUT_CREDITS, 7, 77, 125, 52, 0, 0, 0},
    {IDC_ABOUT_OK, 48, 139, 43, 13, 0, 0, kTextFont},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

// Landscape: texts on the left, credits on the right.
const DlgLayoutEntry kLandscape[] = {
    {IDC_ABOUT_NAME, 4, 22, 100, 10, 0, 0, kNameFont},
    {IDC_ABOUT_VERSION, 4, 33, 100, 8, 0, 0, kTextFont},
    {IDC_ABOUT_BUILD1, 4, 42, 100, 8, 0, 0, kTextFont},
    {IDC_ABOUT_BUILD2, 4, 51, 100, 8, 0, 0, kTextFont},
    {IDC_ABOUT_LINE3, 4, 60, 100, 8, 0, 0, kTextFont},
    {IDC_ABOUT_GROUP, 106, 18, 104, 70, 0, 0, 0},
    {IDC_ABOUT_CREDITS, 110, 26, 96, 58, 0, 0, 0},
    {IDC_ABOUT_OK, 30, 74, 43, 13, 0, 0, kTextFont},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

// Square screens: as portrait, with the credits shorter so that OK stays above the menu bar.
const DlgLayoutEntry kSquare[] = {
    ABOUT_TEXT_ROWS,
    {IDC_ABOUT_GROUP, 0, 68, 139, 28, 0, 0, 0},
    {IDC_ABOUT_CREDITS, 7, 76, 125, 17, 0, 0, 0},
    {IDC_ABOUT_OK, 48, 98, 43, 13, 0, 0, kTextFont},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

} // namespace

CDlg_About::CDlg_About(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

BOOL CDlg_About::OnInitDialog()
{
    CDialog::OnInitDialog();
    // m_credits has no window of its own until this call, so it has to come before Start and
    // EnableAnimation below.
    m_credits.SubclassDlgItem(IDC_ABOUT_CREDITS, this);
    m_ok.Attach(IDC_ABOUT_OK, this);
    // The three eTable flags go with the three tables passed: 240x320 portrait, 320x240 landscape
    // and 240x240 square. A table added for another shape needs its flag as well.
    m_layout.Init(m_hWnd, eLayoutExplorerDialog | eTable240x320 | eTable320x240 | eTable240x240, IDI_ABOUT,
                  IDI_ABOUT_HR, kPortrait, kLandscape, nullptr, nullptr, kSquare);
    m_strName = GetProductName();
    m_strVersion = GetProductVersion();
    m_strLine3 = L"Build " + FormatProductVersion(FALSE);
    SetDlgItemText(IDC_ABOUT_NAME, m_strName);
    SetDlgItemText(IDC_ABOUT_VERSION, m_strVersion);
    SetDlgItemText(IDC_ABOUT_LINE3, m_strLine3);
    m_credits.Start();
    m_credits.EnableAnimation(TRUE);
    // TRUE leaves the initial focus to the dialog manager; FALSE is for a handler that has set the
    // focus itself.
    return TRUE;
}

// Takes the OK click before the base class routes the command. Both the id and the code must
// match, since other notifications of the same button come this way too; everything else is passed
// on.
BOOL CDlg_About::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (id == IDC_ABOUT_OK && code == BN_CLICKED) {
        EndDialog(IDOK);
        return TRUE;
    }
    return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CDlg_About::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // A minimized window has no useful client area to arrange controls in, so that size type is
    // skipped.
    if (type == SIZE_RESTORED || type == SIZE_MAXIMIZED) m_layout.Apply();
}

LRESULT CDlg_About::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        // The message ends here and does not reach the base class, so this call is all the
        // painting the dialog does for itself; the child controls get their own WM_PAINT.
        PaintDialogHeader(m_hWnd, m_layout.IsHiRes(), LoadResourceString(IDS_ABOUT_TITLE),
                          LoadResourceString(IDS_ABOUT_SUBTITLE), m_layout.GetHeaderIcon(), 2);
        return 0;
    case WM_DESTROY:
        // Releases the images while the window still exists, then breaks instead of returning, so
        // that the base class also handles WM_DESTROY.
        m_layout.ReleaseImages();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void ShowAboutBox(CWnd* parent)
{
    // The dialog can live on the stack because DoModal returns only after it has closed.
    CDlg_About about(parent);
    about.DoModal();
}
