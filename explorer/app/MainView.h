// CMainView: the frame's client. Header bar, address bar and the four panes in one of ten layouts with a
// vertical and a horizontal splitter; keeps the active pane, forwards pane commands to it, keeps the
// address bar and the partner pane in step, and runs the deferred start-up at its first paint.
// Sources: MainView.cpp (windows, layout, splitters, active pane), MainViewCommands.cpp (commands and
// header bar), MainViewStartup.cpp (first paint, restoring the last folders, profile switch).
#pragma once
#include "explorer/app/AddressBar.h"
#include "explorer/app/HeaderBarCtrl.h"
#include "explorer/app/LayoutModes.h"
#include "explorer/app/ViewPanes.h"

#include <memory>

struct FavoriteItem;

constexpr UINT kMainViewId = 0xE900;
constexpr UINT kHeaderBarId = 1005;
// A property of the view, set once the start-up has ended (the last folders restored and the first moments'
// questions asked), for programs that drive this one.
constexpr const wchar_t* kStartupEndedProperty = L"FerrovaneStartupEnded";

class CMainView : public CWnd {
public:
    explicit CMainView(std::unique_ptr<CViewPanes> panes = CreateViewPanes());
    ~CMainView() override;

    // The view at its rectangle in the parent; its bars and panes are made at their places in the layout.
    BOOL Create(CWnd* parent, UINT id, const RECT& rect);
    void SetPanelOwner(CPanelOwner* owner);
    void ClosePanes();

    // Layout
    void SetLayoutMode(int mode);
    void AssignQuadrant(int pane, int quadrant);
    void CycleSingleLayout() { CycleGroup(eGroupSingle); }
    void CycleVerticalLayout() { CycleGroup(eGroupVertical); }
    void CycleHorizontalLayout() { CycleGroup(eGroupHorizontal); }
    void CycleQuadroLayout() { CycleGroup(eGroupQuadro); }
    BOOL IsSingleLayout() const { return IsLayoutInGroup(eGroupSingle, GetLayoutMode()); }
    BOOL IsVerticalLayout() const { return IsLayoutInGroup(eGroupVertical, GetLayoutMode()); }
    BOOL IsHorizontalLayout() const { return IsLayoutInGroup(eGroupHorizontal, GetLayoutMode()); }
    BOOL IsQuadroLayout() const { return IsLayoutInGroup(eGroupQuadro, GetLayoutMode()); }
    int GetLayoutMode() const;
    void RecalcLayout();
    void LayoutPanes(BOOL redraw);
    void ShowHeaderBar();
    void ShowAddressBar();
    void ApplyFonts();
    const SplitterGeometry& GetSplitters() const { return m_splitters; }
    BOOL IsQuadrantShown(int quadrant) const { return m_bQuadrantShown[quadrant]; }
    CPanel* GetQuadrantPane(int quadrant) const { return m_pQuadrant[quadrant]; }

    // Active pane
    void SetActivePanel(int pane);
    int GetActivePanel() const { return m_nActivePane; }
    BOOL IsPaneActive(CPanel* pane) const;
    void UpdateNavButtons();
    // Tab and Shift+Tab: the focus to the next (or the one before) of the address bar, when shown, and the
    // shown panes in their quadrants' order, round the end. FALSE when there is none to take it.
    BOOL MoveFocusByTab(BOOL back);

    // Pane operations
    void GoBackActive();
    void GoForwardActive();
    void RefreshAll();
    void NavigateTo(const wchar_t* path, BOOL activeOnly);
    void OpenFile(const wchar_t* path);
    void OpenFavoriteLocation(const FavoriteItem& favorite);
    void SetListViewMode(int list, int style);
    void ShowListHeader(int list, BOOL show);
    // Applies the multi-selection switch of list A (3) or list B (4) to that list's window.
    void ApplyListMultiSelect(int list);

    // From the panes through the frame
    void OnTreeSelectionChanged(int tree, TREEITEMDATA* item);
    void OnListLocationChanged(int list, NAVRECORD* location);

    // Start-up and profile
    void ApplyProfile();
    void RestoreTreeA(const wchar_t* fallback) { RestoreTree(ePaneTreeA, fallback); }
    void RestoreTreeB(const wchar_t* fallback) { RestoreTree(ePaneTreeB, fallback); }
    BOOL IsStartupDone() const { return m_bStartupDone; }

    CHeaderBarCtrl& GetHeaderBar() { return m_headerBar; }
    CAddressBar& GetAddressBar() { return m_addressBar; }
    CViewPanes& GetPanes() { return *m_panes; }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

protected:
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CycleGroup(int group);
    // The layout's panes in their quadrants and its active pane, nothing moved or shown yet.
    void AssignLayout(int mode);
    BOOL CreateHeaderBar();
    void RunStartup();
    void InitPanes();
    void RestoreTree(int tree, const wchar_t* fallback);
    // The trees take their remembered locations and their lists fill before the layout shows the panes.
    void RestoreFolders();
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp();
    void PaintSplitters(HDC dc);
    // The first pane in the order tree A, tree B, list A, list B that counts as active, or null.
    CPanel* FirstActivePane() const;
    BOOL ForwardToActive(UINT id);
    void TrackHeaderMenu(HMENU popup, int x);
    void OnNavigateButton();
    // Keeps the pane's place for the address bar, which shows the active pane's.
    void SetPaneAddress(int pane, const CString& address);

    int m_nCycleIndex[kLayoutGroupCount] = {};
    CPanelOwner* m_pOwner = nullptr;
    CAddressBar m_addressBar;
    std::unique_ptr<CViewPanes> m_panes;
    int m_nActivePane = 0;
    CPanel* m_pQuadrant[4] = {};
    BOOL m_bQuadrantShown[4] = {TRUE, TRUE, TRUE, TRUE};
    SplitterGeometry m_splitters = {};
    BOOL m_bDragHorizontal = FALSE;
    BOOL m_bDragVertical = FALSE;
    UINT_PTR m_nStartupTimer = 0;
    BOOL m_bStartupDone = FALSE;
    // From the first paint until the remembered folders are restored, the trees' first selections are not
    // listed: the lists fill once, with the restored folders. Per tree, whether a listing waits.
    BOOL m_bRestorePending = FALSE;
    BOOL m_bListingDeferred[2] = {FALSE, FALSE};
    CHeaderBarCtrl m_headerBar;
    CString m_paneAddress[4];  // tree A, tree B, list A, list B
};

// The one main view while it exists, else null.
CMainView* GetMainView();
