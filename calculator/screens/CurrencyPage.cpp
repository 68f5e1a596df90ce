// The Currency page: the rate list, Auto Update, and Update Now through the converters' rates update, so a
// failed or cut-off download keeps the rates file, and the connection manager's notices are no failures.
#include "CurrencyPage.h"

#include "ConverterResources.h"
#include "ConverterScreens.h"
#include "CurrencyScreen.h"
#include "OptionsResources.h"
#include "ScreenState.h"
#include "Settings.h"
#include "SysUtil.h"

#include <commctrl.h>

// Lists the currency rates and runs a rates update on request. OnUpdateNow disables its button and
// starts update_, whose progress comes back to this window as kProgressMessage and moves the bar
// through OnProgress. Each end, good or bad, goes through EndStatus, which starts a timer; only
// OnTimer enables the button again, restores the status line and closes the update. A new way to
// end must therefore also call EndStatus, or the button stays disabled.
CurrencyPage::CurrencyPage()
    : OptionsPage(IDD_OPTIONS_CURRENCY, IDS_TAB_CURRENCY), update_(Currencies(), *Screens().settings), received_(0)
{
}

// Covers a page that is closed before the status timer has done it.
CurrencyPage::~CurrencyPage() { update_.Close(); }

int CurrencyPage::ProgressPosition(long long received)
{
    // One step for each 1379 bytes: 68950 bytes give 50 and 137900 give 100. Larger results are
    // held at 100, so a longer file leaves the bar full while it still loads.
    const long long position = received / 1379;
    return position < 0 || position > 100 ? 100 : int(position);
}

BOOL CurrencyPage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    static const ControlText kTexts[] = {{IDC_CURRENCY_AUTO, 540}, {IDC_CURRENCY_UPDATE_NOW, 541}};
    SetTexts(kTexts, sizeof kTexts / sizeof kTexts[0]);
    Check(IDC_CURRENCY_AUTO, Screens().settings->autoDownload != 0);
    ShowLastUpdate();
    HWND list = GetDlgItem(IDC_CURRENCY_RATES);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    const struct {
        unsigned string;
        int width;
    } kColumns[] = {{IDS_RATE_SYMBOL, 60}, {IDS_RATE_VALUE, 150}};
    // The rate column ends at the list's inside edge, so no sideways scroll bar shows.
    RECT inside;
    ::GetClientRect(list, &inside);
    // Space for a vertical scroll bar is set aside even when the list is short.
    const int room = inside.right - GetSystemMetrics(SM_CXVSCROLL) - S(kColumns[0].width);
    for (int i = 0; i < 2; ++i) {
        const std::wstring title = LocalText(kColumns[i].string).substr(0, 40);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(title.c_str());
        // With an inside width of 220, a scroll bar of 13 and no scaling, room is 220 - 13 - 60 =
        // 147, so the rate column gets 147 instead of 150. On a wider list it keeps its 150.
        column.cx = i == 1 && room < S(kColumns[1].width) ? room : S(kColumns[i].width);
        ListView_InsertColumn(list, i, &column);
    }
    SendDlgItemMessage(IDC_CURRENCY_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendDlgItemMessage(IDC_CURRENCY_PROGRESS, PBM_SETPOS, 0);
    FillRateList();
    return TRUE;
}

void CurrencyPage::FillRateList()
{
    HWND list = GetDlgItem(IDC_CURRENCY_RATES);
    // The list is filled again after a download, so the old rows must go first.
    ListView_DeleteAllItems(list);
    CurrencyConverter& converter = Currencies();
    for (int i = 0; i < converter.GetListCount(); ++i) {
        wchar_t code[CurrencyConverter::kTextSize + 1] = {}, name[CurrencyConverter::kTextSize + 1] = {},
                symbol[CurrencyConverter::kTextSize + 1] = {}, rate[CurrencyConverter::kTextSize + 1] = {};
        converter.GetEntry(i, code, name, symbol);
        converter.GetRateText(i, rate);
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = code;
        // The row has to exist before its second column can be set. The code is the item's own
        // text, the rate is subitem 1.
        ListView_InsertItem(list, &item);
        ListView_SetItemText(list, i, 1, rate);
    }
}

void CurrencyPage::ShowLastUpdate()
{
    const SYSTEMTIME& when = Screens().settings->downloadDate;
    wchar_t date[21] = {};
    // A year of 0 means no date is stored; the text then shows nothing in place of its %s.
    if (when.wYear) GetSysUtil()->FormatShortDate(date, 21, when.wDay, when.wMonth, when.wYear);
    std::wstring text = LocalText(357);
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, date);
    SetDlgItemText(IDC_CURRENCY_STATUS, text.c_str());
}

BOOL CurrencyPage::OnControl(int id, int)
{
    switch (id) {
    case IDC_CURRENCY_AUTO:
        // Flips the stored setting without reading the box, so the two agree only because
        // OnInitDialog set the box from the setting.
        Screens().settings->autoDownload = Screens().settings->autoDownload ? 0 : 1;
        return TRUE;
    case IDC_CURRENCY_UPDATE_NOW:
        OnUpdateNow();
        return TRUE;
    default:
        return FALSE;
    }
}

void CurrencyPage::OnUpdateNow()
{
    ::EnableWindow(GetDlgItem(IDC_CURRENCY_UPDATE_NOW), FALSE);
    SetDlgItemText(IDC_CURRENCY_STATUS, LocalText(IDS_CURRENCY_DOWNLOADING).c_str());
    received_ = 0;
    // The currency screen's own download writes the same file: a second transfer waits for it to end.
    CurrencyScreen* screen = TheCurrencyScreen();
    const bool screenBusy = screen && screen->GetStatus() == CurrencyScreen::kDownloading;
    // While the currency screen is downloading, the short circuit keeps Start from being called.
    // Both cases show the same message and let the timer enable the button again.
    if (screenBusy || !update_.Start(m_hWnd, kProgressMessage)) EndStatus(IDS_CURRENCY_NO_CONNECTION);
}

void CurrencyPage::EndStatus(unsigned string)
{
    // 0 keeps the text that is showing, as after a successful update.
    if (string) SetDlgItemText(IDC_CURRENCY_STATUS, LocalText(string).c_str());
    SetTimer(kStatusTimer, kStatusMs);
}

void CurrencyPage::OnProgress(WPARAM code, LPARAM bytes)
{
    // Called for every code, before the switch, because the state it returns decides whether
    // kHttpComplete was a success.
    const CurrencyUpdate::State state = update_.OnProgress(code, bytes);
    switch (code) {
    case kHttpStarted:
        // Sets the count, where the later codes add to it. A start with 0 bytes gives 10; a block
        // of 2758 makes it 2768, which is position 2.
        received_ = 10 + bytes;
        break;
    case kHttpRequestSent:
    case kHttpBlockWritten:
        received_ += bytes;
        break;
    case kHttpProxyConnected:
    case kHttpProxyDisconnected:
        return;  // the connection manager's notices: the transfer goes on
    case kHttpComplete:
        // The end of the transfer alone is not enough: without the succeeded state, the list and
        // the start-up download mark stay as they are.
        if (state != CurrencyUpdate::kSucceeded) {
            EndStatus(IDS_CURRENCY_NO_CONNECTION);
            return;
        }
        MarkDownloadRan();
        FillRateList();
        SendDlgItemMessage(IDC_CURRENCY_PROGRESS, PBM_SETPOS, 100);
        EndStatus(0);
        return;
    // A code not named above ends the update as a failure, so a new harmless notice needs its own
    // case.
    default:
        EndStatus(IDS_CURRENCY_NO_CONNECTION);
        return;
    }
    SendDlgItemMessage(IDC_CURRENCY_PROGRESS, PBM_SETPOS, WPARAM(ProgressPosition(received_)));
}

void CurrencyPage::OnTimer(UINT_PTR id)
{
    ::EnableWindow(GetDlgItem(IDC_CURRENCY_UPDATE_NOW), TRUE);
    if (id == kStatusTimer) {
        // Windows timers repeat, so it is stopped at its first tick.
        KillTimer(kStatusTimer);
        ShowLastUpdate();
        SendDlgItemMessage(IDC_CURRENCY_PROGRESS, PBM_SETPOS, 0);
        // Closed in the same handler that enables the button, so no new click can be handled in
        // between.
        update_.Close();
    }
}

void CurrencyPage::OnSize(UINT type, int cx, int cy)
{
    OptionsPage::OnSize(type, cx, cy);
    // The list takes up the height the page gains or loses.
    StretchToBottom(IDC_CURRENCY_RATES, cy);
}

LRESULT CurrencyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This is the message OnUpdateNow gave to Start along with the page's window.
    if (message == kProgressMessage) {
        OnProgress(wParam, lParam);
        return 0;
    }
    return OptionsPage::WindowProc(message, wParam, lParam);
}
