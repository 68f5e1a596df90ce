// The function graph worksheet: expression rows, three key pages, registry texts and the plot.
#include "FunctionGraphDialog.h"

#include "CalculatorCore.h"
#include "ExpressionTextUtils.h"
#include "GraphViewDialog.h"
#include "ScreenState.h"
#include "WorksheetStore.h"

namespace {

// Edits four functions of X as worksheet rows and hands them to a modal graph view. The selected
// row's text lives in the calculator core while it is being typed, so it must be committed to its
// row before the selection moves, the rows are plotted or they are saved. Three sets of ten keys
// share one area, and page_ chooses the set that is drawn and receives taps. The core runs in
// expression entry from OnInitDialog until WM_DESTROY, when the earlier mode is put back.
constexpr int kRows = 4;
constexpr unsigned kTextCapacity = 512;
const wchar_t* const kDefaults[kRows] = {L"sin(X*57.3)", L"X^3-X^2", L"X^3-X^2+X", L"X^2"};

// Rows count from 0 here but from 1 in their labels: WSGraph_0 holds F1(X).
std::wstring RegistryName(int row) { return L"WSGraph_" + std::to_wstring(row); }

} // namespace

FunctionGraphDialog::FunctionGraphDialog(SkinBitmap* background)
    : WorksheetDialog(background), page_(0), savedEntryMode_(0)
{
    showStatus_ = 0;
}

FunctionGraphDialog::~FunctionGraphDialog() = default;

BOOL FunctionGraphDialog::OnInitDialog()
{
    // Read before the mode is changed; WindowProc restores this value when the window is
    // destroyed.
    savedEntryMode_ = Core().GetEntryMode();
    Core().SetEntryMode(kModeExpression);
    return WorksheetDialog::OnInitDialog();
}

void FunctionGraphDialog::InitButtons()
{
    // Every page has ten names and ends with WSBack and WSNext, so the paging keys keep their
    // places when the page turns.
    pageNames_[0] = {L"WSDown", L"WSOptions", L"fx", L"WSClear", L"BackSpace",
                     L"WSUp", L"Close", L"WSGraph", L"WSBack", L"WSNext"};
    pageNames_[1] = {L"10ToTheX", L"eToTheX", L"Factorial", L"OpenBracket", L"CloseBracket",
                     L"Log", L"ln", L"XTotheY", L"WSBack", L"WSNext"};
    pageNames_[2] = {L"SinInverse", L"CosInverse", L"TanInverse", L"DRG", L"Pi",
                     L"Sin", L"Cos", L"Tan", L"WSBack", L"WSNext"};
    buttonNames_ = pageNames_[0];
    buttonCount_ = kMaxButtons;
}

void FunctionGraphDialog::LayoutButtons(int width, int height)
{
    CreateButtonSet(buttons_, pageNames_[0], width, height);
    // All pages are laid out together, so turning a page only changes page_ and redraws. Page p
    // uses extraButtons_[p - 1], since page 0 has the base class's buttons_.
    for (int p = 1; p < kPages; ++p) CreateButtonSet(extraButtons_[p - 1], pageNames_[p], width, height);
}

SkinButton* FunctionGraphDialog::PageButtons() { return page_ == 0 ? buttons_ : extraButtons_[page_ - 1]; }

void FunctionGraphDialog::InitFields()
{
    fields_.clear();
    for (int i = 0; i < kRows; ++i) {
        std::wstring text;
        // A row that cannot be read from the registry starts with its built-in example.
        if (!worksheet_store::ReadText(RegistryName(i).c_str(), &text, kTextCapacity)) text = kDefaults[i];
        AddField(L"F" + std::to_wstring(i + 1) + L"(X)", text, kFieldPlain);
    }
    ShowOnDisplay(fields_[size_t(SelectedField())].value);
}

void FunctionGraphDialog::CommitSelected()
{
    wchar_t expression[CalculatorCore::kTextSize] = {};
    Core().GetExpressionLine(expression);
    // The check keeps an empty or shorter field list from being indexed past its end.
    if (SelectedField() < int(fields_.size())) fields_[size_t(SelectedField())].value = expression;
}

void FunctionGraphDialog::OnKey(UINT key)
{
    if (key != VK_UP && key != VK_DOWN) {
        WorksheetDialog::OnKey(key);
        return;
    }
    // Must come before the base class handles the key: once the selection has moved, the typed
    // text would be stored in the wrong row.
    CommitSelected();
    const int before = SelectedField();
    WorksheetDialog::OnKey(key);
    // The selection did not move, so the expression being edited is left alone.
    if (SelectedField() == before) return;
    // The newly selected function becomes the expression being edited.
    Core().PressKey(8, 0);
    ShowOnDisplay(fields_[size_t(SelectedField())].value);
}

void FunctionGraphDialog::PaintButtons(HDC dc, const RECT& clip)
{
    SkinButton* buttons = PageButtons();
    for (int i = 0; i < kMaxButtons; ++i) buttons[i].Draw(dc, clip, 1);
}

int FunctionGraphDialog::OnButtonDown(POINT p)
{
    // A tap on a row is used up here and does not reach the keys.
    if (HitTestFields(p)) return 1;
    SkinButton* buttons = PageButtons();
    for (int i = 0; i < kMaxButtons; ++i) buttons[i].OnMouseDown(p);
    return 0;
}

int FunctionGraphDialog::OnButtonUp(POINT p)
{
    SkinButton* buttons = PageButtons();
    for (int i = 0; i < kMaxButtons; ++i) buttons[i].OnMouseUp(p);
    return 0;
}

void FunctionGraphDialog::OnButtonMove(POINT p)
{
    SkinButton* buttons = PageButtons();
    for (int i = 0; i < kMaxButtons; ++i) buttons[i].OnMouseMove(p);
}

void FunctionGraphDialog::Plot()
{
    CommitSelected();
    GraphViewDialog view;
    view.ApplySettings(color1_, textColor_);
    ExpressionTextUtils texts;
    for (int i = 0; i < kRows; ++i) {
        // A reference, so the brackets added below stay in the row and are saved with it.
        std::wstring& text = fields_[size_t(i)].value;
        // Room for the text, one closing bracket for each open one and the final zero: "sin(X"
        // takes 5 + 1 + 1 = 7 characters.
        std::vector<wchar_t> closed(text.size() + size_t(texts.CountOpen(text.c_str())) + 1, L'\0');
        std::copy(text.begin(), text.end(), closed.begin());
        texts.CloseParentheses(closed.data());
        text = closed.data();
        // Empty rows are not plotted, but the others keep their own row number: with F2 empty, F3
        // is still passed as 2.
        if (!text.empty()) view.AddFunction(text, i);
    }
    // The selected row keeps its added brackets as the expression being edited.
    Core().PressKey(8, 0);
    ShowOnDisplay(fields_[size_t(SelectedField())].value);
    view.DoModal();
}

int FunctionGraphDialog::OnCommand(int group, int code)
{
    if (group != kWorksheetKeyGroup) {
        WorksheetDialog::OnCommand(group, code);
        Invalidate(FALSE);
        return 0;
    }
    switch (code) {
    case kWsClear:
        for (WorksheetField& field : fields_) field.value.clear();
        // Clearing the rows is not enough: the core still holds the selected expression, and the
        // next commit would bring it back.
        Core().PressKey(8, 0);
        break;
    case kWsGraph: Plot(); break;
    case kWsNext: page_ = (page_ + 1) % kPages; break;
    // Adding kPages - 1 steps back without going negative: from page 0, (0 + 2) % 3 gives page 2.
    case kWsBack: page_ = (page_ + kPages - 1) % kPages; break;
    // Not passed to the base class; the key only causes a redraw.
    case kWsCalc: break;
    default: return WorksheetDialog::OnCommand(group, code);
    }
    Invalidate(FALSE);
    return 0;
}

int FunctionGraphDialog::SaveToRegistry()
{
    int saved = 1;
    for (int i = 0; i < kRows && i < int(fields_.size()); ++i)
        if (!worksheet_store::WriteText(RegistryName(i).c_str(), fields_[size_t(i)].value)) saved = 0;
    // A failed write does not stop the remaining rows from being written, but makes the result 0.
    return saved;
}

LRESULT FunctionGraphDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DESTROY) return WorksheetDialog::WindowProc(message, wParam, lParam);
    // The base class handles the message first, while the core is still in expression entry; the
    // mode is put back after that.
    const LRESULT result = WorksheetDialog::WindowProc(message, wParam, lParam);
    // The calculator goes back to the entry mode it had, with a fresh entry.
    Core().PressEdit(0);
    Core().SetEntryMode(savedEntryMode_);
    Core().PressKey(8, 0);
    return result;
}
