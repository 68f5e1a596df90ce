// The depreciation worksheet: six inputs of a DepreciationModel and the three results of the chosen year.
#pragma once
#include "BoundWorksheet.h"
#include "DepreciationModel.h"

class DepreciationDialog : public BoundWorksheet {
public:
    explicit DepreciationDialog(SkinBitmap* background);
    ~DepreciationDialog() override = default;

protected:
    void ClearModel() override { model_.Clear(); }
    void Calculate() override;

private:
    DepreciationModel model_;
};
