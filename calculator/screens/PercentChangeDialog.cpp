// The percent change worksheet's rows; each is solved by Calc.
#include "PercentChangeDialog.h"

// Ties each row of the percent change worksheet to the model through three closures: read, store
// and solve. They hold a reference to model_, so they are valid only as long as this dialog. The
// base is constructed before model_, hence its empty list and the filling here.
PercentChangeDialog::PercentChangeDialog(SkinBitmap* background) : BoundWorksheet(background, {})
{
    PercentChangeModel& m = model_;
    bindings_ = {
        {L"#PD", kFieldInteger, L"WSPC_PD", [&m] { return double(m.GetPeriods()); },
         [&m](double v) { return m.SetPeriods(int(v)); }, [&m] { return m.SolvePeriods(); }, L"1 to 32767"},
        {L"%CH", kFieldPercent, L"WSPC_CH", [&m] { return m.GetPercent(); }, [&m](double v) { return m.SetPercent(v); },
         [&m] { return m.SolvePercent(); }, L"a number"},
        {L"PVal", kFieldMoney, L"WSPC_PVal", [&m] { return m.GetOldValue(); },
         [&m](double v) { return m.SetOldValue(v); }, [&m] { return m.SolveOldValue(); }, L"a number"},
        {L"FVal", kFieldMoney, L"WSPC_FVal", [&m] { return m.GetNewValue(); },
         [&m](double v) { return m.SetNewValue(v); }, [&m] { return m.SolveNewValue(); }, L"a number"},
    };
}
