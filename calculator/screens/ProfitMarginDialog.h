// The profit margin worksheet: cost, price and the margin in percent of the price.
#pragma once
#include "BoundWorksheet.h"
#include "ProfitMarginModel.h"

class ProfitMarginDialog : public BoundWorksheet {
public:
    explicit ProfitMarginDialog(SkinBitmap* background);
    ~ProfitMarginDialog() override = default;

protected:
    void ClearModel() override { model_.Clear(); }

private:
    ProfitMarginModel model_;
};
