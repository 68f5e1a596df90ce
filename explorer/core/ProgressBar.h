// The explorer's progress bar: takes over a dialog's progress control and paints a plain or gradient bar
// with a centred percentage (or the caller's text) in contrasting colours, and a time line: elapsed or
// total time at the left, remaining time at the right.
#pragma once
#include "explorer/core/ProgressTimes.h"
#include "platform/classlib/CWnd.h"

#include <commctrl.h>

constexpr UINT WM_PRGBAR_SETTEXTCOLOR = WM_USER + 100;
constexpr UINT WM_PRGBAR_SHOWTEXT = WM_USER + 101;
// A colour member with this value uses the system colour.
constexpr COLORREF kSystemColour = 0xFF000000;
// The packed font of the centred text (bold, 7 points), made at the dpi the bar is drawn at.
constexpr DWORD kProgressPercentFont = 135;

class CProgressBar : public CWnd {
public:
    // Copies the three progress-bar settings; the clock starts.
    CProgressBar();
    ~CProgressBar() override;

    BOOL Attach(UINT id, CWnd* parent);

    COLORREF SetBarColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    COLORREF SetTextColor(COLORREF colour);
    void SetShowText(BOOL show);
    // Switches the time line of this bar.
    void SetShowStatus(BOOL show) { m_bShowStatus = show; }
    // The time estimate starts afresh now.
    void RestartTimer() { m_dwStartTick = GetTickCount(); }

    int GetPos() const { return m_nPos; }
    const CString& GetText() const { return m_strText; }
    // The estimate for the current position at the given tick.
    ProgressEstimate Estimate(DWORD now) const;
    // The left and right parts of the time line for an estimate (empty without one).
    CString LeftStatusText(const ProgressEstimate& e) const;
    CString RightStatusText(const ProgressEstimate& e) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Layer {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
    };
    BOOL MakeLayers(HDC target, int cx, int cy);
    void FreeLayers();
    void DrawLayers();
    void Paint();
    void DrawTexts(HDC dc, const RECT& clip, BOOL overFilled, const RECT& textRect, double fraction,
                   COLORREF bar, COLORREF bk);
    void Repaint();
    LRESULT SetPos(int pos);

    COLORREF m_textColour, m_barColour, m_bkColour;
    int m_nPos = 0, m_nStep = 1, m_nMax = 100, m_nMin = 0;
    CString m_strText;
    BOOL m_bShowText = TRUE;
    UINT m_nTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    BOOL m_bShadow;
    COLORREF m_shadowEmpty = 0, m_shadowFilled = 0;
    DWORD m_dwStartTick;
    BOOL m_bGradient, m_bShowStatus, m_bShowTotalTime;
    Layer m_image, m_background, m_barLayer;
    BOOL m_bLayers = FALSE;
    int m_nLayerCx = 0, m_nLayerCy = 0;
};
