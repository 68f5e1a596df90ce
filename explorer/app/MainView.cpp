// The main view's windows, layout, splitters and active pane.
#include "explorer/app/MainView.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/RegChangeList.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/resources/MainWindowIds.h"
#include "platform/shell/DeviceScreen.h"

#include <windowsx.h>

namespace {

// Places the two bars and up to four panes, and keeps pane addresses, the active pane and the
// navigation buttons in step. A layout mode becomes a plan that assigns panes to quadrants;
// RecalcLayout places the bars, gives the remaining area to the splitters, and LayoutPanes then
// moves the shown panes into their quadrants. Tree and list events record an address and, when
// linking is on, drive the partner pane. The layout mode, splitter percentages and active pane are
// kept in the profile, which the layout code reads back.
CMainView* g_pMainView = nullptr;

constexpr DWORD kHeaderBarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | TBSTYLE_FLAT;
constexpr DWORD kPaneBaseStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
constexpr DWORD kListStyle = 0x5080130A;  // child, visible, border, owner data, label edit, auto arrange,
                                          // show selection always, small icons
constexpr DWORD kListMultiSelectBits = LVS_SINGLESEL;
// Widens the grab area on both sides of a splitter: a bar 4 pixels thick answers over 8.
constexpr int kSplitterHitSlop = 2;
constexpr int kHeaderImages = 6;
constexpr COLORREF kViewBackground = 0xC0C0C0;

ProfileSettings& Profile()
{
    return GetProfileSettings();
}

DWORD TreeStyle()
{
    DWORD style = kPaneBaseStyle | TVS_SHOWSELALWAYS | TVS_EDITLABELS;
    if (Profile().m_bTreeSingleExpand) style |= TVS_SINGLEEXPAND;
    if (Profile().m_bTreeHasButtons) style |= TVS_HASBUTTONS;
    if (Profile().m_bTreeHasLines) style |= TVS_HASLINES;
    if (Profile().m_bTreeShowLinesAtRoot) style |= TVS_LINESATROOT;
    return style;
}

bool Hit(const RECT& r, int x, int y)
{
    POINT p = {x, y};
    return PtInRect(&r, p) != FALSE;
}

} // namespace

CMainView* GetMainView()
{
    return g_pMainView;
}

CMainView::CMainView(std::unique_ptr<CViewPanes> panes) : m_panes(std::move(panes))
{
    g_pMainView = this;
}

CMainView::~CMainView()
{
    // The window goes while the bars and panes are still alive, because messages sent during
    // destruction still reach this class. Left to the base class destructor, they would come after
    // the members were gone. The icon provider is released after the panes.
    if (m_hWnd) DestroyWindow();
    m_panes.reset();
    DestroyIconProvider();
    // A view constructed later has already replaced the pointer, and that one must stay.
    if (g_pMainView == this) g_pMainView = nullptr;
}

BOOL CMainView::Create(CWnd* parent, UINT id, const RECT& rect)
{
    const wchar_t* cls = RegisterWindowClass(L"FvMainView", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr,
                                             (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    // WS_CLIPCHILDREN keeps the view's own erasing and splitter painting from drawing over the
    // panes and bars.
    return CreateEx(0, cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, id);
}

int CMainView::OnCreate(CREATESTRUCTW* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Returning -1 from here makes the window creation itself fail, so the caller of Create sees
    // the error.
    if (!CreateHeaderBar()) return -1;
    RECT client = {};
    GetClientRect(&client);
    RECT address = {0, 0, client.right, CAddressBar::BarHeight() + 1};
    if (Profile().m_bShowHeaderBar) OffsetRect(&address, 0, m_headerBar.GetBarHeight());
    if (!m_addressBar.Create(this, kAddressBarId, address, Profile().m_bShowAddressBar)) return -1;
    m_splitters.thickness = ScaleForDpi(4);
    m_splitters.margin = ScaleForDpi(1);
    m_splitters.lowerRoom = ScaleForDpi(110);  // a list's header, four rows and a scroll bar
    // The pane rectangles below are read from m_splitters, so its area and splitter positions have
    // to be worked out before the panes are made, and the thickness, margin and room set before
    // that.
    RecalcLayout();
    // Each pane is made where the layout shows it, hidden until then; a pane the layout does not show over the
    // whole pane area, where its first items need no scroll bar.
    RECT rects[4] = {m_splitters.area, m_splitters.area, m_splitters.area, m_splitters.area};
    LayoutPlan plan = {};
    // The plan is indexed by quadrant and holds pane numbers, 0 for none, while rects is indexed
    // by pane. Subtracting ePaneTreeA converts between them: list A, pane 3, lands in rects[2].
    if (GetLayoutPlan(GetLayoutMode(), plan))
        for (int q = 0; q < 4; ++q)
            if (plan.quadrant[q] && plan.shown[q])
                rects[plan.quadrant[q] - ePaneTreeA] = QuadrantRect(q, plan.shown, m_splitters);
    m_panes->Create(this, {TreeStyle(), kListStyle}, rects);
    for (int pane = ePaneListA; pane <= ePaneListB; ++pane) {
        HWND list = m_panes->Window(pane);
        if (list) ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    }
    m_bDragHorizontal = m_bDragVertical = FALSE;
    for (int pane = ePaneTreeA; pane <= ePaneListB; ++pane) {
        if (CShellListener* listener = m_panes->ShellListener(pane))
            if (GetShellProcessor()) GetShellProcessor()->AddListener(listener);
        if (CRegChangeListener* listener = m_panes->RegChangeListener(pane))
            if (GetRegChangeList()) GetRegChangeList()->Add(listener);
    }
    return 0;
}

// The header bar with its strips and buttons, at the view's top, before anything of it is shown.
BOOL CMainView::CreateHeaderBar()
{
    RECT client = {};
    GetClientRect(&client);
    const DWORD visible = Profile().m_bShowHeaderBar ? WS_VISIBLE : 0;
    if (!m_headerBar.Create(kHeaderBarStyle | visible, client, this, kHeaderBarId)) return FALSE;
    m_headerBar.SetNotifyParent(m_hWnd);
    BOOL hiRes = IsHiResScreen();
    m_headerBar.AddBitmapStrip(kHeaderImages, hiRes ? IDB_HEADER_HR : IDB_HEADER, FALSE);
    m_headerBar.AddBitmapStrip(kHeaderImages, hiRes ? IDB_HEADER_OFF_HR : IDB_HEADER_OFF, TRUE);
    const struct {
        int image;
        UINT command;
    } left[] = {{2, ID_HEADER_BACK}, {4, ID_HEADER_FORWARD}, {5, ID_HEADER_UP}, {3, ID_HEADER_REFRESH},
                {0, ID_HEADER_MENU}};
    for (const auto& b : left) m_headerBar.AddLeftButton(b.image, -1, b.command, BTNS_AUTOSIZE, 0);
    // The image button has no menu of its own to open: shown greyed. Back, forward and up start greyed, as
    // no pane has been anywhere yet.
    for (UINT greyed : {ID_HEADER_MENU, ID_HEADER_BACK, ID_HEADER_FORWARD, ID_HEADER_UP})
        m_headerBar.EnableButton(greyed, FALSE);
    m_headerBar.AddRightButton(1, m_headerBar.AddString(IDS_NAVIGATE), ID_HEADER_NAVIGATE,
                               BTNS_AUTOSIZE | BTNS_DROPDOWN, 0);
    m_headerBar.AutoSize();
    m_headerBar.LayoutButtons();
    return TRUE;
}

// Gives the owner to the panes that exist now. Until a pane has an owner, IsPaneActive counts it
// as active.
void CMainView::SetPanelOwner(CPanelOwner* owner)
{
    m_pOwner = owner;
    for (int pane = ePaneTreeA; pane <= ePaneListB; ++pane)
        if (CPanel* p = m_panes->Pane(pane)) p->m_pOwner = owner;
}

void CMainView::ClosePanes()
{
    for (int pane = ePaneTreeA; pane <= ePaneListB; ++pane)
        if (CPanel* p = m_panes->Pane(pane)) p->Close();
}

int CMainView::GetLayoutMode() const
{
    return static_cast<int>(Profile().m_dwLayout);
}

// Assignment comes first because LayoutPanes reads the quadrant pointers and shown flags that
// AssignLayout fills in.
void CMainView::SetLayoutMode(int mode)
{
    AssignLayout(mode);
    LayoutPanes(TRUE);
    UpdateNavButtons();
}

void CMainView::AssignLayout(int mode)
{
    Profile().m_dwLayout = static_cast<DWORD>(mode);
    LayoutPlan plan = {};
    if (!GetLayoutPlan(mode, plan)) return;
    // All four quadrants are assigned before LayoutPanes shows anything. AssignQuadrant hides the
    // former pane of its quadrant, so showing panes during this loop could let a later step hide
    // one that had just moved: a pane going from quadrant 2 to quadrant 0 would be hidden again
    // when q reaches 2.
    for (int q = 0; q < 4; ++q) AssignQuadrant(plan.quadrant[q], q);
    for (int q = 0; q < 4; ++q) {
        m_bQuadrantShown[q] = plan.shown[q];
        if (plan.shown[q] && m_pQuadrant[q]) m_pQuadrant[q]->SetFontPending(TRUE);
    }
    // A plan whose active pane is 0 leaves the current active pane as it is.
    if (plan.activePane) SetActivePanel(plan.activePane);
}

// Pane 0 empties the quadrant. The new pane is neither moved nor shown here; that waits for
// LayoutPanes.
void CMainView::AssignQuadrant(int pane, int quadrant)
{
    if (m_pQuadrant[quadrant]) m_pQuadrant[quadrant]->Show(FALSE);
    m_pQuadrant[quadrant] = pane ? m_panes->Pane(pane) : nullptr;
}

void CMainView::CycleGroup(int group)
{
    SetLayoutMode(CycleLayoutGroup(group, GetLayoutMode(), m_nCycleIndex[group]));
}

void CMainView::RecalcLayout()
{
    RECT client = {};
    GetClientRect(&client);
    RECT area = client;
    area.bottom += 1;
    if (Profile().m_bShowHeaderBar && m_headerBar.m_hWnd) {
        RECT bar = {};
        m_headerBar.GetWindowRect(&bar);
        int h = bar.bottom - bar.top;
        ::MoveWindow(m_headerBar.m_hWnd, area.left, area.top, client.right - client.left, h, TRUE);
        area.top += h;
    }
    if (Profile().m_bShowAddressBar && m_addressBar.m_hWnd) {
        int h = m_addressBar.GetBarHeight();
        ::MoveWindow(m_addressBar.m_hWnd, area.left, area.top, client.right - client.left, h + 1, TRUE);
        // The address bar's window is one pixel taller than h and the panes start one pixel
        // higher, so they overlap by two. With a header of 24 and an address bar of 20, the
        // address bar covers 24 to 45 and the pane area begins at 43.
        area.top += h - 1;
    }
    m_splitters.area = area;
    // The positions come from percentages, not pixels, so the panes keep their share of the area
    // when the view changes size.
    PlaceSplitters(m_splitters, static_cast<int>(Profile().m_dwSplitterPercentX),
                   static_cast<int>(Profile().m_dwSplitterPercentY));
    LayoutPanes(FALSE);
}

// A pane in a quadrant that is not shown is hidden but stays assigned, so it can return without a
// new assignment. Empty quadrants are skipped.
void CMainView::LayoutPanes(BOOL redraw)
{
    for (int q = 0; q < 4; ++q) {
        CPanel* pane = m_pQuadrant[q];
        if (!pane) continue;
        if (m_bQuadrantShown[q]) {
            pane->MoveWindow(QuadrantRect(q, m_bQuadrantShown, m_splitters), redraw);
            pane->Show(TRUE);
        } else {
            pane->Show(FALSE);
        }
    }
    // A full repaint erases the strips that moved panes and splitters leave behind.
    if (redraw) Invalidate(TRUE);
}

// Reads the profile switch and does not set it, so the caller must change m_bShowHeaderBar first.
// The layout is then redone, as the bar's height is given to or taken from the panes.
void CMainView::ShowHeaderBar()
{
    m_headerBar.ShowWindow(Profile().m_bShowHeaderBar ? SW_SHOW : SW_HIDE);
    RecalcLayout();
}

void CMainView::ShowAddressBar()
{
    m_addressBar.Show(Profile().m_bShowAddressBar);
    RecalcLayout();
}

void CMainView::ApplyFonts()
{
    for (int pane = ePaneTreeA; pane <= ePaneListB; ++pane) {
        CPanel* p = m_panes->Pane(pane);
        if (!p) continue;
        p->ApplyFont();
        if (HWND window = m_panes->Window(pane)) ::InvalidateRect(window, nullptr, TRUE);
    }
    m_addressBar.ApplyFonts();
    m_headerBar.ApplyFont();
}

void CMainView::SetActivePanel(int pane)
{
    // A repeated call for the same pane refreshes nothing. A new address or a changed history for
    // the active pane has to come through SetPaneAddress or UpdateNavButtons.
    if (pane == m_nActivePane) return;
    m_nActivePane = pane;
    for (int p = ePaneTreeA; p <= ePaneListB; ++p) m_panes->SetActiveLook(p, p == pane);
    Profile().m_dwActivePane = static_cast<DWORD>(pane);
    // The number is stored unchecked above, so the range test guards the array index; 0 leaves the
    // address bar unchanged.
    if (pane >= ePaneTreeA && pane <= ePaneListB) m_addressBar.SetAddress(m_paneAddress[pane - ePaneTreeA]);
    UpdateNavButtons();
}

void CMainView::SetPaneAddress(int pane, const CString& address)
{
    if (pane < ePaneTreeA || pane > ePaneListB) return;
    m_paneAddress[pane - ePaneTreeA] = address;
    // The bar shows the active pane's place; the others' are shown when they become active.
    if (pane == m_nActivePane) m_addressBar.SetAddress(address);
}

BOOL CMainView::MoveFocusByTab(BOOL back)
{
    // The stops are gathered afresh on each call, so hidden panes drop out by themselves. Five is
    // the limit: the address combo and four panes.
    HWND order[5] = {};
    int count = 0;
    if (::IsWindowVisible(m_addressBar.m_hWnd) && m_addressBar.GetComboWindow())
        order[count++] = m_addressBar.GetComboWindow();
    for (int q = 0; q < 4; ++q) {
        if (!m_bQuadrantShown[q] || !m_pQuadrant[q]) continue;
        HWND pane = m_panes->Window(m_pQuadrant[q]->m_nPaneId);
        if (pane && ::IsWindowVisible(pane)) order[count++] = pane;
    }
    if (!count) return FALSE;
    HWND focus = ::GetFocus();
    int at = -1;
    // The focus may sit in a child, such as a combo's edit field or a label being edited; that
    // counts as being at the parent's stop.
    for (int i = 0; i < count && at < 0; ++i)
        if (focus == order[i] || ::IsChild(order[i], focus)) at = i;
    // Adding count - 1 steps back without a negative remainder. With three stops, Tab from 2 gives
    // (2 + 1) % 3 = 0 and Shift+Tab from 0 gives (0 + 2) % 3 = 2. When the focus is at none of
    // them, the first stop is taken, or the last when going back.
    const int next = at < 0 ? (back ? count - 1 : 0) : (at + (back ? count - 1 : 1)) % count;
    ::SetFocus(order[next]);
    return TRUE;
}

// Asks the pane's owner, not m_nActivePane. Panes without an owner all count as active, so callers
// must allow for several at once.
BOOL CMainView::IsPaneActive(CPanel* pane) const
{
    if (!pane) return FALSE;
    if (!pane->m_pOwner) return TRUE;
    return pane->m_pOwner->GetActivePanel() == pane->m_nPaneId;
}

CPanel* CMainView::FirstActivePane() const
{
    for (int p = ePaneTreeA; p <= ePaneListB; ++p) {
        CPanel* pane = m_panes->Pane(p);
        if (IsPaneActive(pane)) return pane;
    }
    return nullptr;
}

// Takes the first active pane among tree A, tree B and list A, but list B overrides them when it
// is active too. This differs from FirstActivePane only when several panes count as active.
void CMainView::UpdateNavButtons()
{
    CPanel* active = nullptr;
    for (int p = ePaneTreeA; p <= ePaneListA && !active; ++p)
        if (IsPaneActive(m_panes->Pane(p))) active = m_panes->Pane(p);
    if (IsPaneActive(m_panes->Pane(ePaneListB))) active = m_panes->Pane(ePaneListB);
    // The active pane can be set before the header bar has a window, and then there are no buttons
    // to update.
    if (!m_headerBar.m_hWnd) return;
    m_headerBar.EnableButton(ID_HEADER_UP, active && active->CanGoUp());
    m_headerBar.EnableButton(ID_HEADER_BACK, active && active->CanGoBack());
    m_headerBar.EnableButton(ID_HEADER_FORWARD, active && active->CanGoForward());
}

void CMainView::NavigateTo(const wchar_t* path, BOOL activeOnly)
{
    for (int p = ePaneTreeA; p <= ePaneListB; ++p) {
        CPanel* pane = m_panes->Pane(p);
        if (pane && (!activeOnly || IsPaneActive(pane))) pane->OpenFolder(path);
    }
}

void CMainView::SetListViewMode(int list, int style)
{
    m_panes->SetViewStyle(list, style);
}

void CMainView::ShowListHeader(int list, BOOL show)
{
    m_panes->ShowHeader(list, show);
}

void CMainView::ApplyListMultiSelect(int list)
{
    HWND window = m_panes->Window(list);
    if (!window) return;
    // Any number other than list A's reads list B's switch, so pass only the two list numbers.
    BOOL multi = list == ePaneListA ? Profile().m_bListMultiSelectA : Profile().m_bListMultiSelectB;
    // "Multi selection" on means the list lets more than one row be selected: no single-selection style.
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    style = multi ? (style & ~kListMultiSelectBits) : (style | kListMultiSelectBits);
    SetWindowLongPtrW(window, GWL_STYLE, style);
}

void CMainView::OnTreeSelectionChanged(int tree, TREEITEMDATA* item)
{
    int list = tree == ePaneTreeA ? ePaneListA : ePaneListB;
    // Written at every selection, so one made after the restore clears the mark again. Index 0 is
    // tree A, 1 is tree B.
    m_bListingDeferred[tree - ePaneTreeA] = m_bRestorePending;
    const BOOL listFollows = Profile().m_bLinkTreeToList && !m_bRestorePending;
    CString address;
    if (item && item->kind == eItemFolder && item->data) {
        // The kind must be tested before the cast, as it tells which record data points to. A
        // folder gives its own path, a file the folder that holds it, and anything else leaves the
        // address empty.
        address = static_cast<TREEFOLDERINFO*>(item->data)->path;
        RemoveTrailingBackslash(address);
    } else if (item && item->kind == eItemFile && item->data) {
        const TREEFILEINFO* file = static_cast<TREEFILEINFO*>(item->data);
        address = file->folder;
    }
    // Before the list follows: a list that finds the folder gone tells of the place it shows instead.
    SetPaneAddress(tree, address);
    if (listFollows) {
        SetPaneAddress(list, address);
        m_panes->ShowTreeNode(list, item);
    }
}

void CMainView::OnListLocationChanged(int list, NAVRECORD* location)
{
    int tree = list == ePaneListA ? ePaneTreeA : ePaneTreeB;
    // The two link settings are independent: a tree can lead its list without the list leading the
    // tree.
    if (Profile().m_bLinkListToTree) m_panes->ShowLocation(tree, location);
    // A null location, or one that is neither folder nor file, gives the list an empty address.
    BOOL hasPath = location && (location->kind == eItemFolder || location->kind == eItemFile);
    SetPaneAddress(list, hasPath ? location->path : CString());
}

void CMainView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    const RECT menuBar = CeScreenBands().menuBar;
    // The limit affects the logged height only. On a screen 320 wide with a menu bar 26 high it is
    // 294, so a height of 300 is logged as 294 while the layout uses the real client size.
    int limit = GetScreenWidth() - (menuBar.bottom - menuBar.top);
    LogNotice(L"Screen size: %d %d", cx, cy < limit ? cy : limit);
    if (type == SIZE_RESTORED || type == SIZE_MAXIMIZED) {
        RecalcLayout();
        // Comes after RecalcLayout, which has just given the header bar its new width.
        m_headerBar.LayoutButtons();
    }
}

void CMainView::OnLButtonDown(int x, int y)
{
    RECT horizontal = m_splitters.horizontal;
    InflateRect(&horizontal, 0, kSplitterHitSlop);
    RECT vertical = m_splitters.vertical;
    InflateRect(&vertical, kSplitterHitSlop, 0);
    m_bDragHorizontal = Hit(horizontal, x, y);
    m_bDragVertical = Hit(vertical, x, y);
    // Both flags can be set where the splitters cross, and one drag then moves both. The capture
    // keeps mouse moves coming here when the pointer passes over a pane or leaves the view.
    if (m_bDragHorizontal || m_bDragVertical) SetCapture(m_hWnd);
}

void CMainView::OnMouseMove(int x, int y)
{
    BOOL moved = FALSE;
    if (m_bDragHorizontal) {
        m_splitters.horizontal.top = y;
        m_splitters.horizontal.bottom = y + m_splitters.thickness;
        moved = TRUE;
    }
    if (m_bDragVertical) {
        m_splitters.vertical.left = x;
        m_splitters.vertical.right = x + m_splitters.thickness;
        moved = TRUE;
    }
    if (!moved) return;
    // Clamping comes before the percentages are taken, so a drag past the edge stores the limited
    // position and not the pointer's.
    ClampSplitters(m_splitters);
    int px = static_cast<int>(Profile().m_dwSplitterPercentX), py = static_cast<int>(Profile().m_dwSplitterPercentY);
    SplitterPercents(m_splitters, px, py);
    Profile().m_dwSplitterPercentX = static_cast<DWORD>(px);
    Profile().m_dwSplitterPercentY = static_cast<DWORD>(py);
    // LayoutPanes uses the dragged rectangles directly. RecalcLayout would place the splitters
    // again from whole percentages, and they would jump in steps under the pointer.
    LayoutPanes(TRUE);
}

void CMainView::OnLButtonUp()
{
    m_bDragHorizontal = m_bDragVertical = FALSE;
    if (GetCapture() == m_hWnd) ReleaseCapture();
    // The moves have already updated the profile values; saving is left to the button's release so
    // that it does not run on every mouse move.
    SaveSplitterPosition();
}

void CMainView::PaintSplitters(HDC dc)
{
    int mode = GetLayoutMode();
    if (mode == 6 || mode == 7) return;
    FillRect(dc, &m_splitters.vertical, GetSysColorBrush(COLOR_BTNFACE));
    FillRect(dc, &m_splitters.horizontal, GetSysColorBrush(COLOR_BTNFACE));
}

void CMainView::OnPaint()
{
    // Start-up runs before BeginPaint, so the splitters are painted from the layout it leaves.
    if (!m_bStartupDone) RunStartup();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    PaintSplitters(dc);
    EndPaint(m_hWnd, &ps);
}

LRESULT CMainView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r = {};
        GetClientRect(&r);
        HBRUSH brush = CreateSolidBrush(kViewBackground);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        DeleteObject(brush);
        // A nonzero result tells Windows that the background is done, so the class brush does not
        // paint over this colour.
        return TRUE;
    }
    case WM_LBUTTONDOWN:
        OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        // During a captured drag the pointer can be left of or above the view. These macros keep
        // the sign of such coordinates, where LOWORD would turn -1 into 65535.
        OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp();
        return 0;
    case WM_DESTROY:
        // Window properties have to be removed before the window is gone. The message still goes
        // on to the base class.
        RemovePropW(m_hWnd, kStartupEndedProperty);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
