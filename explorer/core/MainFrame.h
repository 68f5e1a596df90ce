// The explorer's top-level window: created from resource 128, ends the program on Exit.
#pragma once
#include "explorer/core/FontMgr.h"
#include "platform/classlib/CFrameWnd.h"

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;
    BOOL DestroyWindow() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

private:
    CFontMgr m_fontMgr;
    BOOL m_bStartupTimerStarted = FALSE;
    UINT_PTR m_nStartupTimer = 0;
};

// The one frame while it exists, else null.
CMainFrame* GetMainFrame();
