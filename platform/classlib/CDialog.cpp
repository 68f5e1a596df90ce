// CDialog: creation from a template through a dialog procedure that hands the window to the object, the modal
// loop, the OK and Cancel commands and full-screen placement.
#include "platform/classlib/CDialog.h"

#include "platform/classlib/CWinApp.h"
#include "platform/classlib/CommonControls.h"
#include "platform/classlib/DataExchange.h"
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"

namespace {
// The dialog whose window is being created on this thread; its first message attaches the window to it.
thread_local CDialog* t_creating = nullptr;

constexpr DWORD kDesktopFrameStyles = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kDesktopFrameExStyles = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
} // namespace

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    CDialog* dialog = t_creating;
    if (!dialog || FromHandlePermanent(hwnd)) return FALSE;
    // From here on the dialog's messages reach the object first and the dialog manager as default processing.
    t_creating = nullptr;
    dialog->m_hWnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
    dialog->m_pfnSuper =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StdWndProc)));
    if (message == WM_INITDIALOG) return dialog->WindowProc(message, 0, 0);
    return FALSE;
}

BOOL CDialog::LoadTemplate(CDialogTemplate& dialogTemplate)
{
    if (dialogTemplate.Load(GetModuleHandleW(nullptr), m_nIDTemplate)) return TRUE;
    wchar_t text[80];
    wsprintfW(text, L"Dialog template %u is missing or damaged\n", m_nIDTemplate);
    OutputDebugStringW(text);
    return FALSE;
}

void CDialog::PrepareTemplate(CDialogTemplate& dialogTemplate)
{
    dialogTemplate.UseDeviceFont();
    DWORD style = dialogTemplate.GetStyle();
    if (!m_bFullScreen || (style & WS_CHILD)) return;
    dialogTemplate.SetStyle((style & ~kDesktopFrameStyles) | WS_POPUP);
    dialogTemplate.SetExStyle(dialogTemplate.GetExStyle() & ~kDesktopFrameExStyles);
}

BOOL CDialog::CreateFromTemplate(HWND owner)
{
    CDialogTemplate dialogTemplate;
    if (!LoadTemplate(dialogTemplate)) return FALSE;
    PrepareTemplate(dialogTemplate);
    for (const CString& className : dialogTemplate.GetItemClassNames()) AfxPrepareWindowClass(className);
    m_endRequested = false;
    m_nModalResult = -1;
    CDialog* outer = t_creating;
    t_creating = this;
    HWND hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.Get(), owner, DialogProc, 0);
    t_creating = outer;
    return hwnd != nullptr && m_hWnd == hwnd;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    if (templateId) m_nIDTemplate = templateId;
    if (parent) m_pParentWnd = parent;
    m_modal = false;
    return CreateFromTemplate(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
}

INT_PTR CDialog::DoModal()
{
    // Without a parent the owner is the window the user is working in: the main window's last active popup
    // (a dialog that opened this one), else this thread's active window.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    if (!owner && main && main->m_hWnd) owner = GetLastActivePopup(GetAncestor(main->m_hWnd, GA_ROOT));
    if (!owner) owner = GetActiveWindow();
    if (owner && (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD)) owner = GetAncestor(owner, GA_ROOT);
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    m_modal = true;
    if (disableOwner) ::EnableWindow(owner, FALSE);
    if (CreateFromTemplate(owner)) {
        if (!m_endRequested) {
            ShowWindow(SW_SHOW);
            RunModalLoop();
        }
        if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (disableOwner) ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    DestroyWindow();
    m_modal = false;
    return m_nModalResult;
}

void CDialog::RunModalLoop()
{
    const HWND hwnd = m_hWnd;
    while (!m_endRequested && IsWindow(hwnd)) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // A quit request ends the run and stays for the loop outside.
            PostQuitMessage((int)msg.wParam);
            if (!m_endRequested) m_nModalResult = IDCANCEL;
            break;
        }
        if (WalkPreTranslateTree(hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_endRequested = true;
    if (!m_hWnd) return;
    if (m_modal)
        PostMessage(WM_NULL);
    else
        ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    // The dialog manager turns closing into the Cancel command.
    Default();
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (!m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return FALSE;
    if (!::IsDialogMessageW(m_hWnd, msg)) return FALSE;
    // The key may have moved the focus: each dialog on its way up (a page, its sheet) scrolls it into view.
    HWND focus = ::GetFocus();
    for (HWND window = focus ? ::GetParent(focus) : nullptr; window; window = ::GetParent(window)) {
        if (auto* dialog = dynamic_cast<CDialog*>(FromHandlePermanent(window))) dialog->m_room.ShowControl(window, focus);
        if (window == m_hWnd) break;
    }
    return TRUE;
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (code == BN_CLICKED && id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CDialog::IsFullScreen() const
{
    return m_bFullScreen && m_hWnd && !(GetStyle() & WS_CHILD);
}

void CDialog::FitToWorkArea()
{
    if (!IsFullScreen()) return;
    if (CeDeviceScreenStarted()) {
        // Above the input panel while it is up, so that the panel covers none of the dialog's own buttons; the
        // device screen fits it again whenever the panel comes or goes.
        CeSetFullScreenFlags(m_hWnd, SHIDIF_SIZEDLG);
        CeFitFullScreenWindow(m_hWnd);
        return;
    }
    RECT area;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return;
    ::SetWindowPos(m_hWnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialog::ShowDeviceBars()
{
    if (!IsFullScreen() || !CeDeviceScreenStarted()) return;
    SHDoneButton(m_hWnd, SHDB_SHOW);
    SHMENUBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = m_hWnd;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&bar);
}

void CDialog::GotoDlgCtrl(HWND control)
{
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void CDialog::ReportDataError(const CString& text)
{
    CString caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : CString();
    MessageBoxW(m_hWnd, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    if (!exchange.HasFailed()) return TRUE;
    exchange.Undo();
    ReportDataError(exchange.GetFailMessage());
    if (HWND control = exchange.GetFailedControl()) GotoDlgCtrl(control);
    return FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        FitToWorkArea();
        ExecuteDlgInit(m_nIDTemplate);
        const BOOL result = OnInitDialog();
        if (m_hWnd) {
            m_room.AfterLayout(m_hWnd);
            if (!IsFullScreen()) m_room.KeepAbovePanel(m_hWnd);
        }
        return result;
    }
    case WM_SIZE: {
        if (wParam != SIZE_RESTORED && wParam != SIZE_MAXIMIZED) break;
        // The dialog's own layout (OnSize and the handlers before it) places the controls unscrolled.
        m_room.BeforeLayout(m_hWnd);
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (m_hWnd) m_room.AfterLayout(m_hWnd);
        return result;
    }
    case WM_VSCROLL:
        if (lParam) break;
        m_room.OnScroll(m_hWnd, LOWORD(wParam));
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETWORKAREA) FitToWorkArea();
        if (wParam == SPI_SETSIPINFO && !IsFullScreen()) m_room.KeepAbovePanel(m_hWnd);
        break;
    case WM_DISPLAYCHANGE:
        FitToWorkArea();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
