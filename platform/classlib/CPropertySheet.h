// Property sheet as on the device: full screen, the pages above a row of tabs at the bottom, no buttons of its
// own (pages carry theirs; "ok" on the navigation bar and an empty menu bar below on the device screen). Pages are created when first shown and laid out again whenever the sheet's size
// changes (rotation).
#pragma once
#include "platform/classlib/CFont.h"
#include "platform/classlib/CPropertyPage.h"
#include "platform/classlib/CTabCtrl.h"

#include <vector>

class CPropertySheet : public CDialog {
public:
    CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    CPropertySheet(const wchar_t* caption, CWnd* parent = nullptr, UINT selectPage = 0);

    // Adds a page; the caller keeps it and deletes it after the sheet.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return (int)m_pages.size(); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    int GetActiveIndex() const { return m_active; }
    // Shows the page: the current one must agree to leave (OnKillActive) and the new one to come
    // (OnSetActive). FALSE when either refuses or the index is wrong.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    CTabCtrl* GetTabControl() { return &m_tabs; }

    // Runs the sheet modally: IDOK or IDCANCEL (or the code a page gave EndDialog), 0 when it cannot be shown.
    INT_PTR DoModal() override;
    // Creates the sheet modeless.
    BOOL Create(CWnd* parent = nullptr);
    // The sheet's own OK (the navigation bar's "ok"): the current page must agree to leave, then IDOK.
    void OnOK() override;
    // Ctrl+Tab and Ctrl+PageDown show the next page, Ctrl+Shift+Tab and Ctrl+PageUp the one before (round the
    // end), the focus on the new page's first control; TRUE when the key was one of them. Pages ask it first.
    BOOL OnPageKey(const MSG* msg);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL LoadTemplate(CDialogTemplate& dialogTemplate) override;
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Places the tabs at the bottom of the client area and every created page above them.
    void RecalcLayout();

private:
    RECT PageArea() const;
    // The tabs take the dpi the page is drawn at (a page laid out at the design dpi draws them as large).
    void DrawTabsAtPageDpi(HWND page);
    // The strip's scroll arrows, which the system sizes by the screen's dpi, at the tabs' dpi too.
    void FitTabArrows();

    std::vector<CPropertyPage*> m_pages;
    CTabCtrl m_tabs;
    CFont m_tabFont;  // the sheet's font at the pages' dpi where that is not the screen's
    int m_tabsDpi = 0;
    CString m_caption;
    int m_startPage = 0;
    int m_active = -1;
};
