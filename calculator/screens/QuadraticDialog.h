// The quadratic equation worksheet: coefficients A, B and C, their roots in the results list and the parabola
// in the graph view.
#pragma once
#include "WorksheetDialog.h"

class QuadraticDialog : public WorksheetDialog {
public:
    explicit QuadraticDialog(SkinBitmap* background);
    ~QuadraticDialog() override = default;

    int OnCommand(int group, int code) override;

protected:
    void InitButtons() override;
    void InitFields() override;

private:
    void ShowSolution();
    void ShowGraph();
};
