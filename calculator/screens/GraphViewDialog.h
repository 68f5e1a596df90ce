// The full-screen plot of up to four functions of X and up to 100 data points: zoom by toolbar, keys or a dragged
// rectangle, pan by dragging or at the edges, re-centre by a tap, trace a function under the stylus.
#pragma once
#include "GraphRange.h"
#include "Surface.h"
#include "platform/classlib/CDialog.h"

#include <string>
#include <vector>

enum GraphMode { kGraphZoom = 0, kGraphTranslate = 1, kGraphPointOnGraph = 2 };

class GraphViewDialog : public CDialog {
public:
    static constexpr int kFunctions = 4;
    static constexpr int kMaxPoints = 100;

    GraphViewDialog();
    ~GraphViewDialog() override;

    // Slot 0..3; 0 for another index.
    int AddFunction(const std::wstring& text, int index);
    // 0 when kMaxPoints are held.
    int AddPoint(double x, double y);
    void FitRange(double xmin, double xmax, double ymin, double ymax) { range_.Fit(xmin, xmax, ymin, ymax); }
    // Accuracy 0 every column, 1 every fourth, 2 or more every seventh.
    void SetAccuracy(int accuracy);
    void SetBackColor(COLORREF color) { background_ = color; }
    // Axes, labels and zoom rectangle; the grid halfway to the background.
    void SetForeColor(COLORREF color);
    // GraphAcuracy, GraphPoints and, with SkinGraph on, the worksheet's colours.
    void ApplySettings(COLORREF worksheetColor1, COLORREF worksheetTextColor);
    int lines;  // 1: curves drawn as lines; 0: samples as pixels

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    void SampleFunctions();
    // Every "X" of the function replaced by the value in brackets, evaluated; NaN when it gives no number.
    double Evaluate(int function, double x) const;
    void Paint(HDC target);
    void DrawGrid(HDC dc);
    void DrawAxes(HDC dc);
    void DrawCurves(HDC dc);
    void DrawPoints(HDC dc);
    void DrawRangeLabels(HDC dc);
    void DrawTrace(HDC dc);
    void DrawLabel(HDC dc, int x, int y, const std::wstring& text, COLORREF color, UINT align);
    void OnKeyRelease(UINT key);
    void OnStylusUp(int x, int y);
    void SetMode(int mode);
    void SelectGraph(int index);
    void BuildGraphMenu();
    HMENU Submenu(UINT command) const;
    void Resample();
    void PublishText();

    Surface picture_;
    Surface cache_;
    HWND menuBar_;
    std::wstring functions_[kFunctions];
    std::vector<int> samples_[kFunctions];
    std::vector<double> pointX_, pointY_;
    GraphRange range_;
    int width_, height_;
    int step_;
    int grid_;
    int moved_;
    int stylusDown_;
    int mode_;
    POINT down_, current_;
    int selectedGraph_;
    COLORREF background_, foreground_, gridColor_, zoomColor_;
};
