// The worksheet base: rows, buttons, paint, stylus and keys, and the link to the calculator display.
#include "WorksheetDialog.h"

#include "AbacorResources.h"
#include "CalculatorCore.h"
#include "DisplayWindow.h"
#include "HelpFile.h"
#include "MainDialog.h"
#include "PaintMessage.h"
#include "ScreenState.h"
#include "SysUtil.h"

#include <windowsx.h>

namespace {

// Design pixels of the rows: row r's text starts at y 19 r + 15.
constexpr int kRowPitch = 19;
// Text top of row 0. Row 3 therefore ends at 4 * 19 + 15 = 91, the lower limit of a row tap in
// HitTestFields.
constexpr int kRowTop = 7 + 8;
constexpr int kStripWidth = 30;

} // namespace

// Colours and font are placeholders until LayoutSkin reads the skin. A derived class with fewer
// than ten keys must lower buttonCount_ before OnInitDialog runs, because the frame height and the
// button names depend on it.
WorksheetDialog::WorksheetDialog(SkinBitmap* background)
    : CDialog(IDD_CHILD), firstRow_(0), selectedRow_(0), buttonCount_(kMaxButtons), showStatus_(1), textColor_(0),
      color1_(0), font_(L"Tahoma"), background_(background), sys_(GetSysUtil())
{
}

WorksheetDialog::~WorksheetDialog() = default;

CalculatorCore& WorksheetDialog::Core() const { return *Screens().core; }

// The order matters: LayoutSkin creates the buttons from the names InitButtons collected, and
// stored inputs are loaded before InitFields so that an override can build its rows from them.
BOOL WorksheetDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitButtons();
    LayoutSkin();
    LoadFromRegistry();
    InitFields();
    Core().SetNumberBase(10);
    return TRUE;
}

void WorksheetDialog::LayoutSkin()
{
    const std::wstring display = L"Display";
    const COLORREF c1 = sys_->ReadSkinColor(display, L"Color1", 0);
    const COLORREF c2 = sys_->ReadSkinColor(display, L"Color2", 0);
    const COLORREF h1 = sys_->ReadSkinColor(display, L"HiLite1", 0);
    const COLORREF h2 = sys_->ReadSkinColor(display, L"HiLite2", 0);
    const int type = sys_->ReadSkinInt(display, L"Type", 0);
    textColor_ = sys_->ReadSkinColor(display, L"TextColor", 0);
    color1_ = c1;
    font_ = sys_->ReadSkinString(display, L"TextFont", L"Tahoma");
    // More than five buttons need a second key row above the first, so the frame ends at 95
    // instead of 113.
    const int bottom = buttonCount_ > 5 ? 95 : 113;
    frame_.Create(RECT{S(3), S(3), S(237), S(bottom)}, c1, c2, h1, h2, type, nullptr);
    // Unscaled this gives (240 - 14) / 5 = 45: five columns, 48 apart from x 1, end at 238.
    LayoutButtons((S(240) - 2 * (S(1) + 2 * S(3))) / 5, S(17));
}

void WorksheetDialog::InitButtons()
{
    buttonNames_.clear();
    for (int i = 0; i < buttonCount_; ++i) buttonNames_.push_back(std::to_wstring(i));
}

void WorksheetDialog::CreateButtonSet(SkinButton* buttons, const std::vector<std::wstring>& names, int width,
                                      int height)
{
    for (size_t i = 0; i < names.size() && i < size_t(kMaxButtons); ++i) {
        const int column = int(i) % 5;
        const int left = S(1) + column * (width + S(3));
        // The first five buttons fill the bottom row and the rest go above it. Button 7 lands in
        // column 2 of the upper row, whose bottom is 133 - 17 - 1 = 115 unscaled for keys 17 high.
        const int bottom = i < 5 ? S(133) : S(133) - height - S(3) / 2;
        buttons[i].Create(RECT{left, bottom - height, left + width, bottom}, names[i].c_str(), m_hWnd, m_hWnd,
                          WM_KEYPAD_KEY, 4, 0);
    }
}

void WorksheetDialog::LayoutButtons(int width, int height) { CreateButtonSet(buttons_, buttonNames_, width, height); }

void WorksheetDialog::AddField(const std::wstring& label, const std::wstring& value, int type)
{
    WorksheetField field;
    field.label = label;
    field.value = value;
    field.type = type;
    fields_.push_back(field);
}

void WorksheetDialog::InitFields()
{
    fields_.clear();
    for (int i = 0; i < 20; ++i) AddField(L"X" + std::to_wstring(i), L"0", kFieldPlain);
}

// Moves only the indices. The display still holds the old row's value, so the caller must put row
// 0's value there before the next TakeDisplayValue copies it into that row.
void WorksheetDialog::ResetSelection()
{
    firstRow_ = 0;
    selectedRow_ = 0;
}

std::wstring WorksheetDialog::DisplayValue() const
{
    wchar_t text[CalculatorCore::kTextSize] = {};
    Core().GetDisplayText(text);
    return text;
}

void WorksheetDialog::ShowOnDisplay(const std::wstring& text) { Core().SetDisplayText(text.c_str()); }

// The display is the master copy of the selected row: a value written straight into that field is
// lost here unless it also went through ShowOnDisplay. The check covers a worksheet without rows.
void WorksheetDialog::TakeDisplayValue()
{
    if (SelectedField() < int(fields_.size())) fields_[size_t(SelectedField())].value = DisplayValue();
}

void WorksheetDialog::Redraw()
{
    note_.clear();
    Invalidate(FALSE);
    PublishText();
}

void WorksheetDialog::OnKey(UINT key)
{
    const int count = int(fields_.size());
    if (key == VK_UP || key == VK_DOWN) {
        // Cleared first, so that a note set by CommitSelected or SaveInputs below is still there
        // to be drawn.
        note_.clear();
        // Commit and save both run while the indices still name the row being left, and in this
        // order, so that the save sees the committed value.
        CommitSelected();
        SaveInputs();
        if (key == VK_UP && SelectedField() > 0) {
            // A field above while the top row is selected means firstRow_ is at least 1, so it
            // cannot turn negative.
            if (selectedRow_ == 0) --firstRow_;
            else --selectedRow_;
        } else if (key == VK_DOWN && SelectedField() + 2 <= count) {
            // On the bottom row the list scrolls and the bar stays: firstRow_ 0 with selectedRow_
            // 3 becomes 1 with 3, which is field 4.
            if (selectedRow_ == kVisibleRows - 1) ++firstRow_;
            else ++selectedRow_;
        } else {
            Invalidate(FALSE);
            return;
        }
        // Must come before any paint or PublishText: both copy the display into the selected row,
        // and would otherwise overwrite the new row with the old row's number.
        ShowOnDisplay(fields_[size_t(SelectedField())].value);
        Invalidate(FALSE);
        PublishText();
        return;
    }
    Redraw();
    Invalidate(FALSE);
}

void WorksheetDialog::SaveInputs()
{
    if (SaveToRegistry() || saveFailureNoted_) return;
    // Later failures stay silent because this is not reset here. The text is appended to a note
    // from CommitSelected, so a refused value is still reported.
    saveFailureNoted_ = 1;
    const std::wstring failed = L"Inputs not saved";
    SetNote(note_.empty() ? failed : note_ + L"; " + failed);
}

int WorksheetDialog::OnCommand(int group, int code)
{
    if (group != kWorksheetKeyGroup) {
        ::PostMessageW(Screens().mainDialog, WM_KEYPAD_KEY, WPARAM(group), LPARAM(code));
        return 0;
    }
    if (code == kWsUp) OnKey(VK_UP);
    else if (code == kWsDown) OnKey(VK_DOWN);
    else if (code == kWsOptions) RequestOptions();
    Invalidate(FALSE);
    return 0;
}

void WorksheetDialog::RequestOptions()
{
    // Committed first, because SendMessage returns only after the main dialog has handled the
    // pick.
    CommitSelected();
    ::SendMessageW(Screens().mainDialog, WM_MENU_PICK, WPARAM(MainDialog::GetInstance()->MenuKinds().size() + 1), 0);
}

int WorksheetDialog::HitTestFields(POINT p)
{
    // The strip is split by height: up to 24 moves up, up to 70 opens help, up to 96 moves down.
    // Anything lower returns 0, so the buttons get the tap.
    if (p.x < S(kStripWidth)) {
        if (p.y < S(24)) OnKey(VK_UP);
        else if (p.y < S(70)) ShowHelp();
        else if (p.y < S(96)) OnKey(VK_DOWN);
        else return 0;
        return 1;
    }
    if (p.y >= S(kVisibleRows * kRowPitch + kRowTop)) return 0;
    // Finds the row whose band holds the tap. Unscaled, y 50 passes 34, the top of row 1, but not
    // 53, the top of row 2, so the result is row 1.
    int row = 0;
    while (row < kVisibleRows - 1 && p.y >= S((row + 1) * kRowPitch + kRowTop)) ++row;
    // A tap below the last field is taken but selects nothing. The loops that follow rely on this
    // check: Down does not move past the last field, so they would never reach such a row. They
    // step through OnKey so that each row passed is committed and the next one shown.
    if (firstRow_ + row >= int(fields_.size())) return 1;
    while (selectedRow_ < row) OnKey(VK_DOWN);
    while (selectedRow_ > row) OnKey(VK_UP);
    return 1;
}

void WorksheetDialog::ShowHelp() { sys_->StartHelp(HelpLine(L"").c_str()); }

int WorksheetDialog::OnButtonDown(POINT p)
{
    if (HitTestFields(p)) return 1;
    for (int i = 0; i < buttonCount_; ++i) buttons_[i].OnMouseDown(p);
    return 0;
}

int WorksheetDialog::OnButtonUp(POINT p)
{
    for (int i = 0; i < buttonCount_; ++i) buttons_[i].OnMouseUp(p);
    return 0;
}

void WorksheetDialog::OnButtonMove(POINT p)
{
    for (int i = 0; i < buttonCount_; ++i) buttons_[i].OnMouseMove(p);
}

void WorksheetDialog::Text(HDC dc, int x, int y, int height, int weight, COLORREF color, const std::wstring& text,
                           int alignment)
{
    sys_->DrawSkinText(S(x), S(y), S(height), weight, font_.c_str(), text.c_str(), dc, color, alignment, kKeyColor);
}

void WorksheetDialog::DrawArrow(HDC dc, int x, int top, int up)
{
    // A triangular head on a short shaft, 12 wide and 17 high.
    const int dy[7] = {0, 7, 7, 17, 17, 7, 7};
    // Offsets from the centre line, so the arrow spans x - 6 to x + 6. The down arrow mirrors the
    // heights as 17 - dy, which puts the tip at top + 17.
    const int dx[7] = {0, 6, 2, 2, -2, -2, -6};
    POINT points[7];
    for (int i = 0; i < 7; ++i)
        points[i] = POINT{S(x) + S(dx[i]), up ? S(top) + S(dy[i]) : S(top) + S(17) - S(dy[i])};
    HPEN pen = CreatePen(PS_SOLID, 1, textColor_);
    HBRUSH brush = CreateSolidBrush(textColor_);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, points, 7);
    // The old objects go back first, since a pen or brush should not be deleted while selected
    // into a device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void WorksheetDialog::PaintFields(HDC dc)
{
    if (firstRow_ > 0) DrawArrow(dc, 11, 7, 1);
    // With 20 fields the down arrow disappears at firstRow_ 16, when 16 + 4 reaches the last one.
    if (int(fields_.size()) > firstRow_ + kVisibleRows) DrawArrow(dc, 11, 3 * kRowPitch + 7, 0);
    TakeDisplayValue();
    for (int r = 0; r < kVisibleRows && firstRow_ + r < int(fields_.size()); ++r) {
        const WorksheetField& field = fields_[size_t(firstRow_ + r)];
        const int y = kRowPitch * r + kRowTop;
        Text(dc, 18, y, 20, 700, textColor_, field.label, 0);
        Text(dc, 75, y, 20, 700, textColor_, L"=", 0);
        const std::wstring shown = DrawnFieldText(field.value, field.type);
        if (r != selectedRow_) {
            Text(dc, 90, y, 20, 700, textColor_, shown, 0);
            continue;
        }
        // The selected value in colour 1 on a bar of the text colour: colour 1 is the frame's own fill.
        RECT bar = {S(87), S(y + 1), S(234), S(y + kRowPitch)};
        HBRUSH brush = CreateSolidBrush(textColor_);
        FillRect(dc, &bar, brush);
        DeleteObject(brush);
        Text(dc, 90, y, 20, 700, color1_, shown.empty() ? L" " : shown, 0);
    }
}

void WorksheetDialog::PaintButtons(HDC dc, const RECT& clip)
{
    for (int i = 0; i < buttonCount_; ++i) buttons_[i].Draw(dc, clip, 1);
}

void WorksheetDialog::PaintDecoration(HDC dc)
{
    for (int y : {31, 33, 35}) Text(dc, 11, y, 28, 700, textColor_, L"\x2022", 1);
    // The help mark: a "?" in colour 1 on the disc the bullets make.
    HGDIOBJ old = SelectObject(dc, KeyFonts[2]);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color1_);
    RECT mark = {S(6), S(39), S(17), S(57)};
    DrawTextW(dc, L"?", 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    if (old) SelectObject(dc, old);
}

void WorksheetDialog::PaintStatus(HDC dc)
{
    // A note takes the whole line and is drawn even when showStatus_ is 0.
    if (!note_.empty()) {
        Text(dc, 30, 4, 12, 700, textColor_, note_, 0);
        return;
    }
    if (!showStatus_) return;
    CalculatorCore& core = Core();
    if (core.GetNumberBase() != 10) {
        Text(dc, 75, 4, 12, 400, textColor_, DisplayWindow::BaseName(core.GetNumberBase()), 2);
    } else {
        wchar_t expression[CalculatorCore::kTextSize] = {};
        core.GetExpressionLine(expression);
        Text(dc, 75, 4, 12, 400, textColor_, expression, 2);
        static const wchar_t* const kAngles[] = {L"DEG", L"RAD", L"GRAD"};
        const int mode = core.GetAngleMode();
        if (mode >= 0 && mode <= 2) Text(dc, 110, 4, 12, 400, textColor_, kAngles[mode], 2);
    }
    for (int i = 0; i < 5; ++i)
        if (core.IsMemorySet(i)) Text(dc, 151 + 20 * i, 4, 12, 400, textColor_, L"M" + std::to_wstring(i + 1), 2);
}

// Two rows with the first selected and a failed save give "*X0=5|X1=0|!Inputs not saved". Values
// appear in full here, not shortened as in the drawn rows.
void WorksheetDialog::PublishText()
{
    TakeDisplayValue();
    std::wstring text;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i) text += L"|";
        if (int(i) == SelectedField()) text += L"*";
        text += fields_[i].label + L"=" + fields_[i].value;
    }
    if (!note_.empty()) text += L"|!" + note_;
    // Compared first, so that repaints with unchanged rows do not set the window text again.
    if (CWnd::GetWindowTextOf(m_hWnd) != text.c_str()) ::SetWindowTextW(m_hWnd, text.c_str());
}

void WorksheetDialog::Paint(HDC target, const RECT& paintRect)
{
    RECT client;
    GetClientRect(&client);
    Surface picture;
    // Without the off-screen picture nothing is drawn and the window text stays as it was.
    if (!picture.CreateSized(target, client.right, client.bottom, 0, 1, 0)) return;
    HDC dc = picture.Dc();
    // Layers go from back to front: the background and frame would cover the rows if drawn later.
    sys_->TileBackground(dc, client, background_, 0);
    frame_.Draw(dc);
    PaintButtons(dc, client);
    PaintFields(dc);
    PaintStatus(dc);
    PaintDecoration(dc);
    picture.CopyTo(target, paintRect);
    PublishText();
}

LRESULT WorksheetDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        return AnswerPaint(m_hWnd, [this](HDC dc, const RECT& part) { Paint(dc, part); });
    // Nothing is erased, because Paint builds the full client picture off screen; erasing first
    // would only flicker.
    case WM_ERASEBKGND:
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick double tap arrives as this message and has to count as a press
    // of its own.
    case WM_LBUTTONDBLCLK:
        OnButtonDown(p);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(p);
        return 0;
    case WM_MOUSEMOVE:
        OnButtonMove(p);
        return 0;
    case WM_KEYPAD_KEY:
        OnCommand(int(wParam), int(lParam));
        PublishText();
        return 0;
    case WM_DESTROY:
        // Close keeps what was typed into the selected row.
        CommitSelected();
        // Called directly instead of through SaveInputs, as a note could no longer be seen on a
        // closing window.
        SaveToRegistry();
        return CDialog::WindowProc(message, wParam, lParam);
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
