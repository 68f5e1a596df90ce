// The progress windows' shared behaviour.
#include "explorer/core/ProgressDialogBase.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/DialogHeader.h"
#include "explorer/core/FontCache.h"
#include "explorer/core/MessagePump.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/StandardButton.h"
#include "explorer/resources/DialogIds.h"
#include "platform/classlib/CWinApp.h"
#include "platform/shell/AygShell.h"

#include <commctrl.h>

namespace {

// Drives a modeless progress window on the operation's own thread. After Show, the operation
// alternates its work with GoOn and FeedBar, and these dispatch the waiting messages so the window
// can repaint and take input. Cancel, Enter and Escape all end in OnCancelButton, which only
// raises m_bCancel; GoOn then reports it, and the window stays up meanwhile. ShowData works from
// the line ids that InitCommonControls records, so it redraws nothing until that has run.
constexpr DWORD kButtonFont = 136;  // bold, 8 points

HICON LoadHeaderIcon(UINT id)
{
    if (!id) return nullptr;
    // Loaded without LR_SHARED, so the caller owns the icon and must destroy it.
    HICON icon = (HICON)LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0);
    if (!icon) LogError(L"Progress window icon %d is missing", (int)id);
    return icon;
}

} // namespace

CDlg_ProgressBase::CDlg_ProgressBase(UINT templateId) : CDialog(templateId) {}

CDlg_ProgressBase::~CDlg_ProgressBase()
{
    // The window goes first because its painting uses the icons destroyed next.
    DestroyWindow();
    for (HICON icon : {m_hIcon, m_hHiResIcon})
        if (icon) DestroyIcon(icon);
}

void CDlg_ProgressBase::SetIcon(UINT iconId, UINT hiResIconId)
{
    // Both handles are assigned again below, to null for an id of 0 or a failed load, so no
    // destroyed icon is kept and SetIcon can be called repeatedly.
    for (HICON* icon : {&m_hIcon, &m_hHiResIcon})
        if (*icon) DestroyIcon(*icon);
    m_hIcon = LoadHeaderIcon(iconId);
    m_hHiResIcon = LoadHeaderIcon(hiResIconId);
}

BOOL CDlg_ProgressBase::LoadTemplate(CDialogTemplate& dialogTemplate)
{
    if (CDialog::LoadTemplate(dialogTemplate)) return TRUE;
    LogError(L"Progress window template %d is missing", (int)m_nIDTemplate);
    return FALSE;
}

BOOL CDlg_ProgressBase::Show()
{
    m_bFullScreen = FALSE;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    // The progress bar class has to be registered before Create, since a dialog whose template
    // names an unknown control class is not created.
    InitCommonControlsEx(&controls);
    if (!Create(m_nIDTemplate)) return FALSE;
    ShowWindow(SW_SHOW);
    // Paints at once, before the operation takes the thread for its own work.
    UpdateWindow();
    Pump();
    return TRUE;
}

void CDlg_ProgressBase::Pump()
{
    if (m_hWnd) PumpWaitingMessages(m_hWnd);
}

BOOL CDlg_ProgressBase::GoOn()
{
    // Pumping may run OnCancelButton, so the flag is tested again afterwards. Once it is set, GoOn
    // pumps no more and keeps answering FALSE.
    if (!m_bCancel) Pump();
    // The device closing the program stops the operation as Cancel does.
    if (!m_bCancel && AfxCloseWaiting()) m_bCancel = TRUE;
    return !m_bCancel;
}

// The lines have no background of their own: a changed line has the window painted again under it, and
// only there; an unchanged line is not drawn again.
void CDlg_ProgressBase::ShowData()
{
    if (!m_hWnd) return;
    CString before[kMaxLines];
    // The old texts must be read before UpdateData overwrites them; comparing the two finds the
    // lines that changed.
    for (int i = 0; i < m_nLines; ++i) before[i] = GetDlgItemText((int)m_lineIds[i]);
    UpdateData(FALSE);
    for (int i = 0; i < m_nLines; ++i) {
        HWND line = GetDlgItem((int)m_lineIds[i]);
        if (!line || GetWindowTextOf(line) == before[i]) continue;
        RECT r;
        ::GetWindowRect(line, &r);
        // GetWindowRect gives screen coordinates while RedrawWindow expects those of the window's
        // client area. The rectangle is converted as two points.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        // This only marks the area, children included; the drawing follows when WM_PAINT is
        // dispatched, for example by the next Pump.
        RedrawWindow(m_hWnd, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void CDlg_ProgressBase::SetTitle(const CString& title)
{
    m_strTitle = title;
    // WM_PAINT reads the title and subtitle afresh, so invalidating is enough; before the window
    // exists the text is just stored.
    if (m_hWnd) Invalidate(TRUE);
}

void CDlg_ProgressBase::SetSubtitle(const CString& subtitle)
{
    m_strSubtitle = subtitle;
    if (m_hWnd) Invalidate(TRUE);
}

BOOL CDlg_ProgressBase::FeedBar(CProgressBar& bar, ProgressFeed& feed, DWORD pos)
{
    // Position 0 restarts the timer even if the feed then turns that position away.
    if (pos == 0) bar.RestartTimer();
    int percent = 0;
    if (!AdvanceProgressFeed(feed, pos, GetTickCount(), percent)) return FALSE;
    // The feed has already remembered the position here, so without a bar window the update is
    // still counted as shown and TRUE is returned.
    if (bar.m_hWnd) {
        bar.SendMessage(PBM_SETPOS, (WPARAM)percent);
        bar.Invalidate(FALSE);
    }
    Pump();
    return TRUE;
}

void CDlg_ProgressBase::InitCommonControls(const UINT* lineIds, int lineCount, UINT fileLineId)
{
    if (m_btnCancel.Attach(IDC_PRG_CANCEL, this)) {
        InitStandardButton(&m_btnCancel, eButtonCancel, FALSE, IsHiResScreen());
        SetCachedFont(kButtonFont, m_btnCancel.m_hWnd);
    }
    BOOL hiRes = IsHiResScreen();
    for (int i = 0; i < lineCount; ++i) SetCachedFont(hiRes ? 6 : 7, GetDlgItem((int)lineIds[i]));
    SetCachedFont(hiRes ? 134 : 7, GetDlgItem((int)fileLineId));
    m_nLines = 0;
    // One slot stays free for the file line: with kMaxLines at 8, ten ids would leave the first
    // seven recorded and the file line as the eighth.
    for (int i = 0; i < lineCount && m_nLines < kMaxLines - 1; ++i) m_lineIds[m_nLines++] = lineIds[i];
    m_lineIds[m_nLines++] = fileLineId;
}

BOOL CDlg_ProgressBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bFullScreen = FALSE;
    return TRUE;
}

void CDlg_ProgressBase::OnCancelButton()
{
    m_bCancel = TRUE;
}

// Enter and Escape would end the window while the operation still feeds it: they ask to cancel instead.
void CDlg_ProgressBase::OnOK()
{
    OnCancelButton();
}

void CDlg_ProgressBase::OnCancel()
{
    OnCancelButton();
}

BOOL CDlg_ProgressBase::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (code == BN_CLICKED && id == IDC_PRG_CANCEL) {
        // Handled here and reported as such, so the click is not passed on to the base class.
        OnCancelButton();
        return TRUE;
    }
    return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CDlg_ProgressBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTINGCHANGE:
        // Only the input panel's coming and going moves the window (out of the panel's way).
        if (wParam != SPI_SETSIPINFO) return 0;
        break;
    case WM_CTLCOLORSTATIC:
        // The base class runs first and its answer is dropped. Transparent text and the hollow
        // brush then leave the painted header visible behind the line.
        CDialog::WindowProc(message, wParam, lParam);
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
    case WM_PAINT:
        PaintDialogHeader(m_hWnd, IsHiResScreen(), m_strTitle, m_strSubtitle, IsHiResScreen() ? m_hHiResIcon : m_hIcon,
                          eHeaderButtonRow);
        return 0;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
