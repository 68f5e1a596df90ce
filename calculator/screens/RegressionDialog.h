// The statistics worksheet: (x, y) pairs of a RegressionModel, their statistics and fit in the results list, the
// points with the fitted curve in the graph view, and CSV files.
#pragma once
#include "RegressionModel.h"
#include "WorksheetDialog.h"

class RegressionDialog : public WorksheetDialog {
public:
    explicit RegressionDialog(SkinBitmap* background);
    ~RegressionDialog() override = default;

    int OnCommand(int group, int code) override;
    // Every key typed goes into the model at the selected row.
    void Redraw() override;

    // The fitted curve of the model's kind as an expression in X; empty when there is none.
    static std::wstring CurveText(const RegressionModel& model);

protected:
    void InitButtons() override;
    void InitFields() override;
    // The rows show the model's values, not the display.
    void TakeDisplayValue() override;

private:
    void ShowResults();
    void ShowGraph();
    void LoadFile();
    void SaveFile();
    std::wstring RowText(int index) const;

    RegressionModel model_;
};
