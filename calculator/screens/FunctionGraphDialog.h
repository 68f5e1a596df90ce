// The function graph worksheet: four functions of X typed as expressions (the calculator runs in expression
// entry meanwhile) and plotted in the graph view; three pages of keys for the functions and brackets.
#pragma once
#include "WorksheetDialog.h"

class FunctionGraphDialog : public WorksheetDialog {
public:
    static constexpr int kPages = 3;

    explicit FunctionGraphDialog(SkinBitmap* background);
    ~FunctionGraphDialog() override;

    BOOL OnInitDialog() override;
    int OnCommand(int group, int code) override;
    void OnKey(UINT key) override;
    void CommitSelected() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void InitButtons() override;
    void LayoutButtons(int width, int height) override;
    void InitFields() override;
    void PaintButtons(HDC dc, const RECT& clip) override;
    // The selected row shows the expression as typed, not the formatted display.
    void TakeDisplayValue() override { CommitSelected(); }
    int SaveToRegistry() override;
    int OnButtonDown(POINT p) override;
    int OnButtonUp(POINT p) override;
    void OnButtonMove(POINT p) override;

private:
    SkinButton* PageButtons();
    void Plot();

    std::vector<std::wstring> pageNames_[kPages];
    SkinButton extraButtons_[kPages - 1][kMaxButtons];
    int page_;
    int savedEntryMode_;
};
