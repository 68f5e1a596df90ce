// The graph view: sampling through the calculator's evaluator, the picture, the menu bar and the stylus.
#include "GraphViewDialog.h"

#include "ExpressionEngine.h"
#include "ScreenState.h"
#include "Settings.h"
#include "SysUtil.h"
#include "WorksheetField.h"
#include "WorksheetResources.h"
#include "platform/shell/AygShell.h"

#include <windowsx.h>

#include <cmath>
#include <limits>

namespace {

// Keeps one sampled pixel row per plotted column and rebuilds the samples whenever the range or
// window size changes, so ordinary repaints need no evaluation. Stylus, key and menu input alter
// range_, then Resample evaluates the functions again and invalidates the window. Paint composes
// into picture_, keeps the last full drawing in cache_, and copies the result to the screen. While
// the stylus draws a zoom rectangle or a trace, it starts from cache_ and adds the overlay on top.
// Functions, points and settings are best supplied before the dialog opens, because the adding
// methods store data without sampling or repainting.
const COLORREF kCurveColors[GraphViewDialog::kFunctions] = {RGB(0, 128, 255), RGB(0, 255, 0), RGB(236, 0, 140),
                                                            RGB(255, 252, 0)};

} // namespace

// The size starts at 1 by 1 because width_ and height_ serve as divisors before the window has a
// real size. selectedGraph_ -1 means that no function is traced.
GraphViewDialog::GraphViewDialog()
    : CDialog(IDD_GRAPH_VIEW), lines(1), menuBar_(nullptr), width_(1), height_(1), step_(0), grid_(1), moved_(0),
      stylusDown_(0), mode_(kGraphZoom), down_(), current_(), selectedGraph_(-1), background_(RGB(29, 37, 46)),
      foreground_(RGB(255, 255, 255)), gridColor_(RGB(0, 0, 0)), zoomColor_(RGB(155, 175, 193))
{
}

GraphViewDialog::~GraphViewDialog() = default;

// Replaces what the slot held. Samples and the graph menu keep their old state until
// SampleFunctions and BuildGraphMenu run, as OnInitDialog makes them do. An empty text leaves the
// slot unused.
int GraphViewDialog::AddFunction(const std::wstring& text, int index)
{
    if (index < 0 || index >= kFunctions) return 0;
    functions_[index] = text;
    return 1;
}

// The two vectors grow together, so one index gives both coordinates of a point.
int GraphViewDialog::AddPoint(double x, double y)
{
    if (int(pointX_.size()) >= kMaxPoints) return 0;
    pointX_.push_back(x);
    pointY_.push_back(y);
    return 1;
}

// step_ is the number of columns skipped between samples, so the pitch is step_ + 1. A plot 240
// pixels wide takes 240, 60 or 34 samples for accuracy 0, 1 and 2. The new step takes effect at
// the next sampling, and DrawCurves uses the same pitch.
void GraphViewDialog::SetAccuracy(int accuracy) { step_ = accuracy <= 0 ? 0 : accuracy == 1 ? 3 : 6; }

// The grid colour is one third foreground and two thirds background, worked out per channel. White
// on the default background gives a red value of (255 + 2 * 29) / 3 = 104. The background is read
// here, so it must be set before this call; a later SetBackColor leaves the grid colour as it was.
void GraphViewDialog::SetForeColor(COLORREF c)
{
    foreground_ = zoomColor_ = c;
    gridColor_ = RGB((GetRValue(c) + 2 * GetRValue(background_)) / 3, (GetGValue(c) + 2 * GetGValue(background_)) / 3,
                     (GetBValue(c) + 2 * GetBValue(background_)) / 3);
}

void GraphViewDialog::ApplySettings(COLORREF worksheetColor1, COLORREF worksheetTextColor)
{
    const Settings* settings = GetSettings();
    // Background first, since SetForeColor mixes the grid colour from it. With skinGraph off the
    // colours already held stay in use.
    if (settings->skinGraph) {
        SetBackColor(worksheetColor1);
        SetForeColor(worksheetTextColor);
    }
    SetAccuracy(int(settings->graphAccuracy));
    lines = !settings->graphPoints;
}

BOOL GraphViewDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SHINITDLGINFO init = {SHIDIM_FLAGS, m_hWnd, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    const int large = GetSysUtil()->IsHighResScreen();
    SHMENUBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = m_hWnd;
    bar.nToolBarId = IDR_GRAPH_MENU;
    bar.nBmpId = large ? IDB_GRAPH_TOOLS_LARGE : IDB_GRAPH_TOOLS;
    bar.cBmpImages = 3;
    // Without a menu bar the handle stays null, Submenu then gives null, and the menu code skips
    // its work while the modes still function.
    menuBar_ = SHCreateMenuBar(&bar) ? bar.hwndMB : nullptr;
    RECT client;
    GetClientRect(&client);
    // The client area is measured after the full-screen setup and the menu bar. A zero side
    // becomes 1, as both sides are divisors in the mapping.
    width_ = client.right > 0 ? client.right : 1;
    height_ = client.bottom > 0 ? client.bottom : 1;
    SampleFunctions();
    BuildGraphMenu();
    SetMode(kGraphZoom);
    return TRUE;
}

HMENU GraphViewDialog::Submenu(UINT command) const
{
    // The bar itself finds the submenu that belongs to the command. Callers must accept null.
    return menuBar_ ? reinterpret_cast<HMENU>(::SendMessageW(menuBar_, SHCMBM_GETSUBMENU, 0, command)) : nullptr;
}

void GraphViewDialog::BuildGraphMenu()
{
    HMENU graphs = Submenu(ID_GRAPH_GRAPH_MENU);
    selectedGraph_ = -1;
    if (graphs) {
        while (GetMenuItemCount(graphs) > 0) DeleteMenu(graphs, 0, MF_BYPOSITION);
        // Items are appended from the last slot to the first, so slot 0 ends up at the bottom.
        // Each command number carries its slot, so empty slots leave holes in the numbers but
        // never shift the others, and OnCmdMsg can subtract ID_GRAPH_FUNCTION_FIRST to get the
        // slot back.
        for (int i = kFunctions - 1; i >= 0; --i)
            if (!functions_[i].empty()) AppendMenuW(graphs, MF_STRING, ID_GRAPH_FUNCTION_FIRST + i, functions_[i].c_str());
    }
    // The first filled slot is selected even when there is no menu, because DrawTrace depends on
    // selectedGraph_. With no functions it stays -1.
    for (int i = 0; i < kFunctions; ++i) {
        if (!functions_[i].empty()) {
            SelectGraph(i);
            break;
        }
    }
}

void GraphViewDialog::SetMode(int mode)
{
    mode_ = mode;
    // The order follows the GraphMode values, so the index m can be compared with the mode
    // directly.
    static const UINT kModes[] = {ID_GRAPH_ZOOM_MODE, ID_GRAPH_TRANSLATE_MODE, ID_GRAPH_POINT_MODE};
    if (HMENU modes = Submenu(ID_GRAPH_MODE_MENU))
        for (int m = 0; m < 3; ++m) CheckMenuItem(modes, kModes[m], MF_BYCOMMAND | (m == mode ? MF_CHECKED : MF_UNCHECKED));
}

void GraphViewDialog::SelectGraph(int index)
{
    // The selection is stored before the menu is looked up, so tracing works without one. Slots
    // that have no menu item are passed over by CheckMenuItem.
    selectedGraph_ = index;
    if (HMENU graphs = Submenu(ID_GRAPH_GRAPH_MENU))
        for (int i = 0; i < kFunctions; ++i)
            CheckMenuItem(graphs, ID_GRAPH_FUNCTION_FIRST + i, MF_BYCOMMAND | (i == index ? MF_CHECKED : MF_UNCHECKED));
}

double GraphViewDialog::Evaluate(int function, double x) const
{
    wchar_t result[ExpressionEngine::kResultSize] = {};
    const double y = GetExpressionEngine()->EvaluateFunction(functions_[function].c_str(), result, x);
    // Failure is told by the text the evaluator writes, not by its number. NaN then becomes kGap
    // in SampleRow, which breaks the curve and suppresses the trace.
    if (ExpressionEngine::IsErrorText(result)) return std::numeric_limits<double>::quiet_NaN();
    return y;
}

void GraphViewDialog::SampleFunctions()
{
    // Sample k stands for pixel column k * (step_ + 1), and dx is the data distance between
    // samples. With 240 pixels, step_ 3 and the default range, n is 60 and dx is 10 / 60, so
    // sample 30 lies at x = 0 and is drawn in column 120. A plot narrower than the pitch gives no
    // samples.
    const int n = width_ / (step_ + 1);
    const double dx = range_.width / n;
    for (int f = 0; f < kFunctions; ++f) {
        // An empty vector marks an unused slot for DrawCurves and PublishText, so old samples must
        // go even when the function is empty.
        samples_[f].clear();
        if (functions_[f].empty()) continue;
        samples_[f].resize(size_t(n));
        for (int k = 0; k < n; ++k) samples_[f][size_t(k)] = range_.SampleRow(Evaluate(f, k * dx - range_.originX), height_);
    }
}

void GraphViewDialog::Resample()
{
    SampleFunctions();
    // No erase is asked for, since Paint covers the whole plot.
    Invalidate(FALSE);
}

void GraphViewDialog::DrawGrid(HDC dc)
{
    RECT all = {0, 0, width_, height_};
    HBRUSH fill = CreateSolidBrush(background_);
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    if (!grid_) return;
    HPEN pen = CreatePen(PS_SOLID, 1, gridColor_);
    HGDIOBJ old = SelectObject(dc, pen);
    // Ten cells each way; the cell size is kept at 1 or more because it is the divisor of the
    // remainders below.
    const int gx = width_ / 10 > 0 ? width_ / 10 : 1, gy = height_ / 10 > 0 ? height_ / 10 : 1;
    const int axisX = int(range_.originX / range_.width * width_);
    const int axisY = height_ - int(range_.originY / range_.height * height_);
    // The grid is lined up with the axes, so it travels with the view when panning. The remainder
    // in C++ takes the sign of the dividend, hence the second addition: with axisX -12 and gx 24,
    // -12 % 24 is -12, plus 24 is 12, and the first line stands at column 12. Rows are counted
    // from the bottom in the same way.
    const int firstX = ((axisX % gx) + gx) % gx, firstY = ((height_ - axisY) % gy + gy) % gy;
    for (int i = 0; i <= 10; ++i) {
        MoveToEx(dc, firstX + i * gx, 0, nullptr);
        LineTo(dc, firstX + i * gx, height_);
        MoveToEx(dc, 0, height_ - firstY - i * gy, nullptr);
        LineTo(dc, width_, height_ - firstY - i * gy);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void GraphViewDialog::DrawAxes(HDC dc)
{
    HPEN pen = CreatePen(PS_SOLID, 1, foreground_);
    HGDIOBJ old = SelectObject(dc, pen);
    const double column = range_.originX / range_.width * width_;
    // The test is made on the double: cut to int first, a column of -0.5 would become 0 and draw
    // an axis that is outside the view.
    if (column >= 0 && column < width_) {
        MoveToEx(dc, int(column), 0, nullptr);
        LineTo(dc, int(column), height_);
    }
    const double row = height_ - range_.originY / range_.height * height_ + 1;
    if (row >= 0 && row < height_) {
        MoveToEx(dc, 0, int(row), nullptr);
        LineTo(dc, width_, int(row));
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Draws the stored rows only. The column is rebuilt from the sample index and step_, so samples_
// must have been made with the current step_.
void GraphViewDialog::DrawCurves(HDC dc)
{
    const int pitch = step_ + 1;
    for (int f = 0; f < kFunctions; ++f) {
        const std::vector<int>& s = samples_[f];
        if (s.empty()) continue;
        if (!lines) {
            for (size_t k = 0; k < s.size(); ++k)
                if (s[k] != GraphRange::kGap) SetPixel(dc, pitch * int(k), s[k], kCurveColors[f]);
            continue;
        }
        HPEN pen = CreatePen(PS_SOLID, 1, kCurveColors[f]);
        HGDIOBJ old = SelectObject(dc, pen);
        for (size_t k = 1; k < s.size(); ++k) {
            // No line into or out of a gap, nor across a jump of more than twice the plot's height.
            if (s[k - 1] == GraphRange::kGap || s[k] == GraphRange::kGap) continue;
            // The gap test has to come first, since subtracting kGap could overflow. Rows are held
            // within -2h to 3h, so at a pole a curve may leap from -400 to 600 in a plot 200 high;
            // that 1000 exceeds 400 and no false vertical line appears.
            if (std::abs(s[k] - s[k - 1]) > 2 * height_) continue;
            MoveToEx(dc, pitch * int(k - 1), s[k - 1], nullptr);
            LineTo(dc, pitch * int(k), s[k]);
        }
        // One sample gives no pair to join, so it is set as a pixel.
        if (s.size() == 1 && s[0] != GraphRange::kGap) SetPixel(dc, 0, s[0], kCurveColors[f]);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

void GraphViewDialog::DrawPoints(HDC dc)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_PEN));
    for (size_t i = 0; i < pointX_.size(); ++i) {
        const int x = range_.ToScreenX(pointX_[i], width_), y = range_.ToScreenY(pointY_[i], height_);
        // LineTo leaves out its end pixel, so running from x - 2 to x + 3 gives an arm of five
        // pixels centred on the point.
        MoveToEx(dc, x - 2, y, nullptr);
        LineTo(dc, x + 3, y);
        MoveToEx(dc, x, y - 2, nullptr);
        LineTo(dc, x, y + 3);
    }
    SelectObject(dc, old);
}

void GraphViewDialog::DrawLabel(HDC dc, int x, int y, const std::wstring& text, COLORREF color, UINT align)
{
    LOGFONTW lf = {};
    lf.lfHeight = S(16);
    lf.lfWeight = FW_BOLD;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    SetTextAlign(dc, align);
    TextOutW(dc, x, y, text.c_str(), int(text.size()));
    // The alignment is put back because the picture's DC lives on between calls. The font must be
    // deselected before it can be deleted.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SelectObject(dc, old);
    DeleteObject(font);
}

void GraphViewDialog::DrawRangeLabels(HDC dc)
{
    // The view's edges follow from its origin: the default range gives 5 at the top and right, -5
    // at the bottom and left. Each label also gets the extent of its own axis, which decides the
    // decimals.
    DrawLabel(dc, width_ / 2, S(6), FormatRangeLabel(range_.height - range_.originY, range_.height), foreground_,
              TA_CENTER | TA_TOP);
    DrawLabel(dc, width_ / 2, height_ - S(24), FormatRangeLabel(-range_.originY, range_.height), foreground_,
              TA_CENTER | TA_TOP);
    DrawLabel(dc, S(6), height_ / 2, FormatRangeLabel(-range_.originX, range_.width), foreground_, TA_LEFT | TA_TOP);
    DrawLabel(dc, width_ - S(12), height_ / 2, FormatRangeLabel(range_.width - range_.originX, range_.width),
              foreground_, TA_RIGHT | TA_TOP);
}

void GraphViewDialog::DrawTrace(HDC dc)
{
    if (selectedGraph_ < 0 || functions_[selectedGraph_].empty()) return;
    const int column = current_.x;
    const double x = range_.ToDataX(column, width_);
    // Evaluated afresh for the exact column under the stylus, because samples_ may skip columns
    // and holds pixel rows, not values. Column 60 of 240 in the default range is x = -2.5.
    const double y = Evaluate(selectedGraph_, x);
    const int row = range_.SampleRow(y, height_);
    const COLORREF color = kCurveColors[selectedGraph_];
    // A gap or a point outside the plot shows neither cross-hair nor numbers.
    if (row == GraphRange::kGap || column < 1 || column >= width_ || row < 1 || row >= height_) return;
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 0, row, nullptr);
    LineTo(dc, width_, row);
    MoveToEx(dc, column, 0, nullptr);
    LineTo(dc, column, height_);
    SelectObject(dc, old);
    DeleteObject(pen);
    DrawLabel(dc, column + 5, row - S(16), NumberText(x), color, TA_LEFT | TA_TOP);
    DrawLabel(dc, column + 5, row, NumberText(y), color, TA_LEFT | TA_TOP);
}

// Chooses between three drawings: zoom rectangle over the cache, trace over the cache, or a full
// drawing that renews the cache. The result goes to the target in one copy, so partial drawing is
// not seen.
void GraphViewDialog::Paint(HDC target)
{
    // The surfaces are made on first use at the present size; WM_SIZE releases them so that they
    // are made again here.
    if (!picture_.Dc() && !picture_.CreateSized(target, width_, height_, 0, 1, 0)) return;
    if (!cache_.Dc() && !cache_.CreateSized(target, width_, height_, 0, 1, 0)) return;
    HDC dc = picture_.Dc();
    if (stylusDown_ && moved_ && mode_ == kGraphZoom) {
        BitBlt(dc, 0, 0, width_, height_, cache_.Dc(), 0, 0, SRCCOPY);
        HPEN pen = CreatePen(PS_DASH, 1, zoomColor_);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, down_.x, down_.y, current_.x, current_.y);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
    } else if (stylusDown_ && mode_ == kGraphPointOnGraph) {
        BitBlt(dc, 0, 0, width_, height_, cache_.Dc(), 0, 0, SRCCOPY);
        DrawTrace(dc);
    } else {
        DrawGrid(dc);
        DrawAxes(dc);
        // During a pan range_ has moved on but samples_ still belongs to the old range, so curves
        // are left out until the release samples them again.
        if (!stylusDown_) {
            DrawCurves(dc);
            DrawPoints(dc);
        }
        DrawRangeLabels(dc);
        BitBlt(cache_.Dc(), 0, 0, width_, height_, dc, 0, 0, SRCCOPY);
    }
    BitBlt(target, 0, 0, width_, height_, dc, 0, 0, SRCCOPY);
    PublishText();
}

// Runs at the end of each successful Paint, so a change of mode or range reaches the control only
// after a repaint.
void GraphViewDialog::PublishText()
{
    // The four edge labels (top, bottom, left, right), the gaps of each function and the mode.
    std::wstring text = FormatRangeLabel(range_.height - range_.originY, range_.height) + L"|" +
                        FormatRangeLabel(-range_.originY, range_.height) + L"|" +
                        FormatRangeLabel(-range_.originX, range_.width) + L"|" +
                        FormatRangeLabel(range_.width - range_.originX, range_.width) + L"|gaps";
    for (const std::vector<int>& s : samples_) {
        int gaps = 0;
        // Counts runs of gaps, not single samples: a value, two gaps, a value and a gap count as
        // 2. A slot without samples reports -1, which keeps it apart from a curve with no gaps.
        for (size_t k = 0; k < s.size(); ++k) gaps += s[k] == GraphRange::kGap && (k == 0 || s[k - 1] != GraphRange::kGap);
        text += L" " + std::to_wstring(s.empty() ? -1 : gaps);
    }
    text += L"|mode " + std::to_wstring(mode_);
    HWND state = GetDlgItem(IDC_GRAPH_STATE);
    // Writes only a changed text, so repeated paints leave the control alone.
    if (state && CWnd::GetWindowTextOf(state) != text.c_str()) ::SetWindowTextW(state, text.c_str());
}

void GraphViewDialog::OnKeyRelease(UINT key)
{
    switch (key) {
    // Arrow keys act as a release one pixel inside the middle of an edge, which reuses the panning
    // of AutoScroll. In a plot 240 wide, VK_RIGHT passes column 239, well within the last tenth.
    case VK_LEFT: range_.AutoScroll(1, height_ / 2, width_, height_); break;
    case VK_UP: range_.AutoScroll(width_ / 2, 1, width_, height_); break;
    case VK_RIGHT: range_.AutoScroll(width_ - 1, height_ / 2, width_, height_); break;
    case VK_DOWN: range_.AutoScroll(width_ / 2, height_ - 1, width_, height_); break;
    case VK_ADD: range_.ZoomIn(); break;
    case VK_SUBTRACT: range_.ZoomOut(); break;
    default: break;
    }
    Resample();
}

void GraphViewDialog::OnStylusUp(int x, int y)
{
    // Cleared first, so that the repaint asked for below draws curves and points again.
    stylusDown_ = 0;
    // A drag in Zoom mode draws a rectangle: it zooms (or, too small, does nothing) wherever it ends.
    if (moved_ && mode_ == kGraphZoom) {
        // The rectangle ends at the last move's position, which is the one shown on screen. The
        // AutoScroll in the next condition does its panning while being tested, so its branch has
        // nothing left to do; a tap recentres only when it was not near an edge and the mode is
        // not the trace.
        range_.ZoomToRectangle(down_.x, down_.y, current_.x, current_.y, width_, height_);
    } else if (range_.AutoScroll(x, y, width_, height_)) {
    } else if (!moved_ && mode_ != kGraphPointOnGraph) {
        range_.Recentre(x, y, width_, height_);
    }
    Resample();
}

BOOL GraphViewDialog::PreTranslateMessage(MSG* msg)
{
    // Keys act on release, and presses are swallowed, so holding a key down does not repeat the
    // action. Return and Escape pass on to the dialog's own handling.
    if (msg->hwnd == m_hWnd && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam != VK_RETURN &&
        msg->wParam != VK_ESCAPE) {
        if (msg->message == WM_KEYUP) OnKeyRelease(UINT(msg->wParam));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL GraphViewDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // Only a plain command is handled here; notifications and calls carrying extra data belong to
    // the base class.
    if (code != 0 || extra || handlerInfo) return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
    switch (id) {
    case ID_GRAPH_ZOOM_MODE: SetMode(kGraphZoom); break;
    case ID_GRAPH_TRANSLATE_MODE: SetMode(kGraphTranslate); break;
    case ID_GRAPH_POINT_MODE: SetMode(kGraphPointOnGraph); break;
    case ID_GRAPH_RESET:
        range_.Reset();
        Resample();
        break;
    case ID_GRAPH_ZOOM_IN:
        // A zoom refused at the extent limits returns 0, and the samples are still good.
        if (range_.ZoomIn()) Resample();
        break;
    case ID_GRAPH_ZOOM_OUT:
        if (range_.ZoomOut()) Resample();
        break;
    default:
        if (id >= ID_GRAPH_FUNCTION_FIRST && id < UINT(ID_GRAPH_FUNCTION_FIRST + kFunctions)) {
            SelectGraph(int(id - ID_GRAPH_FUNCTION_FIRST));
            break;
        }
        return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
    }
    // Needed for mode and graph changes too, since PublishText runs from Paint.
    Invalidate(FALSE);
    return TRUE;
}

LRESULT GraphViewDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The macros keep the sign: with the mouse captured, the stylus may be left of or above the
    // window and give negative positions.
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        Paint(dc);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint fills the whole area itself; erasing first
        // would flicker.
        return 1;
    case WM_LBUTTONDOWN:
        down_ = current_ = POINT{x, y};
        stylusDown_ = 1;
        moved_ = 0;
        // The capture brings the release here even when the stylus is lifted outside the window,
        // so stylusDown_ does not stay set.
        SetCapture(m_hWnd);
        return 0;
    case WM_MOUSEMOVE:
        if (!stylusDown_) return 0;
        if (mode_ == kGraphTranslate) {
            // Pans by the distance since the last move, then makes this position the new start.
            // Moves from 100 to 103 to 107 pan by 3 and then 4; without the update the second
            // would pan by 7.
            range_.Translate(x - down_.x, y - down_.y, width_, height_);
            down_ = POINT{x, y};
        }
        current_ = POINT{x, y};
        moved_ = 1;
        Invalidate(FALSE);
        return 0;
    case WM_LBUTTONUP:
        if (!stylusDown_) return 0;
        ReleaseCapture();
        OnStylusUp(x, y);
        return 0;
    case WM_SIZE: {
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        // Zero sides are ignored, because they would become divisors, and an unchanged size keeps
        // its surfaces and samples.
        if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0 && (LOWORD(lParam) != width_ || HIWORD(lParam) != height_)) {
            width_ = LOWORD(lParam);
            height_ = HIWORD(lParam);
            picture_.Release();
            cache_.Release();
            Resample();
        }
        return result;
    }
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
