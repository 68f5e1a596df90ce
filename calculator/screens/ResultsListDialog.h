// The full-screen list of a worksheet's results or rows: labels and values in two columns, closed with Done.
#pragma once
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CFont.h"

#include <string>
#include <vector>

class ResultsListDialog : public CDialog {
public:
    static constexpr int kMaxRows = 100;

    ResultsListDialog();

    // Appends a row; 0 when kMaxRows are held.
    int AddRow(const std::wstring& label, const std::wstring& value);
    // The row shown selected (0 unless set).
    int highlight;

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillList();
    void FitList();

    struct Row {
        std::wstring label;
        std::wstring value;
    };
    std::vector<Row> rows_;
    CFont designFont_;  // the template's font at the design dpi, where that is not the screen's
};
