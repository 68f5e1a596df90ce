// The date worksheet: the days between a start and an end date, actual and 30/360.
#pragma once
#include "BoundWorksheet.h"
#include "DateModel.h"

class DateDialog : public BoundWorksheet {
public:
    explicit DateDialog(SkinBitmap* background);
    ~DateDialog() override = default;

protected:
    void ClearModel() override;
    void Calculate() override;

private:
    DateModel model_;
    int actualDays_;
    int days360_;
};
