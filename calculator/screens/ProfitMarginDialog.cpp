// The profit margin worksheet's rows; each is solved by Calc.
#include "ProfitMarginDialog.h"

// Ties the cost, price and margin rows to the model's fields, read and stored directly, while
// solving goes through its methods. The closures refer to model_, which is constructed after the
// base, so the list is filled here.
ProfitMarginDialog::ProfitMarginDialog(SkinBitmap* background) : BoundWorksheet(background, {})
{
    ProfitMarginModel& m = model_;
    bindings_ = {
        {L"Cost", kFieldMoney, L"WSProf_Cost", [&m] { return m.cost; }, StoreInto(m.cost),
         [&m] { return m.SolveCost(); }, L"a number"},
        {L"Price", kFieldMoney, L"WSProf_Price", [&m] { return m.price; }, StoreInto(m.price),
         [&m] { return m.SolvePrice(); }, L"a number"},
        {L"Profit", kFieldPercent, L"WSProf_Profit", [&m] { return m.margin; }, StoreInto(m.margin),
         [&m] { return m.SolveMargin(); }, L"a number"},
    };
}
