// The wizard dialog: one template whose controls are shown, hidden and relabelled page by page.
#include "General.h"

#include "Message.h"
#include "resources/SetupIds.h"

namespace {

// The wizard object while its dialog is open.
CGeneral* g_wizard = nullptr;

constexpr COLORREF kHeaderMask = RGB(255, 0, 255);
constexpr int kPictureX = 10;
constexpr int kPictureY = 10;
constexpr RECT kTitleRect = {257, 20, 542, 54};

void Show(HWND dialog, int id, bool show)
{
    ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

// The page is painted whole before the handler returns: a Next taken right after (a quick second tap) opens
// its message box over this page, and a paint still pending would leave the box over a half-drawn page.
void Redraw(HWND dialog)
{
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

} // namespace

INT_PTR CGeneral::RunWizard()
{
    g_wizard = this;
    INT_PTR result = DialogBoxParamW(m_instance, MAKEINTRESOURCEW(IDD_WIZARD), m_parent, WizardDialogProc, 0);
    g_wizard = nullptr;
    return result;
}

INT_PTR CALLBACK CGeneral::WizardDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    CGeneral* wizard = g_wizard;
    if (!wizard || wizard->m_state < kProductPage0 || wizard->m_state > kFinish) return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        if (wizard->m_state == kWelcome) wizard->OnInitDialog(dialog);
        break;
    case WM_PAINT:
        wizard->OnPaint(dialog);
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) wizard->OnCommand(dialog, LOWORD(wParam));
        break;
    }
    return FALSE;
}

void CGeneral::OnInitDialog(HWND dialog)
{
    HDC dc = GetDC(dialog);
    m_header.Load(dc, m_instance, IDB_HEADER);
    for (int i = 0; i < kProducts; ++i) m_products[i].picture.Load(dc, m_instance, IDB_FERROVANE + i);
    ReleaseDC(dialog, dc);

    RECT desktop, window;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(dialog, &window);
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    MoveWindow(dialog, desktop.left + (desktop.right - desktop.left - width) / 2,
               desktop.top + (desktop.bottom - desktop.top - height) / 2, width, height, TRUE);
    SetDlgItemTextW(dialog, IDC_MAIN_TEXT, m_welcome);
    SetFocus(GetDlgItem(dialog, IDC_NEXT));
}

void CGeneral::OnPaint(HWND dialog)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    if (m_state <= kProductPage2) {
        const CProductPage& page = m_products[m_state];
        if (page.picture.Dc()) {
            BitBlt(dc, kPictureX, kPictureY, page.picture.Info().bmWidth, page.picture.Info().bmHeight,
                   page.picture.Dc(), 0, 0, SRCCOPY);
        }
        HGDIOBJ oldFont = SelectObject(dc, m_titleFont);
        int oldMode = SetBkMode(dc, TRANSPARENT);
        RECT title = kTitleRect;
        DrawTextW(dc, page.name, -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetBkMode(dc, oldMode);
        SelectObject(dc, oldFont);
    } else if (m_header.Dc()) {
        const BITMAP& header = m_header.Info();
        TransparentBlt(dc, kPictureX, kPictureY, header.bmWidth, header.bmHeight, m_header.Dc(), 0, 0,
                       header.bmWidth, header.bmHeight, kHeaderMask);
    }
    EndPaint(dialog, &paint);
}

void CGeneral::OnCommand(HWND dialog, UINT id)
{
    if (id == IDCANCEL) {
        // The finish page ends only by its Finish button: Esc and the close box come here and are ignored.
        if (m_state == kFinish) return;
        // Closed while a message of it is open: the message is closed too, and what was to follow it is not done.
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM owner) -> BOOL {
                if (GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner) && IsWindowVisible(window))
                    PostMessageW(window, WM_CLOSE, 0, 0);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(dialog));
        m_cancelled = true;
        EndDialog(dialog, IDCANCEL);
        return;
    }
    if (id == IDC_NEXT) {
        switch (m_state) {
        case kWelcome: ShowProductPage(dialog, 0); break;
        case kProductPage0:
        case kProductPage1: ShowProductPage(dialog, m_state + 1); break;
        case kProductPage2: ShowChoicePage(dialog); break;
        case kChoice: OnNextOnChoicePage(dialog); break;
        case kFinish: EndDialog(dialog, IDOK); break;
        }
    } else if (id == IDC_BACK) {
        switch (m_state) {
        case kProductPage0: ShowWelcomePage(dialog); break;
        case kProductPage1:
        case kProductPage2: ShowProductPage(dialog, m_state - 1); break;
        case kChoice: ShowProductPage(dialog, kProductPage2); break;
        }
    }
}

void CGeneral::ShowProductPage(HWND dialog, int product)
{
    m_state = product;
    Show(dialog, IDC_BACK, true);
    Show(dialog, IDC_MAIN_TEXT, false);
    Show(dialog, IDC_CHOICE_TEXT, false);
    SetDlgItemTextW(dialog, IDC_DESCRIPTION, m_products[product].description);
    Show(dialog, IDC_DESCRIPTION, true);
    ShowProductChoices(dialog, false);
    Redraw(dialog);
}

void CGeneral::ShowProductChoices(HWND dialog, bool show)
{
    for (int i = 0; i < kProducts; ++i) {
        HWND box = GetDlgItem(dialog, IDC_PRODUCT_FIRST + i);
        ShowWindow(box, show ? SW_SHOW : SW_HIDE);
        EnableWindow(box, show);
    }
}

void CGeneral::ShowWelcomePage(HWND dialog)
{
    Show(dialog, IDC_BACK, false);
    SetDlgItemTextW(dialog, IDC_MAIN_TEXT, m_welcome);
    Show(dialog, IDC_MAIN_TEXT, true);
    Show(dialog, IDC_DESCRIPTION, false);
    m_state = kWelcome;
    Redraw(dialog);
}

void CGeneral::ShowChoicePage(HWND dialog)
{
    SetDlgItemTextW(dialog, IDC_CHOICE_TEXT, m_choice);
    ShowProductChoices(dialog, true);
    Show(dialog, IDC_DESCRIPTION, false);
    Show(dialog, IDC_CHOICE_TEXT, true);
    m_state = kChoice;
    Redraw(dialog);
}

void CGeneral::OnNextOnChoicePage(HWND dialog)
{
    // The boxes as they stand now: after a failed hand-off the user may change them and try again.
    for (int i = 0; i < kProducts; ++i)
        m_install[i] = (SendDlgItemMessageW(dialog, IDC_PRODUCT_FIRST + i, BM_GETSTATE, 0, 0) & BST_CHECKED) != 0;
    g_message.ShowResourceMessage(dialog, IDS_UNINSTALL_PREVIOUS, MB_ICONWARNING);
    if (m_cancelled) return;
    // The finish page tells of success only once the application manager has really been started.
    HandOffResult result = LaunchAppManager();
    if (result.kind == HandOffResult::Started)
        ShowFinishPage(dialog);
    else
        ReportHandOffFailure(dialog, result);
}

void CGeneral::ShowFinishPage(HWND dialog)
{
    Show(dialog, IDC_BACK, false);
    Show(dialog, IDCANCEL, false);
    ShowProductChoices(dialog, false);
    SetDlgItemTextW(dialog, IDC_NEXT, m_finishCaption);
    SetDlgItemTextW(dialog, IDC_MAIN_TEXT, m_completion);
    Show(dialog, IDC_MAIN_TEXT, true);
    Show(dialog, IDC_CHOICE_TEXT, false);
    m_state = kFinish;
    Redraw(dialog);
}

void CGeneral::ReportHandOffFailure(HWND dialog, const HandOffResult& result)
{
    if (result.kind == HandOffResult::MissingFile)
        g_message.ShowFormattedMessage(dialog, IDS_INI_MISSING, MB_ICONERROR, {result.file, m_folder});
    else
        g_message.ShowResourceMessage(dialog, IDS_INSTALL_FAILED, MB_ICONERROR);
}
