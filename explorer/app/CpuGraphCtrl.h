// CCpuGraphCtrl: the header bar's scrolling processor-load graph with the current load written over it,
// drawn on three memory surfaces (background, curve, composition).
#pragma once
#include "explorer/app/CpuMonitor.h"
#include "platform/classlib/CStatic.h"

enum CpuGraphStyle : int { eGraphBars = 0, eGraphLine = 1, eGraphPoints = 2 };

class CCpuGraphCtrl : public CStatic {
public:
    CCpuGraphCtrl();
    ~CCpuGraphCtrl() override;

    void SetDefaults();
    void SetShowScale(BOOL show) { m_bShowScale = show; }
    // Starts the monitor (once for the program), allocates the sample buffer and has the surfaces made and
    // the background drawn at the next paint; FALSE (unbuilt) when the buffer cannot be made.
    BOOL Rebuild();
    void RebuildAndInvalidate();
    // From the frame's one-second timer.
    void Sample();
    void SetText(const wchar_t* text);
    const CString& GetText() const { return m_strText; }
    BOOL IsBuilt() const { return m_bBuilt; }
    // The samples being drawn, index 0 at the right edge.
    const WORD* GetSamples() const { return m_pSamples; }
    // How many history entries a graph of the width shows: one per pixel, at most the history less its
    // duplicated newest entry.
    static int VisibleSampleCount(int width);
    RECT GetGraphRect() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Surface {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
    };
    // The surfaces at the window's size with the background drawn; FALSE when a surface cannot be made.
    BOOL BuildSurfaces();
    BOOL CreateSurfaces();
    void ReleaseSurfaces();
    void DrawBackground();
    void DrawGraph();
    void Paint();
    int LabelMargin() const;

    BOOL m_bBuilt = FALSE;
    BOOL m_bSurfacesValid = FALSE;
    Surface m_background, m_graph, m_composition;
    BOOL m_bShowScale = TRUE;
    BOOL m_bGradient = TRUE;
    BOOL m_bHorizontalGrid = TRUE;
    BOOL m_bVerticalGrid = FALSE;
    COLORREF m_background1 = 0x406040, m_background2 = 0xF0F0F0;
    COLORREF m_curveColor = 0x40FF40;
    COLORREF m_textColor = 0xFFFFFF;
    COLORREF m_labelColor = 0x000000;
    int m_nLineWidth = 1;
    int m_nGridOffset = 0, m_nGridSpacing = 10;
    CString m_strText;
    int m_nStyle = eGraphLine;
    WORD* m_pSamples = nullptr;
    RECT m_rcClient = {};
    BOOL m_bTextChanged = FALSE;
};
