// What the explorer's three message boxes share: the painted header with the type icon, the message
// text, the optional "Don't show again" check box, the owner-drawn buttons and their caption overrides.
#pragma once
#include "explorer/core/DialogHeader.h"
#include "explorer/core/OwnerButton.h"
#include "platform/classlib/CDialog.h"

// The icon of a message type: normal (32x32) and high-resolution (64x64) ids; FALSE for other types.
BOOL GetMessageTypeIcons(int type, UINT& icon, UINT& hiResIcon);

class CDlg_MsgBoxBase : public CDialog {
public:
    // Whether the user ticked "Don't show again" and then pressed one of the box's own buttons.
    BOOL IsRememberTicked() const { return m_bRememberTicked; }
    // Whether the window was made (a missing template leaves it unmade).
    BOOL WasCreated() const { return m_bCreated; }
    // The icon shown in the header, or null.
    HICON GetTypeIcon() const { return m_hIcon; }

protected:
    struct ButtonSlot {
        ButtonSlot(UINT buttonId, int buttonKind, int buttonResult)
            : id(buttonId), kind(buttonKind), result(buttonResult) {}
        UINT id;
        int kind;    // standard button kind
        int result;  // what the button ends the box with
        BOOL hasOverride = FALSE;
        CString caption;
        COwnerButton button;
    };

    CDlg_MsgBoxBase(UINT templateId, ButtonSlot* slots, int slotCount, BOOL hasCheckBox, int headerStyle);

    void SetUpCommon(int type, const CString& text, const CString& title, const CString& subtitle);
    void SetSlotCaption(int slot, const CString& caption);
    void LoadTypeIcon(int type);
    void LoadTypeIconId(UINT id);

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL LoadTemplate(CDialogTemplate& dialogTemplate) override;
    // Timer messages of the dialog; the base passes them on.
    virtual void OnBoxTimer(UINT_PTR id);
    void RepaintIconSquare();

    int m_nType = 0;
    CString m_strText, m_strTitle, m_strSubtitle;
    DWORD m_nRememberId = 0;
    BOOL m_bRememberTicked = FALSE;
    HICON m_hIcon = nullptr;

private:
    BOOL m_bCreated = FALSE;
    void PlaceTextAndCheckBox();
    // Ends the box where its text does: the text area loses the lines the text leaves empty, the rows under it
    // and the box's bottom move up as much.
    void FitToText();
    // A text longer than its area is shown in a read-only field of that area with a scroll bar instead, so
    // it can be read to its end.
    void ShowTextScrolling(HWND text, const RECT& area);
    void FreeIcon();

    ButtonSlot* m_slots;
    int m_nSlots;
    BOOL m_bHasCheckBox;
    int m_nHeaderStyle;
};
