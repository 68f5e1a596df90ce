// CPropertySheet: an empty full-screen dialog holding the pages and a tab control along its bottom edge.
#include "platform/classlib/CPropertySheet.h"

namespace {
// Runs several dialog pages inside one sheet, showing one at a time above a strip of tabs.
// OnInitDialog makes the strip, and from then on the shown page changes through SetActivePage,
// whether a tab, a key or the start page asks. That method creates page windows on first use, lets
// a page refuse, and keeps m_active in step with the strip. RecalcLayout places strip and pages
// around PageArea, and DrawTabsAtPageDpi refits the strip to a page drawn at another dpi.
constexpr UINT kTabControlId = 0x3020;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), m_startPage((int)selectPage)
{
    m_caption.LoadString(captionId);
}

CPropertySheet::CPropertySheet(const wchar_t* caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), m_caption(caption), m_startPage((int)selectPage)
{
}

// Only the pointer is stored, so the page must stay alive as long as the sheet uses it.
void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page) return;
    page->m_sheet = this;
    m_pages.push_back(page);
    // Pages added before the strip exists get their tabs in OnInitDialog. The new page is already
    // stored, so its index is the count less one.
    if (m_tabs.m_hWnd) m_tabs.InsertItem(GetPageCount() - 1, page->GetTitle());
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[i] == page) return i;
    return -1;
}

BOOL CPropertySheet::LoadTemplate(CDialogTemplate& dialogTemplate)
{
    // No DS_CONTROL: the dialog manager would hand the sheet's Enter and Escape up to its owner when that is a
    // dialog (the calculator's main dialog), and the sheet would never close by them.
    dialogTemplate = CDialogTemplate::Empty(WS_POPUP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 139, 170, m_caption);
    return !dialogTemplate.IsEmpty();
}

INT_PTR CPropertySheet::DoModal()
{
    INT_PTR result = CDialog::DoModal();
    // A result of -1 is turned into 0, which is neither IDOK nor IDCANCEL.
    return result == -1 ? 0 : result;
}

BOOL CPropertySheet::Create(CWnd* parent)
{
    return CDialog::Create(0, parent);
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT none = {0, 0, 0, 0};
    // A tab stop: Tab reaches the strip, and Left and Right on it show the next page, as the stylus does.
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | TCS_BOTTOM, none, this, kTabControlId))
        return TRUE;
    m_tabs.SetFont(GetFont(), FALSE);
    m_tabsDpi = CeScreenDpi();
    for (int i = 0; i < GetPageCount(); ++i) m_tabs.InsertItem(i, m_pages[i]->GetTitle());
    // -1 matches no page, so the SetActivePage call below can't take the start page as already
    // shown.
    m_active = -1;
    ShowDeviceBars();
    RecalcLayout();
    // A start page that is out of range or refuses to open gives way to the first one.
    if (!SetActivePage(m_startPage)) SetActivePage(0);
    return TRUE;
}

// The client area less the tab row: a client 480 high with tabs 24 high gives a bottom of 480 - 24
// - 4 = 452. A client no taller than 28 gives an empty area.
RECT CPropertySheet::PageArea() const
{
    RECT client;
    GetClientRect(&client);
    RECT tab = {};
    if (m_tabs.m_hWnd && m_tabs.GetItemCount() > 0) m_tabs.GetItemRect(0, &tab);
    int tabHeight = tab.bottom - tab.top;
    if (tabHeight <= 0) {
        // No tab yet: one line of the dialog font and its margins.
        RECT line = {0, 0, 0, 12};
        MapDialogRect(m_hWnd, &line);
        tabHeight = line.bottom;
    }
    // The tab row keeps a margin under the tabs for the selected one's raised edge.
    client.bottom = client.bottom > tabHeight + 4 ? client.bottom - tabHeight - 4 : client.top;
    return client;
}

void CPropertySheet::RecalcLayout()
{
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    RECT area = PageArea();
    if (m_tabs.m_hWnd) {
        m_tabs.SetWindowPos(nullptr, client.left, area.bottom, client.right - client.left, client.bottom - area.bottom,
                            SWP_NOZORDER | SWP_NOACTIVATE);
        FitTabArrows();
    }
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->SetWindowPos(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPropertySheet::DrawTabsAtPageDpi(HWND page)
{
    const int dpi = CeWindowDpi(page);
    if (dpi == m_tabsDpi || !m_tabs.m_hWnd) return;
    // Stored before RecalcLayout runs, because FitTabArrows scales by it.
    m_tabsDpi = dpi;
    if (dpi == CeScreenDpi())
        m_tabs.SetFont(GetFont(), TRUE);
    else if (m_tabFont.CreateAtDpi(GetFont(), dpi))
        m_tabs.SetFont(m_tabFont, TRUE);
    RecalcLayout();
}

// Resizes the scroll arrows, an up-down child the tab control makes when its tabs don't fit.
// Nothing is done while the strip is at the screen's dpi or has no arrows.
void CPropertySheet::FitTabArrows()
{
    const int screenDpi = CeScreenDpi();
    HWND arrows = m_tabsDpi == screenDpi ? nullptr : ::FindWindowExW(m_tabs.m_hWnd, nullptr, UPDOWN_CLASSW, nullptr);
    if (!arrows) return;
    RECT r, client;
    ::GetWindowRect(arrows, &r);
    ::MapWindowPoints(nullptr, m_tabs.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    m_tabs.GetClientRect(&client);
    // Two arrows stand side by side: a scroll bar arrow 34 wide on a 192 dpi screen, with tabs at
    // 96, gives 2 * 17 = 34.
    const int cx = 2 * MulDiv(GetSystemMetrics(SM_CXHSCROLL), m_tabsDpi, screenDpi);
    const int cy = MulDiv(GetSystemMetrics(SM_CYHSCROLL), m_tabsDpi, screenDpi);
    ::SetWindowPos(arrows, nullptr, client.right - cx, r.top, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page || !m_hWnd) return FALSE;
    // Choosing the page already shown runs neither its checks nor its activation again.
    if (index == m_active) return TRUE;
    CPropertyPage* current = GetActivePage();
    // The current page is asked before the new one is created, so a refusal leaves the sheet as it
    // was.
    if (current && !current->OnKillActive()) return FALSE;
    if (!page->m_hWnd) {
        if (!page->Create(page->GetTemplateId(), this)) return FALSE;
        // RecalcLayout passes over pages without a window, so a new one is placed here.
        RECT area = PageArea();
        page->SetWindowPos(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        DrawTabsAtPageDpi(page->m_hWnd);
    }
    // Until this succeeds the old page stays visible and m_active still names it, so a refusal
    // needs nothing undone.
    if (!page->OnSetActive()) return FALSE;
    if (current) current->ShowWindow(SW_HIDE);
    m_active = index;
    // Setting the selection by message sends no TCN_SELCHANGE, so this doesn't lead back into
    // OnNotify.
    m_tabs.SetCurSel(index);
    page->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPropertySheet::OnPageKey(const MSG* msg)
{
    if (msg->message != WM_KEYDOWN || GetPageCount() < 2 || !(::GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
    int step = 0;
    if (msg->wParam == VK_TAB) step = (::GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
    if (msg->wParam == VK_NEXT) step = 1;
    if (msg->wParam == VK_PRIOR) step = -1;
    if (!step) return FALSE;
    const int count = GetPageCount();
    // Adding count keeps the remainder from going negative: with 3 pages, stepping back from page
    // 0 gives (0 - 1 + 3) % 3 = 2.
    if (SetActivePage((m_active + step + count) % count)) {
        CPropertyPage* page = GetActivePage();
        HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE);
        ::SetFocus(first ? first : m_tabs.m_hWnd);
    }
    // The key counts as used even when a page refused the change, so it isn't also handled as a
    // dialog key.
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    if (m_hWnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) && OnPageKey(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CPropertySheet::OnOK()
{
    CPropertyPage* current = GetActivePage();
    // Only the current page is checked, as the others passed OnKillActive when they were left. A
    // refusal keeps the sheet open.
    if (current && !current->OnKillActive()) return;
    EndDialog(IDOK);
}

void CPropertySheet::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // A size can arrive before the strip or the pages have windows; RecalcLayout skips those that
    // don't.
    RecalcLayout();
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The strip has already moved its selection when TCN_SELCHANGE arrives, so GetCurSel gives the
    // wanted page while m_active still holds the old one.
    if (header->hwndFrom != m_tabs.m_hWnd || header->code != TCN_SELCHANGE)
        return CDialog::OnNotify(wParam, lParam, result);
    // A page that refuses to be left keeps its tab selected.
    if (!SetActivePage(m_tabs.GetCurSel())) m_tabs.SetCurSel(m_active);
    *result = 0;
    return TRUE;
}
