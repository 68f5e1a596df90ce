// The percent change worksheet: periods, percent per period, old and new value.
#pragma once
#include "BoundWorksheet.h"
#include "PercentChangeModel.h"

class PercentChangeDialog : public BoundWorksheet {
public:
    explicit PercentChangeDialog(SkinBitmap* background);
    ~PercentChangeDialog() override = default;

protected:
    void ClearModel() override { model_.Clear(); }

private:
    PercentChangeModel model_;
};
