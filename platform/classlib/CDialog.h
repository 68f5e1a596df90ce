// Dialog of the class library: created from a template id, run modally by a message loop of its own that gives
// PreTranslateMessage every message first, or modeless; full screen on the device unless it is a child. Every
// dialog and page keeps its controls reachable: after each resize (its own layout done) it scrolls when they
// reach below its client area, and a box that is not full screen moves above the input panel.
#pragma once
#include "platform/classlib/CDialogTemplate.h"
#include "platform/classlib/CWnd.h"
#include "platform/classlib/DialogRoom.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

    // Runs the dialog modally; returns the code given to EndDialog, or -1 when the window cannot be created.
    // The owner (the parent, else the main window) is disabled while it runs.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; it stays until DestroyWindow or the object's deletion.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Ends a modal run with the code once the current message is handled; hides a modeless dialog.
    virtual void EndDialog(int result);
    BOOL IsModal() const { return m_modal; }
    UINT GetTemplateId() const { return m_nIDTemplate; }

    // Called when the controls exist; the base fills them from the dialog-init data and with UpdateData(FALSE).
    // TRUE lets the first control take the focus.
    virtual BOOL OnInitDialog();
    // Enter and the OK button: the base takes the controls' data (UpdateData(TRUE)) and ends with IDOK.
    virtual void OnOK();
    // Escape, the Cancel button and closing: the base ends with IDCANCEL.
    virtual void OnCancel();
    // The dialog's keyboard interface (IsDialogMessage) for key messages of the dialog and its controls.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Exchanges data between the controls and the members through DoDataExchange. Reading (TRUE) validates;
    // on a rejection the members keep their values, the reason is reported and the focus goes to the control.
    // Writing (FALSE) changes a control only when its content differs.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Fills combo and list boxes from the dialog-init resource of the id; FALSE when it is malformed.
    BOOL ExecuteDlgInit(UINT resourceId);
    // Moves the focus to a control the way the dialog's keyboard interface does.
    void GotoDlgCtrl(HWND control);
    void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    // A rejected entry: the base shows the text in a warning box over the dialog.
    virtual void ReportDataError(const CString& text);
    // Reads the template the dialog is created from; the base loads m_nIDTemplate.
    virtual BOOL LoadTemplate(CDialogTemplate& dialogTemplate);
    // Adjusts the template before creation: the base uses the device font and, for a full-screen dialog,
    // takes away the desktop caption and frame.
    virtual void PrepareTemplate(CDialogTemplate& dialogTemplate);
    // A full-screen dialog on the device screen: "ok" on the navigation bar (sending IDOK, as the dialog's OK
    // does) and an empty menu bar of its own over the band, as the device's full-screen dialogs have, so the
    // bar of the window under it does not show. Nothing for other dialogs.
    void ShowDeviceBars();
    // Places a full-screen dialog over the work area (at initialisation and when the screen changes), on the
    // device screen above the input panel while the panel is up.
    virtual void FitToWorkArea();
    BOOL IsFullScreen() const;

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    // Top-level dialogs fill the work area; a dialog may turn it off before it is created.
    BOOL m_bFullScreen = TRUE;

private:
    BOOL CreateFromTemplate(HWND owner);
    void RunModalLoop();
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int m_nModalResult = -1;
    bool m_modal = false;
    bool m_endRequested = false;
    // Every control reachable in the room the dialog has (scrolling, or a box moved above the input panel).
    CDialogRoom m_room;
};
