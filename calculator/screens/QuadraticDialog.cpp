// The quadratic worksheet: the row texts are the coefficients, read when a result or the graph is asked for.
#include "QuadraticDialog.h"

#include "CalculatorCore.h"
#include "GraphViewDialog.h"
#include "QuadraticSolution.h"
#include "ResultsListDialog.h"

// Runs the quadratic worksheet on the row texts alone, with no model behind them. A worksheet key
// first takes over the display's value, then clears the rows, solves them or draws the curve;
// other keys and commands go to the base class.
QuadraticDialog::QuadraticDialog(SkinBitmap* background) : WorksheetDialog(background) {}

void QuadraticDialog::InitButtons()
{
    buttonNames_ = {L"WSDown", L"WSOptions", L"WSCalc", L"WSClear", L"BackSpace", L"WSUp", L"Close", L"WSGraph"};
    // Has to follow the list above whenever a button is added or removed.
    buttonCount_ = int(buttonNames_.size());
}

void QuadraticDialog::InitFields()
{
    fields_.clear();
    for (const wchar_t* label : {L"A", L"B", L"C"}) AddField(label, L"0.0", kFieldPlain);
    ShowOnDisplay(L"0.0");
}

void QuadraticDialog::ShowSolution()
{
    double coefficients[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The first row that does not parse ends the attempt: its label goes into the note, as in
        // "B: a number", and no results open.
        if (!ParseFieldNumber(fields_[size_t(i)].value, &coefficients[i])) {
            SetNote(fields_[size_t(i)].label + L": a number");
            return;
        }
    }
    const QuadraticSolution s = SolveQuadratic(coefficients[0], coefficients[1], coefficients[2]);
    ResultsListDialog results;
    for (const WorksheetField& field : fields_) results.AddRow(field.label, field.value);
    results.AddRow(L" ", L" ");
    results.AddRow(L"Sol. Type", s.type);
    results.AddRow(L"X1 = ", s.x1);
    // The label comes with the solution: "f(x) = " when A is 0, otherwise "X2 = ".
    results.AddRow(s.secondLabel, s.second);
    results.DoModal();
}

void QuadraticDialog::ShowGraph()
{
    GraphViewDialog view;
    view.ApplySettings(color1_, textColor_);
    // The texts go in unparsed, an empty one as 0: 1, -3 and 2 give (1)*X^2+(-3)*X+(2).
    view.AddFunction(QuadraticCurve(fields_[0].value, fields_[1].value, fields_[2].value), 0);
    view.DoModal();
}

int QuadraticDialog::OnCommand(int group, int code)
{
    if (group != kWorksheetKeyGroup) {
        WorksheetDialog::OnCommand(group, code);
        Invalidate(FALSE);
        return 0;
    }
    note_.clear();
    // Must precede the branches: solving and drawing read the rows, and a clear has to come after
    // it so that the zeros stay.
    TakeDisplayValue();
    if (code == kWsClear) {
        Core().PressKey(8, 0);
        for (WorksheetField& field : fields_) field.value = L"0";
        ResetSelection();
        ShowOnDisplay(L"0");
    } else if (code == kWsCalc) {
        ShowSolution();
    } else if (code == kWsGraph) {
        ShowGraph();
    } else {
        return WorksheetDialog::OnCommand(group, code);
    }
    Invalidate(FALSE);
    return 0;
}
