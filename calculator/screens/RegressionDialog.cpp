// The statistics worksheet: rows over the model, results, graph and CSV files.
#include "RegressionDialog.h"

#include "CalculatorCore.h"
#include "GraphViewDialog.h"
#include "MessageBoxSink.h"
#include "ResultsListDialog.h"
#include "ScreenState.h"
#include "Settings.h"
#include "StatisticsCsv.h"

#include <commdlg.h>

#include <algorithm>

namespace {

// Edits 25 pairs as alternating x and y rows and turns them into statistics, a graph or a CSV
// file. The model holds the numbers; the rows are text copies of it, refreshed by
// TakeDisplayValue. Redraw carries the display's number into the model at the selected row, and
// OnCommand runs the worksheet keys. Typing does not update the statistics, so ShowResults and
// ShowGraph first set the kind from the settings and call Compute.
constexpr int kRows = 2 * 25;
// The written null and the literal's own terminator together make the double null that ends a
// filter list.
const wchar_t kFilter[] = L"CSV File (*.csv)\0*.csv\0";

// The CSV file box over the main dialog, filling `path` (MAX_PATH characters); `flags` add to the shared ones.
OPENFILENAMEW CsvFileBox(wchar_t* path, const wchar_t* title, DWORD flags)
{
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = Screens().mainDialog;
    ofn.lpstrFilter = kFilter;
    // The box writes the chosen name through this pointer, so the buffer must outlive the returned
    // struct. Its content on entry is the suggested name, hence the callers pass it zeroed.
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = title;
    // The program's device paths are relative to the current folder: the box must not move it.
    ofn.Flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY | flags;
    return ofn;
}

} // namespace

RegressionDialog::RegressionDialog(SkinBitmap* background) : WorksheetDialog(background) {}

void RegressionDialog::InitButtons()
{
    buttonNames_ = {L"WSDown", L"WSOptions", L"WSCalc", L"WSClear", L"BackSpace",
                    L"WSUp",   L"Close",     L"WSGraph", L"WSLoad", L"WSSave"};
    buttonCount_ = int(buttonNames_.size());
}

void RegressionDialog::InitFields()
{
    fields_.clear();
    // Pair j takes fields 2j and 2j + 1; RowText and Redraw rely on this order to find the pair
    // again.
    for (int j = 0; j < kRows / 2; ++j) {
        AddField(L"x" + std::to_wstring(j), L"0", kFieldPlain);
        AddField(L"y" + std::to_wstring(j), L"0", kFieldPlain);
    }
    TakeDisplayValue();
}

// Even rows are x and odd rows y: row 7 is y3, as 7 % 2 = 1 and 7 / 2 = 3.
std::wstring RegressionDialog::RowText(int index) const
{
    return NumberText(index % 2 == 0 ? model_.GetX(index / 2) : model_.GetY(index / 2));
}

void RegressionDialog::TakeDisplayValue()
{
    for (size_t i = 0; i < fields_.size(); ++i) fields_[i].value = RowText(int(i));
}

void RegressionDialog::Redraw()
{
    WorksheetDialog::Redraw();
    double v = 0;
    // Display text that does not parse as a number leaves the stored value as it is.
    if (!ParseFieldNumber(DisplayValue(), &v)) return;
    const int i = SelectedField();
    const int stored = i % 2 == 0 ? model_.SetX(v, i / 2) : model_.SetY(v, i / 2);
    if (!stored) SetNote(fields_[size_t(i)].label + L": fill the pairs in order");
    PublishText();
}

std::wstring RegressionDialog::CurveText(const RegressionModel& constModel)
{
    // The getters run on a copy, so the caller's model stays unchanged.
    RegressionModel model = constModel;
    double a = 0, b = 0;
    if (!model.GetIntercept(&a) || !model.GetSlope(&b)) return L"";
    // The brackets keep a minus sign apart from the operators, and a factor appended below binds
    // to the slope alone: intercept 2 and slope -3 give (2)+(-3)*X.
    const std::wstring fit = L"(" + NumberText(a) + L")+(" + NumberText(b) + L")";
    switch (model.GetKind()) {
    case kRegressionLinear: return fit + L"*X";
    case kRegressionNaturalLog: return fit + L"*ln(X)";
    case kRegressionLog10: return fit + L"*log(X)";
    // Here and in the power case the fitted line describes ln y, so all of it goes inside exp: e^a
    // times e^(bX) here, e^a times X^b below.
    case kRegressionExponential: return L"exp(" + fit + L"*X)";
    case kRegressionPower: return L"exp(" + fit + L"*ln(X))";
    default: return L"";
    }
}

void RegressionDialog::ShowResults()
{
    model_.SetKind(int(GetSettings()->regressionMode));
    model_.Compute();
    using Getter = int (RegressionModel::*)(double*);
    // A null getter makes a blank separator row. The 16 rows stay below the list's kMaxRows, so
    // AddRow's result needs no check.
    static const struct {
        const wchar_t* label;
        Getter get;
    } kRowsShown[] = {{L"Mean x", &RegressionModel::GetMeanX},
                      {L"Sx", &RegressionModel::GetPopStdDevX},
                      {L"std dev x", &RegressionModel::GetStdDevX},
                      {L"Mean y", &RegressionModel::GetMeanY},
                      {L"Sy", &RegressionModel::GetPopStdDevY},
                      {L"std dev y", &RegressionModel::GetStdDevY},
                      {L"", nullptr},
                      {L"Sum x", &RegressionModel::GetSumX},
                      {L"Sum x\x00B2", &RegressionModel::GetSumX2},
                      {L"Sum y", &RegressionModel::GetSumY},
                      {L"Sum y\x00B2", &RegressionModel::GetSumY2},
                      {L"Sum xy", &RegressionModel::GetSumXY},
                      {L"", nullptr},
                      {L"Y Int", &RegressionModel::GetIntercept},
                      {L"Slope", &RegressionModel::GetSlope},
                      {L"Regression", &RegressionModel::GetCorrelation}};
    ResultsListDialog results;
    for (const auto& row : kRowsShown) {
        double v = 0;
        // A statistic the values do not define (too few, unequal counts, a logarithm of 0) says so.
        const std::wstring value = !row.get ? L"" : (model_.*row.get)(&v) ? NumberText(v) : L"undefined";
        results.AddRow(row.label, value);
    }
    results.DoModal();
}

void RegressionDialog::ShowGraph()
{
    model_.SetKind(int(GetSettings()->regressionMode));
    model_.Compute();
    GraphViewDialog view;
    view.ApplySettings(color1_, textColor_);
    const std::wstring curve = CurveText(model_);
    if (!curve.empty()) view.AddFunction(curve, 0);
    // One column can hold more values than the other; only complete pairs become points.
    const int pairs = std::min(model_.GetCountX(), model_.GetCountY());
    for (int j = 0; j < pairs; ++j) view.AddPoint(model_.GetX(j), model_.GetY(j));
    // The range starts at pair 0 and widens over the rest: x values 3, 1, 4 give 1 to 4. With two
    // pairs or fewer the view keeps its own range.
    if (pairs > 2) {
        double xmin = model_.GetX(0), xmax = xmin, ymin = model_.GetY(0), ymax = ymin;
        for (int j = 1; j < pairs; ++j) {
            xmin = std::min(xmin, model_.GetX(j));
            xmax = std::max(xmax, model_.GetX(j));
            ymin = std::min(ymin, model_.GetY(j));
            ymax = std::max(ymax, model_.GetY(j));
        }
        view.FitRange(xmin, xmax, ymin, ymax);
    }
    view.DoModal();
}

void RegressionDialog::LoadFile()
{
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW ofn = CsvFileBox(path, L"Open CSV File", OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    if (!GetOpenFileNameW(&ofn)) return;
    // Reading into a separate model keeps the current pairs when the file fails to load or holds
    // none.
    RegressionModel loaded;
    // The assignment below replaces the whole model, so the kind in use has to be carried over.
    loaded.SetKind(model_.GetKind());
    if (!statistics_csv::Load(path, loaded)) {
        ShowMessageBox(L"Could Not Open File for Reading", nullptr);
        return;
    }
    if (loaded.GetCountX() == 0) {
        SetNote(L"No pairs found in the file");
        return;
    }
    model_ = loaded;
    ResetSelection();
    InitFields();
    // Redraw stores whatever the display shows into the selected row, so an old number left there
    // could overwrite a loaded value.
    ShowOnDisplay(fields_.front().value);
}

void RegressionDialog::SaveFile()
{
    if (model_.GetCountX() == 0) {
        ShowMessageBox(L"There are no Values to Store", nullptr);
        return;
    }
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW ofn = CsvFileBox(path, L"Save to CSV File", OFN_OVERWRITEPROMPT);
    if (!GetSaveFileNameW(&ofn)) return;
    if (!statistics_csv::Save(statistics_csv::WithExtension(path), model_))
        ShowMessageBox(L"Could Not Open File for Writing", nullptr);
}

int RegressionDialog::OnCommand(int group, int code)
{
    if (group != kWorksheetKeyGroup) return WorksheetDialog::OnCommand(group, code);
    // Cleared before the command runs, so that a note set by LoadFile survives to the repaint.
    note_.clear();
    switch (code) {
    case kWsUp:
    case kWsDown:
        Core().PressKey(8, 0);
        OnKey(code == kWsUp ? VK_UP : VK_DOWN);
        break;
    case kWsClear:
        // The model is emptied first because InitFields takes the row texts from it.
        model_.Clear();
        InitFields();
        ResetSelection();
        ShowOnDisplay(fields_.front().value);
        break;
    case kWsCalc: ShowResults(); break;
    case kWsGraph: ShowGraph(); break;
    case kWsLoad: LoadFile(); break;
    case kWsSave: SaveFile(); break;
    default: return WorksheetDialog::OnCommand(group, code);
    }
    Invalidate(FALSE);
    return 0;
}
