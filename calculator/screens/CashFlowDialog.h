// The cash flow worksheet: thirty cash values with their frequencies, listed whole by Calc.
#pragma once
#include "WorksheetDialog.h"

class CashFlowDialog : public WorksheetDialog {
public:
    explicit CashFlowDialog(SkinBitmap* background);
    ~CashFlowDialog() override = default;

    int OnCommand(int group, int code) override;

protected:
    void InitButtons() override;
    void InitFields() override;
};
