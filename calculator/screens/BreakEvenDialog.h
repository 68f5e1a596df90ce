// The break-even worksheet: profit, price, fixed and variable cost and quantity.
#pragma once
#include "BoundWorksheet.h"
#include "BreakEvenModel.h"

class BreakEvenDialog : public BoundWorksheet {
public:
    explicit BreakEvenDialog(SkinBitmap* background);
    ~BreakEvenDialog() override = default;

protected:
    void ClearModel() override { model_.Clear(); }

private:
    BreakEvenModel model_;
};
