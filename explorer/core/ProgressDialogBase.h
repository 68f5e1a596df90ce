// What the two progress windows share: modeless creation without the full-screen handling, the painted
// header with its icon, the Cancel button and the cancel flag, and the pumping that lets the window
// repaint and the user cancel while the operation runs on the same thread.
#pragma once
#include "explorer/core/OwnerButton.h"
#include "explorer/core/ProgressBar.h"
#include "explorer/core/ProgressFeed.h"
#include "platform/classlib/CDialog.h"

class CDlg_ProgressBase : public CDialog {
public:
    ~CDlg_ProgressBase() override;

    // Loads both header icons at their natural size (ids of 0 are skipped).
    void SetIcon(UINT iconId, UINT hiResIconId);
    // Creates the window modeless from the template, shows and paints it, and pumps.
    BOOL Show();
    void SetTitle(const CString& title);
    void SetSubtitle(const CString& subtitle);

    // The one question every walk asks before each item and between chunks: dispatches the waiting messages
    // (a tap on Cancel among them), then FALSE once the user asked to stop, or the device asked the program to
    // close, so nothing more is touched.
    BOOL GoOn();

    // Set once by Cancel, Enter, Escape or closing (GoOn reads it); the operation destroys the window itself.
    BOOL m_bCancel = FALSE;

protected:
    explicit CDlg_ProgressBase(UINT templateId);

    // Dispatches the waiting messages (the user's taps and keys among them); nothing before Show.
    void Pump();
    // Moves the members into the lines and has the window painted again under the lines that changed (the
    // lines are drawn over the header's lower line without a background of their own).
    void ShowData();
    // Sends the percentage to the bar when the feed lets the position through; TRUE when it did.
    BOOL FeedBar(CProgressBar& bar, ProgressFeed& feed, DWORD pos);
    virtual void OnCancelButton();
    // Fonts and the Cancel button of both windows; the lines are those ShowData looks after.
    void InitCommonControls(const UINT* lineIds, int lineCount, UINT fileLineId);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL LoadTemplate(CDialogTemplate& dialogTemplate) override;

    COwnerButton m_btnCancel;
    CString m_strTitle, m_strSubtitle;
    HICON m_hIcon = nullptr, m_hHiResIcon = nullptr;

private:
    static constexpr int kMaxLines = 8;
    UINT m_lineIds[kMaxLines] = {};
    int m_nLines = 0;
};
