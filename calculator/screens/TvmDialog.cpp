// The TVM worksheet's rows and their registry values.
#include "TvmDialog.h"

#include "Settings.h"

// Ties each row of the worksheet to a value of the TVM model: how to read it, set it, solve for it
// and name it in the registry. The table is filled in the body, after model_ has been built,
// because the base class is constructed first. Its functions refer to this object's own model_, so
// a copied table would still work on the original's values. P/Y and C/Y have no solver and are
// input only.
TvmDialog::TvmDialog(SkinBitmap* background) : BoundWorksheet(background, {})
{
    TvmModel& m = model_;
    const wchar_t* counts = L"1 to 32767";
    bindings_ = {
        {L"NTrm", kFieldInteger, L"WSTVM_NTrm", [&m] { return double(m.GetPeriods()); },
         [&m](double v) { return m.SetPeriods(int(v)); }, [&m] { return m.SolvePeriods(); }, counts},
        {L"I/Yr", kFieldPercent, L"WSTVM_IYR", [&m] { return m.GetRate(); }, [&m](double v) { return m.SetRate(v); },
         [&m] { return m.SolveRate(); }, L"a number"},
        {L"PVal", kFieldMoney, L"WSTVM_PVal", [&m] { return m.GetPresentValue(); },
         [&m](double v) { return m.SetPresentValue(v); }, [&m] { return m.SolvePresentValue(); }, L"a number"},
        {L"PMT", kFieldMoney, L"WSTVM_PMT", [&m] { return m.GetPayment(); }, [&m](double v) { return m.SetPayment(v); },
         [&m] { return m.SolvePayment(); }, L"a number"},
        {L"FVal", kFieldMoney, L"WSTVM_FVal", [&m] { return m.GetFutureValue(); },
         [&m](double v) { return m.SetFutureValue(v); }, [&m] { return m.SolveFutureValue(); }, L"a number"},
        {L"P/Y", kFieldInteger, L"WSTVM_PY", [&m] { return double(m.GetPaymentsPerYear()); },
         [&m](double v) { return m.SetPaymentsPerYear(int(v)); }, nullptr, counts},
        {L"C/Y", kFieldInteger, L"WSTVM_CY", [&m] { return double(m.GetCompoundingsPerYear()); },
         [&m](double v) { return v >= 1 && m.SetCompoundingsPerYear(int(v)); }, nullptr, counts},
    };
    model_.begin = GetSettings()->tvmBegin == 0;
}

void TvmDialog::Calculate()
{
    // Read again before each calculation, so a change of the setting since the constructor counts;
    // a stored 0 makes begin true.
    model_.begin = GetSettings()->tvmBegin == 0;
    BoundWorksheet::Calculate();
}
