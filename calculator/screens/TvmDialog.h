// The time-value-of-money worksheet: N, I/Y, PV, PMT, FV, P/Y and C/Y of a TvmModel.
#pragma once
#include "BoundWorksheet.h"
#include "TvmModel.h"

class TvmDialog : public BoundWorksheet {
public:
    explicit TvmDialog(SkinBitmap* background);
    ~TvmDialog() override = default;

protected:
    void ClearModel() override { model_.Clear(); }
    void Calculate() override;

private:
    TvmModel model_;
};
