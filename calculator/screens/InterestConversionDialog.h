// The interest conversion worksheet: nominal and effective annual rates for C/Y compoundings.
#pragma once
#include "BoundWorksheet.h"
#include "InterestConversionModel.h"

class InterestConversionDialog : public BoundWorksheet {
public:
    explicit InterestConversionDialog(SkinBitmap* background);
    ~InterestConversionDialog() override = default;

protected:
    void ClearModel() override { model_.Clear(); }

private:
    InterestConversionModel model_;
};
