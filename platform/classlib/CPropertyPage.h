// A page of a property sheet: a child dialog from its template, whose title is its tab text.
#pragma once
#include "platform/classlib/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // captionId 0: the tab text is the template's title.
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    // The page becomes the one shown; FALSE keeps the one before. The base shows the members again on every
    // activation after the first.
    virtual BOOL OnSetActive();
    // The page is about to be left; FALSE keeps it. The base takes and checks the controls' data.
    virtual BOOL OnKillActive();
    // Enter on the page: the base closes the sheet as its OK does.
    void OnOK() override;
    // Escape on the page: the base closes the sheet with IDCANCEL.
    void OnCancel() override;

    CPropertySheet* GetSheet() const { return m_sheet; }
    // The tab text.
    CString GetTitle() const;

    // The sheet's page keys (Ctrl+Tab, Ctrl+PageDown, ...) come before the page's own dialog keys.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PrepareTemplate(CDialogTemplate& dialogTemplate) override;
    void OnDestroy() override;

private:
    friend class CPropertySheet;
    CPropertySheet* m_sheet = nullptr;
    UINT m_captionId = 0;
    bool m_activated = false;
};
